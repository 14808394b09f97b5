// The canvas owes its clears band by band, clears only the spans of a band
// that may hold ink, and leaves a long row from the first column unwritten
// where its band still shows it. None of that may ever show: runs of drawing
// steps must leave the same pixels and text as on a canvas made to forget all
// it knows after every step (its page put back whole, as a kept frame is,
// after which it owes nothing, holds no row and takes every span for inked).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "present/canvas.h"

namespace sarvelina {
namespace {

using Step = std::function<void(Canvas&)>;

const std::string kMenuLine = " 4)Ver Recta de Carga    5)Solucion del Circuito    6)Ingresar nuevos Valores";
const std::string kTitleLine = std::string(19, ' ') + "Analizador de Amplificadores" + std::string(33, ' ');

struct Fixture {
  Fixture() : image(ComponentImage::wordsNeeded(40, 20)) {
    Canvas source;
    source.drawCircle({20, 10}, 15, 6);
    source.drawLine({0, 0}, {39, 19}, 9);
    source.captureImage({0, 0}, {39, 19}, image);
  }
  ComponentImage image;
};

std::vector<std::pair<const char*, Step>> steps(const ComponentImage& image) {
  return {
      {"clear", [](Canvas& c) { c.clearPage(); }},
      {"whole-page box", [](Canvas& c) { c.fillBox({0, 0}, {639, 199}, 5); }},
      {"menu row", [](Canvas& c) { c.drawGlyphs(3, 1, kMenuLine, 2, GlyphMode::Opaque); }},
      {"menu row in another colour", [](Canvas& c) { c.drawGlyphs(3, 1, kMenuLine, 11, GlyphMode::Opaque); }},
      {"menu row lower down", [](Canvas& c) { c.drawGlyphs(4, 1, kMenuLine, 2, GlyphMode::Opaque); }},
      {"title row", [](Canvas& c) { c.drawGlyphs(3, 1, kTitleLine, 15, GlyphMode::Opaque); }},
      {"short row from the first column", [](Canvas& c) { c.drawGlyphs(3, 1, "Valores por defecto!", 7, GlyphMode::Opaque); }},
      {"row further right", [](Canvas& c) { c.drawGlyphs(3, 30, "Resistencia de carga", 14, GlyphMode::Opaque); }},
      {"label", [](Canvas& c) { c.drawGlyphs(3, 79, "R1", 7, GlyphMode::Opaque); }},
      {"cursor mark", [](Canvas& c) { c.drawGlyph(3, 9, 219, 7, GlyphMode::ExclusiveOr); }},
      {"wire", [](Canvas& c) { c.drawLine({155, 10}, {155, 150}, 7); }},
      {"slope", [](Canvas& c) { c.drawLine({-10, 5}, {650, 190}, 12); }},
      {"level line", [](Canvas& c) { c.drawLine({30, 20}, {600, 20}, 4); }},
      {"circle", [](Canvas& c) { c.drawCircle({600, 20}, 60, 11); }},
      {"image", [&](Canvas& c) { c.placeImage(image, Point{300, 12}); }},
      {"box", [](Canvas& c) { c.fillBox({50, 14}, {200, 70}, 8); }},
      {"box in the background value", [](Canvas& c) { c.fillBox({0, 16}, {639, 30}, 0); }},
      {"fill", [](Canvas& c) { c.floodFill({600, 10}, 13, 12); }},
      {"fill in the background value", [](Canvas& c) { c.floodFill({1, 100}, 0, 7); }},
      {"scroll", [](Canvas& c) { c.scrollTextArea(); }},
      {"read", [](Canvas& c) { (void)c.pixels(); }},
  };
}

void forgetAll(Canvas& canvas, Canvas::State& store) {
  canvas.saveTo(store);
  canvas.restoreFrom(store);
}

TEST(CanvasBandsTest, RunsOfStepsLookAsOnACanvasThatKnowsNothing) {
  const Fixture fixture;
  const auto table = steps(fixture.image);
  const auto store = std::make_unique<Canvas::State>();
  std::mt19937 random(20261224);
  std::uniform_int_distribution<std::size_t> pick(0, table.size() - 1);
  std::uniform_int_distribution<int> length(1, 9);
  for (int run = 0; run < 1500; ++run) {
    // Each run starts from a page drawn on and then cleared, as a screen
    // starts, so that what the page held before matters.
    auto knowing = std::make_unique<Canvas>();
    auto forgetting = std::make_unique<Canvas>();
    std::string names = "menu row, wire, clear";
    for (Canvas* c : {knowing.get(), forgetting.get()}) {
      c->drawGlyphs(3, 1, kMenuLine, 2, GlyphMode::Opaque);
      c->drawLine({155, 10}, {155, 150}, 7);
      c->clearPage();
    }
    forgetAll(*forgetting, *store);
    for (int n = length(random); n > 0; --n) {
      const auto& [name, step] = table[pick(random)];
      names += std::string(", ") + name;
      step(*knowing);
      step(*forgetting);
      forgetAll(*forgetting, *store);
    }
    ASSERT_TRUE(knowing->pixels() == forgetting->pixels()) << names;
    ASSERT_EQ(knowing->textRows(), forgetting->textRows()) << names;
  }
}

}  // namespace
}  // namespace sarvelina
