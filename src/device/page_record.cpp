#include "device/page_record.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace sarvelina {

namespace {

constexpr int kWholeBandSpans = 5;

PageView viewOf(PageRecord::Page& page) { return PageView{page.data()}; }

int topOf(int band) { return kCellSize * band; }

// Content ids of kept frames: the top bit set, so that none equals a run
// cache row's, and numbered across every canvas, so that a frame kept from
// one canvas and put back on another never matches what that one shows.
PageRecord::ContentId newFrameIds() {
  static std::atomic<std::uint64_t> frames{0};
  return (std::uint64_t{1} << 63) | (frames.fetch_add(1, std::memory_order_relaxed) << 5);
}

}  // namespace

PageRecord::Bands PageRecord::beforeOther(Page& page, const Change& change) {
  switch (change.kind) {
    case Change::Kind::Area:
      return before(page, change);
    case Change::Kind::Box: {
      const Bands bands = bandsOf(change.area.top, change.area.bottom);
      if (((deferred_ | holding_) & bands) != 0) flushFor(page, bands);
      oneValue_ = false;
      // The box deferred before shows only where this one leaves it.
      if (box_) raster::boxOutside(viewOf(page), *box_, change.area, boxValue_);
      box_ = change.area;
      boxValue_ = change.value;
      return 0;
    }
    case Change::Kind::Anywhere:
      flushAll(page);
      oneValue_ = false;
      return kEveryBand;
    case Change::Kind::OneValue:
      box_.reset();  // covered whole
      return 0;
    case Change::Kind::Row: {
      if (box_) flushBox(page);
      // An opaque row needs nothing written under it first. Where the band
      // shows the row already, nothing is written at all, and it is not
      // dirty: its pixels are as they were.
      const Bands band = 1u << change.band;
      const bool shown = (holding_ & band) != 0 && contents_[static_cast<std::size_t>(change.band)] == change.content;
      Spans& spans = spans_[static_cast<std::size_t>(change.band)];
      if ((deferred_ & band) != 0) {
        flushRightOf(page, change.band, change.width);
        deferred_ &= ~band;
        spans = value_ != 0 ? static_cast<Spans>(change.spans | spansFrom(change.width)) : change.spans;
      } else {
        spans |= change.spans;  // what lies right of the row stays as it was
      }
      contents_[static_cast<std::size_t>(change.band)] = change.content;
      holding_ |= band;
      oneValue_ = false;
      return shown ? 0 : band;
    }
    case Change::Kind::Frame: {
      Bands write = 0;
      for (int band = 0; band < kTextRows; ++band) {
        const auto b = static_cast<std::size_t>(band);
        if (((holding_ >> band) & 1u) == 0 || contents_[b] != change.frame->contents[b]) write |= 1u << band;
      }
      // Every band is written whole or shows the frame's band already (none
      // under the box: they forgot what they showed).
      deferred_ = 0;
      box_.reset();
      oneValue_ = false;
      return write;
    }
  }
  return 0;
}

void PageRecord::afterOther(const Change& change, Bands written) {
  switch (change.kind) {
    case Change::Kind::Area:
    case Change::Kind::Anywhere:
      return;  // inline in after
    case Change::Kind::Box:
      marked(change.area);
      return;
    case Change::Kind::OneValue:
      deferred_ = kEveryBand;
      value_ = change.value;
      oneValue_ = true;
      return;  // dirty where the flush changes a band
    case Change::Kind::Row:
      dirty_ |= written;
      return;
    case Change::Kind::Frame:
      contents_ = change.frame->contents;
      spans_ = change.frame->spans;
      holding_ = 0;
      for (int band = 0; band < kTextRows; ++band)
        if (contents_[static_cast<std::size_t>(band)] != 0) holding_ |= 1u << band;
      dirty_ |= written;
      return;
  }
}

PageRecord::Bands PageRecord::dirtySince(std::uint64_t version, std::uint64_t now) const {
  for (; dirty_ != 0; dirty_ &= dirty_ - 1) changed_[static_cast<std::size_t>(std::countr_zero(dirty_))] = now;
  Bands bands = 0;
  for (int band = 0; band < kTextRows; ++band)
    if (changed_[static_cast<std::size_t>(band)] > version) bands |= 1u << band;
  return bands;
}

void PageRecord::keep(Kept& out) {
  const ContentId first = newFrameIds();
  for (int band = 0; band < kTextRows; ++band)
    contents_[static_cast<std::size_t>(band)] = first | static_cast<ContentId>(band);
  holding_ = kEveryBand;
  out.contents = contents_;
  out.spans = spans_;
}

void PageRecord::flushFor(Page& page, Bands bands) {
  // The first drawing after the page became one value flushes every band
  // at once, in as few writes as it can, but for those that still show a
  // content id: a screen mostly draws its menu again.
  if (oneValue_) flush(page, deferred_ & ~holding_);
  flush(page, deferred_ & bands);
}

void PageRecord::flush(Page& page, Bands bands) {
  deferred_ &= ~bands;
  forget(bands);
  // A band changes unless it holds the value already: all 0, no span inked.
  if (value_ != 0) dirty_ |= bands;
  while (bands != 0) {
    const int first = std::countr_zero(bands);
    int band = first;
    // Neighbouring bands that are written whole go to the page in one write.
    while (band < kTextRows && ((bands >> band) & 1u) != 0 && (value_ != 0 || clearedWhole(band))) ++band;
    if (band > first) {
      raster::box(viewOf(page), {0, topOf(first), kPageWidth - 1, topOf(band) - 1}, value_);
      // Cleared whole, each had spans inked: all changed.
      if (value_ == 0) dirty_ |= ((1u << band) - 1) & ~((1u << first) - 1);
      std::fill(spans_.begin() + first, spans_.begin() + band, value_ != 0 ? kEverySpan : Spans{0});
    } else {
      // A band with no span inked is all 0 already.
      Spans& spans = spans_[static_cast<std::size_t>(band)];
      if (spans != 0) {
        raster::clearSpans(viewOf(page), band, spans);
        dirty_ |= 1u << band;
      }
      spans = 0;
      ++band;
    }
    bands &= ~((1u << band) - 1);
  }
}

void PageRecord::flushBox(Page& page) {
  raster::box(viewOf(page), *box_, boxValue_);
  box_.reset();
}

void PageRecord::flushRightOf(Page& page, int band, int width) {
  if (width >= kPageWidth) return;
  const int top = topOf(band);
  const Spans right = static_cast<Spans>(spans_[static_cast<std::size_t>(band)] & spansFrom(width));
  if (value_ != 0 || right != 0) dirty_ |= 1u << band;
  if (value_ != 0) {
    raster::box(viewOf(page), {width, top, kPageWidth - 1, top + kCellSize - 1}, value_);
    return;
  }
  // The span the row ends in is cleared only right of the row.
  const int split = width / kSpanPixels;
  if ((right & (1u << split)) != 0)
    raster::box(viewOf(page), {width, top, kSpanPixels * (split + 1) - 1, top + kCellSize - 1}, 0);
  raster::clearSpans(viewOf(page), band, right & ~(1u << split));
}

bool PageRecord::clearedWhole(int band) const {
  // A band with ink in most spans is cleared whole: the library's widest
  // stores then outrun writing span by span.
  // (Counted bit by bit: a build for any x86-64 has no instruction for it.)
  int count = 0;
  for (unsigned spans = spans_[static_cast<std::size_t>(band)]; spans != 0; spans &= spans - 1) ++count;
  return count >= kWholeBandSpans;
}

}  // namespace sarvelina
