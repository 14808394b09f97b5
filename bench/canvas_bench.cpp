// The page-wide operations against the cheapest possible whole-page write:
// a flood fill of the cleared page and a box over the whole page should each
// cost a small multiple of writing the 128000 page values once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "device/canvas.h"

namespace sarvelina {
namespace {

void CanvasReferenceWrite(benchmark::State& state) {
  auto page = std::make_unique<std::array<std::uint8_t, kPageWidth * kPageHeight>>();
  std::uint8_t value = 0;
  for (auto _ : state) {
    std::fill(page->begin(), page->end(), value);
    value = static_cast<std::uint8_t>((value + 1) & 15);
    benchmark::DoNotOptimize(page->data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPageWidth * kPageHeight);
}
BENCHMARK(CanvasReferenceWrite);

// Each pass fills the whole page: the page is all one value, and the fill
// paints it with the next, bounded by that next value, as the screens do.
void CanvasFloodFillPage(benchmark::State& state) {
  auto canvas = std::make_unique<Canvas>();
  int colour = 1;
  for (auto _ : state) {
    canvas->floodFill({7, 7}, colour);
    colour = colour % 15 + 1;
    benchmark::DoNotOptimize(canvas->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPageWidth * kPageHeight);
}
BENCHMARK(CanvasFloodFillPage);

// The same, with a border colour that is nowhere on the page: the fill must
// remember where it has been.
void CanvasFloodFillPageSeparateBorder(benchmark::State& state) {
  auto canvas = std::make_unique<Canvas>();
  int colour = 1;
  for (auto _ : state) {
    canvas->floodFill({7, 7}, colour, 15);
    colour = colour % 14 + 1;
    benchmark::DoNotOptimize(canvas->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPageWidth * kPageHeight);
}
BENCHMARK(CanvasFloodFillPageSeparateBorder);

void CanvasFillBoxPage(benchmark::State& state) {
  auto canvas = std::make_unique<Canvas>();
  int colour = 0;
  for (auto _ : state) {
    canvas->fillBox({0, 0}, {639, 199}, colour);
    colour = (colour + 1) & 15;
    benchmark::DoNotOptimize(canvas->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPageWidth * kPageHeight);
}
BENCHMARK(CanvasFillBoxPage);

}  // namespace
}  // namespace sarvelina

namespace sarvelina {
namespace {

// The whole text grid, a row of 80 cells at a time, as text output writes it.
void CanvasGlyphsWholeGrid(benchmark::State& state) {
  auto canvas = std::make_unique<Canvas>();
  std::string codes(kTextColumns, ' ');
  for (int column = 0; column < kTextColumns; ++column)
    codes[static_cast<std::size_t>(column)] = static_cast<char>(column + 33);
  int colour = 1;
  for (auto _ : state) {
    for (int row = 1; row <= kTextRows; ++row) canvas->drawGlyphs(row, 1, codes, colour, GlyphMode::Opaque);
    colour = colour % 15 + 1;
    benchmark::DoNotOptimize(canvas->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kTextRows * kTextColumns);
}
BENCHMARK(CanvasGlyphsWholeGrid);

}  // namespace
}  // namespace sarvelina
