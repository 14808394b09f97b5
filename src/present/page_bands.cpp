#include "present/page_bands.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarvelina {

namespace {

constexpr std::size_t kSpan = PageBands::kSpanPixels;
constexpr std::size_t kLine = kPageWidth;
constexpr std::size_t kBandBytes = kCellSize * kLine;

constexpr int kWholeBandSpans = 5;

std::uint8_t* bandStart(PageBands::Page& page, int band) {
  return page.data() + kBandBytes * static_cast<std::size_t>(band);
}

// Sets pixels [from, from + bytes) of each of the band's lines to 0; a short
// run is written inline, where a call would cost more.
void zeroColumns(std::uint8_t* band, std::size_t from, std::size_t bytes) {
  for (std::size_t line = 0; line < kCellSize; ++line) {
    std::uint8_t* const at = band + line * kLine + from;
#if defined(__SSE2__)
    if (bytes <= 2 * kSpan && bytes % 16 == 0) {
      const __m128i zero = _mm_setzero_si128();
      for (std::size_t i = 0; i < bytes; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), zero);
      continue;
    }
#endif
    std::memset(at, 0, bytes);
  }
}

// Sets the marked spans of a band to 0, a run of neighbouring spans at a time.
void zeroSpans(std::uint8_t* band, unsigned spans) {
  while (spans != 0) {
    const int first = std::countr_zero(spans);
    const int count = std::countr_one(spans >> first);
    zeroColumns(band, kSpan * static_cast<std::size_t>(first), kSpan * static_cast<std::size_t>(count));
    spans &= ~(((1u << count) - 1) << first);
  }
}

}  // namespace

void PageBands::owe(std::uint8_t value) {
  owed_ = (1u << kTextRows) - 1;
  value_ = value;
  oneValue_ = true;
}

void PageBands::payAll(Page& page) { pay(page, owed_); }

void PageBands::settleBands(Page& page, std::uint32_t bands) {
  // The first drawing after the page became one value pays every band at
  // once, in as few writes as it can, but for those that still show a kept
  // row: a screen mostly draws its menu again.
  if (oneValue_) pay(page, owed_ & ~holding_);
  pay(page, owed_ & bands);
  holding_ &= ~bands;
}

void PageBands::coveredFromLeft(Page& page, int band, int width, std::uint64_t id, Spans spans) {
  Spans& marked = spans_[static_cast<std::size_t>(band)];
  held_[static_cast<std::size_t>(band)] = id;
  holding_ |= 1u << band;
  oneValue_ = false;
  if (((owed_ >> band) & 1u) == 0) {
    marked |= spans;  // what lies right of the row stays as it was
    return;
  }
  owed_ &= ~(1u << band);
  std::uint8_t* const start = bandStart(page, band);
  const auto rest = static_cast<std::size_t>(kPageWidth - width);
  if (rest == 0) {
    marked = spans;
  } else if (value_ != 0) {
    for (std::size_t line = 0; line < kCellSize; ++line)
      std::memset(start + line * kLine + static_cast<std::size_t>(width), value_, rest);
    marked = static_cast<Spans>(spans | spansFrom(width));
  } else {
    // The span the row ends in is cleared only right of the row.
    const int split = width / kSpanPixels;
    const unsigned right = marked & spansFrom(width);
    if (right & (1u << split))
      zeroColumns(start, static_cast<std::size_t>(width), kSpan * static_cast<std::size_t>(split + 1) - static_cast<std::size_t>(width));
    zeroSpans(start, right & ~(1u << split));
    marked = spans;
  }
}

void PageBands::writtenWhole() {
  owed_ = 0;
  oneValue_ = false;
  holding_ = 0;
  spans_.fill(kEverySpan);
}

void PageBands::scrolledTextArea() {
  constexpr int kLastScrolled = kTextRows - 2;  // band 23, text row 24
  std::copy(spans_.begin() + 1, spans_.begin() + kLastScrolled + 1, spans_.begin());
  spans_[kLastScrolled] = 0;
  oneValue_ = false;
  holding_ &= 1u << (kTextRows - 1);  // only the bottom band stays where it was
}

void PageBands::pay(Page& page, std::uint32_t bands) {
  owed_ &= ~bands;
  holding_ &= ~bands;
  while (bands != 0) {
    const int first = std::countr_zero(bands);
    int band = first;
    // Neighbouring bands that are written whole go to the page in one write.
    while (band < kTextRows && ((bands >> band) & 1u) != 0 && (value_ != 0 || clearedWhole(band))) ++band;
    if (band > first) {
      std::memset(bandStart(page, first), value_, kBandBytes * static_cast<std::size_t>(band - first));
      std::fill(spans_.begin() + first, spans_.begin() + band, value_ != 0 ? kEverySpan : Spans{0});
    } else {
      zeroSpans(bandStart(page, band), spans_[static_cast<std::size_t>(band)]);
      spans_[static_cast<std::size_t>(band)] = 0;
      ++band;
    }
    bands &= ~((1u << band) - 1);
  }
}

bool PageBands::clearedWhole(int band) const {
  // A band with ink in most spans is cleared whole: the library's widest
  // stores then outrun writing span by span.
  unsigned spans = spans_[static_cast<std::size_t>(band)];
  int count = 0;
  for (; spans != 0; spans &= spans - 1) ++count;
  return count >= kWholeBandSpans;
}

}  // namespace sarvelina
