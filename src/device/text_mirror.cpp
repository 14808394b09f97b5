/*
 * Keeps a record of each text cell next to the page's pixels and, when the text is read out,
 * trusts a record only if the pixels still match it. Opaque writes store code and colour, while
 * other glyphs are XORed into a pixel copy of the record. A cell counts as written while its
 * generation equals the current one, which writing, scrolling, clearing and restoring all rely on.
 * Drawing, scrolling and clearing must each be reported here after the page changes, or rows()
 * compares against a stale record.
 */
#include "device/text_mirror.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/font.h"

namespace sarvelina {

namespace {

constexpr std::size_t kCellPixels = kCellSize * kCellSize;

const std::uint8_t* cellRow(const TextMirror::Page& page, int row, int column, int line) {
  const int x = kCellSize * (column - 1);
  const int y = kCellSize * (row - 1) + line;
  return page.data() + static_cast<std::size_t>(y * kPageWidth + x);
}

// Sets count words to value, four to a store where the processor has them
// (a row of text is a few dozen cells).
void stamp(std::uint32_t* at, std::size_t count, std::uint32_t value) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lanes = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), lanes);
#endif
  for (; i < count; ++i) at[i] = value;
}

}  // namespace

void TextMirror::drew(int row, int column, std::string_view codes, int colour, GlyphMode mode) {
  const std::size_t first = index(row, column);
  if (mode == GlyphMode::Opaque) {
    std::memcpy(&codes_[first], codes.data(), codes.size());
    std::memset(&colours_[first], colour, codes.size());
    std::fill_n(plain_.begin() + static_cast<std::ptrdiff_t>(first), codes.size(), true);
    stamp(&generations_[first], codes.size(), generation_);
    return;
  }
  for (std::size_t i = 0; i < codes.size(); ++i) mark(first + i, static_cast<std::uint8_t>(codes[i]), colour);
}

void TextMirror::mark(std::size_t at, std::uint8_t code, int colour) {
  // With no current record there is nothing to combine the mark with, so the cell stays unwritten.
  if (!written(at)) return;
  // Spelled out only once; later marks combine with pixels_. The same mark twice cancels out (7 ^
  // 15 = 8, 8 ^ 15 = 7), yet plain_ stays false until an opaque write.
  if (plain_[at]) {
    pixels_[at] = plainPixels(at);
    plain_[at] = false;
  }
  const Glyph& bits = glyph(code);
  CellPixels& pixels = pixels_[at];
  for (std::size_t i = 0; i < kCellPixels; ++i) {
    if ((bits[i / kCellSize] & (0x80 >> (i % kCellSize))) != 0)
      pixels[i] = static_cast<std::uint8_t>(pixels[i] ^ colour);
  }
}

void TextMirror::scrolled() {
  // Rows 2-24 are cells 80 .. 24*80-1; they move down to 0 .. 23*80-1.
  constexpr std::ptrdiff_t kFrom = kTextColumns;
  constexpr std::ptrdiff_t kEnd = (kTextRows - 1) * kTextColumns;
  constexpr std::ptrdiff_t kEmptied = (kTextRows - 2) * kTextColumns;
  // The ranges overlap; copying forwards is right because the destination lies before the source.
  const auto shift = [&](auto& cells) { std::move(cells.begin() + kFrom, cells.begin() + kEnd, cells.begin()); };
  shift(codes_);
  shift(colours_);
  shift(plain_);
  shift(pixels_);
  shift(generations_);
  // generation_ is never 0 between calls, so 0 makes row 24 unwritten whatever its other arrays
  // still hold. Row 25, from cell 1920, is untouched.
  std::fill(generations_.begin() + kEmptied, generations_.begin() + kEnd, 0u);
}

void TextMirror::forgetAll() {
  // Without the reset, entries left from before the wrap could match a reused number and come back
  // as written.
  if (++generation_ == 0) {  // after four billion clears: start the count afresh
    generations_.fill(0);
    generation_ = 1;
  }
}

TextMirror::CellPixels TextMirror::plainPixels(std::size_t at) const {
  // What an opaque write leaves: ink in the colour, the rest 0.
  CellPixels pixels{};
  const Glyph& bits = glyph(codes_[at]);
  for (std::size_t i = 0; i < kCellPixels; ++i)
    if ((bits[i / kCellSize] & (0x80 >> (i % kCellSize))) != 0) pixels[i] = colours_[at];
  return pixels;
}

// Call only for a written cell: before that, pixels_ may be unset.
bool TextMirror::showsRecord(const Page& page, int row, int column) const {
  const std::size_t at = index(row, column);
  const CellPixels record = plain_[at] ? plainPixels(at) : pixels_[at];
  for (int line = 0; line < kCellSize; ++line) {
    const std::uint8_t* source = cellRow(page, row, column, line);
    if (!std::equal(source, source + kCellSize, record.begin() + line * kCellSize)) return false;
  }
  return true;
}

void TextMirror::keepWritten(Written& out) const {
  out.cells_.clear();
  for (std::size_t at = 0; at < kCells; ++at) {
    if (!written(at)) continue;
    Cell cell{{}, codes_[at], colours_[at], plain_[at]};
    if (!cell.plain) cell.pixels = pixels_[at];
    out.cells_.emplace_back(at, cell);
  }
}

void TextMirror::restoreWritten(const Written& kept) {
  // Clearing first drops cells absent from kept; the rest take the new generation, not the one
  // they were kept under.
  forgetAll();
  for (const auto& [at, cell] : kept.cells_) {
    codes_[at] = cell.code;
    colours_[at] = cell.colour;
    plain_[at] = cell.plain;
    if (!cell.plain) pixels_[at] = cell.pixels;
    generations_[at] = generation_;
  }
}

TextRows TextMirror::rows(const Page& page) const {
  TextRows rows;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string& text = rows[static_cast<std::size_t>(row - 1)];
    text.assign(kTextColumns, ' ');
    for (int column = 1; column <= kTextColumns; ++column) {
      const std::size_t at = index(row, column);
      if (written(at) && showsRecord(page, row, column))
        text[static_cast<std::size_t>(column - 1)] = static_cast<char>(codes_[at]);
    }
  }
  return rows;
}

}  // namespace sarvelina
