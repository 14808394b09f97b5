// What the canvas knows of its page, band by band (a band is the eight pixel
// rows of a text row), so that a screen writes little more than what it
// changes and a display converts only what changed:
// - deferred: the band is to be all one value (the page was cleared or
//   filled whole) and is not written yet; the write is made, all bands at
//   once, at the first drawing after it (the flush), but for bands showing
//   a content id: they wait, and are not written at all when that content
//   is put on them again;
// - spans: which 64-pixel spans of the band's lines may hold a value other
//   than 0, so that a clear writes those alone (a schematic leaves bands
//   nearly empty);
// - content id: what the band shows, pixel for pixel, when it is known: a
//   row of the run cache from its left edge, or a band of a kept frame, so
//   that writing the same again (a menu every screen shows, a frame put
//   back) writes nothing;
// - the last box, deferred too: a box drawn over it (a panel over its
//   shadow) writes only the part of it left showing;
// - dirty: the band's pixels changed since a display last looked (a
//   deferred write counts when it is made, and only where it changes the
//   band), and the version it had changed by, so that a display takes the
//   bands changed since the version it shows.
// Each is kept exact or on the safe side: a span is marked whenever it may
// have been written, a content id is held only while nothing else wrote on
// the band, a band is dirty whenever its pixels may have changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/page_geometry.h"
#include "device/raster.h"

namespace sarvelina {

class PageRecord {
 public:
  using Page = std::array<std::uint8_t, kPageWidth * kPageHeight>;
  // Bit b for band b.
  using Bands = std::uint32_t;
  static constexpr Bands kEveryBand = (1u << kTextRows) - 1;
  // Of a band, bit s set when pixels 64s to 64s + 63 of some line may hold
  // a value other than 0.
  using Spans = std::uint16_t;
  static constexpr int kSpanPixels = 64;
  static constexpr Spans kEverySpan = (1u << (kPageWidth / kSpanPixels)) - 1;
  // Names one band's worth of pixels for good; 0 names nothing.
  using ContentId = std::uint64_t;

  // What a kept page's bands show, kept with its pixels.
  struct Kept {
    std::array<ContentId, kTextRows> contents{};
    std::array<Spans, kTextRows> spans{};
  };

  // What a drawing operation is to the record.
  struct Change {
    enum class Kind {
      Area,      // writes in area, known before it draws
      Anywhere,  // reads the page and writes whole rows it finds
      OneValue,  // every pixel becomes value
      Box,       // every pixel of area becomes value
      Row,       // writes band's first width pixels of each line with content (whose spans are given)
      Frame,     // puts back a kept page, whose bands show what frame says
    };
    Kind kind;
    PageRect area{};
    std::uint8_t value = 0;
    int band = 0;
    int width = 0;
    ContentId content = 0;
    Spans spans = 0;
    const Kept* frame = nullptr;
  };

  // Before the change is drawn: flushes what is deferred where it draws (and
  // what must be written before the page is read), and returns the bands it
  // is to write; none when the page shows what it would write already.
  // The change is taken by value, here and in after: inlined, the kind of
  // change a caller names is then known where it is tested, and most
  // drawing never builds the record of its change in memory.
  Bands before(Page& page, const Change change) {
    if (change.kind != Change::Kind::Area) return beforeOther(page, change);
    // Most drawing: inline.
    if (change.area.empty()) return 0;
    if (box_) flushBox(page);
    const Bands bands = bandsOf(change.area.top, change.area.bottom);
    if (((deferred_ | holding_) & bands) != 0) flushFor(page, bands);
    oneValue_ = false;
    return bands;
  }
  // After it: records what the bands then hold, written the bands given
  // (before's answer) and touched the rectangle; what changed is dirty.
  void after(const Change change, Bands written, const PageRect& touched) {
    if (change.kind != Change::Kind::Area && change.kind != Change::Kind::Anywhere) {
      afterOther(change, written);
      return;
    }
    marked(touched);
  }

  bool deferredAny() const { return deferred_ != 0 || box_.has_value(); }
  // Writes everything deferred; what the bands hold stays known.
  void flushAll(Page& page) {
    flush(page, deferred_);
    if (box_) flushBox(page);
  }
  // The value of every pixel while nothing was drawn since the page became
  // one value.
  std::optional<std::uint8_t> oneValue() const {
    return oneValue_ ? std::optional<std::uint8_t>(value_) : std::nullopt;
  }
  // The bands that changed after the given version, the page being at the
  // version now.
  Bands dirtySince(std::uint64_t version, std::uint64_t now) const;

  // The page (nothing deferred) is kept: its bands get content ids of their
  // own, which the kept record carries.
  void keep(Kept& out);

 private:
  // Bit b for each band b over the pixel rows [top, bottom].
  static Bands bandsOf(int top, int bottom) {
    return ((2u << (static_cast<unsigned>(bottom) / kCellSize)) - 1) &
           ~((1u << (static_cast<unsigned>(top) / kCellSize)) - 1);
  }
  // The spans from the one holding pixel x rightwards (none from 640).
  static Spans spansFrom(int x) { return static_cast<Spans>(kEverySpan & ~((1u << (x / kSpanPixels)) - 1)); }
  void forget(Bands bands) { holding_ &= ~bands; }
  // The rectangle may now hold anything.
  void marked(const PageRect& touched) {
    if (touched.empty()) return;
    const Bands bands = bandsOf(touched.top, touched.bottom);
    forget(bands);
    dirty_ |= bands;
    const unsigned first = static_cast<unsigned>(touched.left) / kSpanPixels;
    const unsigned last = static_cast<unsigned>(touched.right) / kSpanPixels;
    const auto spans = static_cast<Spans>(((2u << last) - 1) & ~((1u << first) - 1));
    const auto lastBand = static_cast<std::size_t>(touched.bottom / kCellSize);
    for (auto band = static_cast<std::size_t>(touched.top / kCellSize); band <= lastBand; ++band) spans_[band] |= spans;
  }
  void flushBox(Page& page);
  Bands beforeOther(Page& page, const Change& change);
  void afterOther(const Change& change, Bands written);
  // Before drawing on the bands: flushes them (and the rest, at the first
  // drawing after the page became one value); what they show is forgotten
  // after the drawing, where it touched.
  void flushFor(Page& page, Bands bands);
  // Writes the deferred value on each band given.
  void flush(Page& page, Bands bands);
  // The deferred write of the band right of its first width pixels.
  void flushRightOf(Page& page, int band, int width);
  // Whether a clear writes the band whole rather than span by span.
  bool clearedWhole(int band) const;

  Bands deferred_ = 0;  // bit b: band b is to be all value_
  Bands holding_ = 0;   // bit b: band b shows contents_[b]
  std::uint8_t value_ = 0;
  // The deferred box, drawn over the page (nothing deferred under it).
  std::optional<PageRect> box_;
  std::uint8_t boxValue_ = 0;
  bool oneValue_ = false;  // nothing drawn since the page became value_
  // The page's pixels start unset: every span may hold anything.
  std::array<Spans, kTextRows> spans_ = [] {
    std::array<Spans, kTextRows> all{};
    all.fill(kEverySpan);
    return all;
  }();
  std::array<ContentId, kTextRows> contents_{};
  // The bands changed since a display last asked, and the version each band
  // had changed by when one asked after it changed: a band changed at some
  // version is stamped with the first version a display asks at after it,
  // which no display has shown yet.
  mutable Bands dirty_ = kEveryBand;
  mutable std::array<std::uint64_t, kTextRows> changed_{};
};

}  // namespace sarvelina
