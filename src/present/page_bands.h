// What the canvas knows of its page, band by band (a band is the eight pixel
// rows of a text row), so that a screen writes little more than what it
// changes:
// - which bands still owe a write of one value (a clear, made at the first
//   drawing after it, all bands at once but those that show a kept row: they
//   wait, and are not cleared at all when the row is written on them again);
// - which 64-pixel spans of each band may hold a value other than 0, so that
//   a clear writes those alone (a schematic leaves bands nearly empty);
// - which bands begin, pixel for pixel, with a kept row of glyphs, so that
//   writing the same row again (a menu every screen shows) writes nothing.
// Each is kept exact or on the safe side: a span is marked whenever it may
// have been written, a band holds a row only while nothing else wrote on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "present/page_geometry.h"

namespace sarvelina {

class PageBands {
 public:
  using Page = std::array<std::uint8_t, kPageWidth * kPageHeight>;
  // Of a band, bit s set when pixels 64s to 64s + 63 of some line may hold
  // a value other than 0.
  using Spans = std::uint16_t;
  static constexpr int kSpanPixels = 64;
  static constexpr std::uint16_t kEverySpan = (1u << (kPageWidth / kSpanPixels)) - 1;

  // Every pixel is to be value, the write owed band by band.
  void owe(std::uint8_t value);
  bool owesAny() const { return owed_ != 0; }
  // The value of every pixel while nothing was drawn since the page became
  // one value (reading the page pays what is owed, and leaves it so).
  std::optional<std::uint8_t> oneValue() const {
    return oneValue_ ? std::optional<std::uint8_t>(value_) : std::nullopt;
  }
  // Pays every owed write; what the bands hold stays known.
  void payAll(Page& page);
  // Before drawing on the pixel rows [top, bottom] (on the page): pays their
  // bands' owed writes and forgets the rows they held.
  void prepare(Page& page, int top, int bottom) {
    const std::uint32_t bands = bandsOf(top, bottom);
    if (((owed_ | holding_) & bands) != 0) settleBands(page, bands);
    oneValue_ = false;
  }
  // The pixels of the rectangle (on the page) may now hold anything.
  void mark(int left, int top, int right, int bottom) {
    const unsigned first = static_cast<unsigned>(left) / kSpanPixels;
    const unsigned last = static_cast<unsigned>(right) / kSpanPixels;
    const auto spans = static_cast<Spans>(((2u << last) - 1) & ~((1u << first) - 1));
    const unsigned lastBand = static_cast<unsigned>(bottom) / kCellSize;
    for (unsigned band = static_cast<unsigned>(top) / kCellSize; band <= lastBand; ++band) spans_[band] |= spans;
  }

  // The number of the kept row whose pixels the band shows from its left
  // edge for the row's width, or 0 for none.
  std::uint64_t heldRow(int band) const {
    return ((holding_ >> band) & 1u) != 0 ? held_[static_cast<std::size_t>(band)] : 0;
  }
  // The band's first width pixels of every line were just written with the
  // kept row numbered id, whose spans are given (or show it still):
  // pays the band's owed write right of them, if any, and remembers the row.
  void coveredFromLeft(Page& page, int band, int width, std::uint64_t id, Spans spans);

  // The whole page was written by other means: nothing owed, nothing held,
  // every span marked.
  void writtenWhole();
  // Bands 1-23 moved up one band and band 23 became 0.
  void scrolledTextArea();

 private:
  // Bit b for each band b over the pixel rows [top, bottom].
  static std::uint32_t bandsOf(int top, int bottom) {
    return ((2u << (static_cast<unsigned>(bottom) / kCellSize)) - 1) &
           ~((1u << (static_cast<unsigned>(top) / kCellSize)) - 1);
  }
  // The spans from the one holding pixel x rightwards (none from 640).
  static Spans spansFrom(int x) { return static_cast<Spans>(kEverySpan & ~((1u << (x / kSpanPixels)) - 1)); }
  void settleBands(Page& page, std::uint32_t bands);
  // Pays the owed write of each band given.
  void pay(Page& page, std::uint32_t bands);
  // Whether a clear writes the band whole rather than span by span.
  bool clearedWhole(int band) const;

  std::uint32_t owed_ = 0;     // bit b: band b owes every pixel value_
  std::uint32_t holding_ = 0;  // bit b: band b holds the kept row held_[b]
  std::uint8_t value_ = 0;
  bool oneValue_ = false;      // nothing drawn since the page became value_
  // The page's pixels start unset: every span may hold anything.
  std::array<Spans, kTextRows> spans_ = [] {
    std::array<Spans, kTextRows> all{};
    all.fill(kEverySpan);
    return all;
  }();
  // The number of the kept row each band holding one shows (rows are
  // numbered anew each time one is kept).
  std::array<std::uint64_t, kTextRows> held_{};
};

}  // namespace sarvelina
