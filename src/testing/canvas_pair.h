// Test support: the canvas and the reference canvas (reference_canvas.h)
// driven side by side by one run of drawing steps, each step and its
// arguments chosen by a source of choices (random numbers in a test, the
// input's bytes in a fuzz target): the same texts in changing colours, rows
// written again where they stand, clears and kept frames between. A display
// that takes only the bands the canvas says changed is shown the page now
// and then; compare() says where the two differ.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/canvas.h"
#include "testing/reference_canvas.h"

namespace sarvelina::expected {

inline const std::string kMenuLine = " 4)Ver Recta de Carga    5)Solucion del Circuito    6)Ingresar nuevos Valores";
inline const std::array<std::string, 6> kTexts = {
    kMenuLine,
    std::string(19, ' ') + "Analizador de Amplificadores" + std::string(33, ' '),
    "Valores por defecto!",
    "Resistencia de carga",
    "R1",
    "VCC: 12 ",
};
inline constexpr std::array<int, 5> kTextColours = {2, 11, 15, 0, 7};

// An image of each width the copy treats its own way, drawn on a canvas.
struct Images {
  Images() {
    const std::array<std::pair<int, int>, 4> sizes = {{{5, 3}, {12, 7}, {40, 20}, {200, 12}}};
    for (const auto& [width, height] : sizes) {
      Canvas source;
      source.drawCircle({width / 2, height / 2}, width / 3, 6);
      source.drawLine({0, 0}, {width - 1, height - 1}, 9);
      source.fillBox({0, height - 1}, {width / 2, height - 1}, 1);
      kept.emplace_back(ComponentImage::wordsNeeded(width, height));
      source.captureImage({0, 0}, {width - 1, height - 1}, kept.back());
      ReferenceCanvas::Image image{width, height, {}};
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.values.push_back(kept.back().at(x, y));
      reference.push_back(image);
    }
  }
  std::vector<ComponentImage> kept;
  std::vector<ReferenceCanvas::Image> reference;
};

// What a display that converts only the changed bands shows.
struct BandDisplay {
  // Takes the changed bands of the page; false when a band said unchanged
  // differs from what the display shows.
  bool show(const Canvas& page) {
    const std::uint32_t bands = valid ? page.changedBands(version) : PageRecord::kEveryBand;
    bool right = bands == PageRecord::kEveryBand || page.palette() == palette;
    for (int band = 0; band < kTextRows; ++band) {
      const auto from = static_cast<std::size_t>(band) * kCellSize * kPageWidth;
      for (std::size_t i = from; i < from + kCellSize * kPageWidth; ++i) {
        if (((bands >> band) & 1u) != 0) shown[i] = page.pixels()[i];
        right = right && shown[i] == page.pixels()[i];
      }
    }
    palette = page.palette();
    version = page.version();
    valid = true;
    return right;
  }
  std::array<std::uint8_t, kPageWidth * kPageHeight> shown{};
  std::array<std::uint8_t, 16> palette{};
  std::uint64_t version = 0;
  bool valid = false;
};

// Choose(low, high) gives a whole number from low to high.
template <typename Choose>
class CanvasPair {
 public:
  CanvasPair(const Images& images, Choose choose) : images_(images), choose_(std::move(choose)) {}

  // One random step on both, its name added to the log.
  void step() {
    switch (pick(0, 15)) {
      case 0:
        log("clear");
        canvas_->clearPage();
        reference_.clearPage();
        break;
      case 1: {
        const int colour = pick(0, 15);
        log("whole-page box " + std::to_string(colour));
        canvas_->fillBox({0, 0}, {639, 199}, colour);
        reference_.fillBox(0, 0, 639, 199, colour);
        break;
      }
      case 2:
      case 3:
      case 4: {
        // The texts at the left edge most of all, often where they were.
        const std::string& text = kTexts[static_cast<std::size_t>(pick(0, kTexts.size() - 1))];
        const int colour = kTextColours[static_cast<std::size_t>(pick(0, kTextColours.size() - 1))];
        const int row = pick(0, 2) == 0 ? pick(1, 25) : 3;
        const int column = pick(0, 2) != 0 ? 1 : pick(1, 81 - static_cast<int>(text.size()));
        log("text '" + text.substr(0, 12) + "' at " + std::to_string(row) + "," + std::to_string(column) + " in " +
            std::to_string(colour));
        canvas_->drawGlyphs(row, column, text, colour, GlyphMode::Opaque);
        reference_.drawGlyphs(row, column, text, colour, false);
        break;
      }
      case 5: {
        const int row = pick(1, 25);
        const int column = pick(1, 80);
        log("mark at " + std::to_string(row) + "," + std::to_string(column));
        canvas_->drawGlyph(row, column, 219, 7, GlyphMode::ExclusiveOr);
        reference_.drawGlyphs(row, column, std::string(1, static_cast<char>(219)), 7, true);
        break;
      }
      case 6:
      case 7: {
        const float x1 = coordinate(-80, 720), y1 = coordinate(-50, 250);
        const float x2 = pick(0, 1) ? x1 : coordinate(-80, 720), y2 = pick(0, 1) ? y1 : coordinate(-50, 250);
        const int colour = pick(0, 15);
        log("line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
            std::to_string(y2));
        canvas_->drawLine({x1, y1}, {x2, y2}, colour);
        reference_.drawLine(x1, y1, x2, y2, colour);
        break;
      }
      case 8: {
        const float x1 = coordinate(-20, 660), y1 = coordinate(-20, 220);
        const float x2 = coordinate(-20, 660), y2 = coordinate(-20, 220);
        const int colour = pick(0, 15);
        log("box " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
            std::to_string(y2) + " in " + std::to_string(colour));
        canvas_->fillBox({x1, y1}, {x2, y2}, colour);
        reference_.fillBox(x1, y1, x2, y2, colour);
        break;
      }
      case 9: {
        const float x = coordinate(-40, 680), y = coordinate(-40, 240);
        const int radius = pick(0, 90);
        log("circle " + std::to_string(x) + "," + std::to_string(y) + " r " + std::to_string(radius));
        canvas_->drawCircle({x, y}, radius, 12);
        reference_.drawCircle(x, y, static_cast<float>(radius), 12);
        break;
      }
      case 10: {
        const int x = pick(-2, 641), y = pick(-2, 201);
        const int paint = pick(0, 15);
        const int border = pick(0, 1) ? paint : pick(0, 15);
        log("fill " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(paint) + "/" +
            std::to_string(border));
        canvas_->floodFill({x, y}, paint, border);
        reference_.floodFill(static_cast<float>(x), static_cast<float>(y), paint, border);
        break;
      }
      case 11: {
        const auto which = static_cast<std::size_t>(pick(0, images_.kept.size() - 1));
        const ComponentImage& image = images_.kept[which];
        const int x = pick(0, kPageWidth - image.width());
        const int y = pick(0, kPageHeight - image.height());
        log("image " + std::to_string(which) + " at " + std::to_string(x) + "," + std::to_string(y));
        canvas_->placeImage(image, Point{x, y});
        reference_.placeImage(images_.reference[which], static_cast<float>(x), static_cast<float>(y));
        break;
      }
      case 12:
        log("scroll");
        canvas_->scrollTextArea();
        reference_.scrollTextArea();
        break;
      case 13: {
        const int background = pick(0, 3);
        log("background " + std::to_string(background));
        canvas_->setColours(15, background);
        reference_.setColours(15, background);
        break;
      }
      case 14:
        // A kept frame: saved, or put back over whatever the page shows.
        if (pick(0, 1) == 0 || !saved_) {
          log("keep frame");
          canvas_->saveTo(*state_);
          savedReference_ = reference_;
          saved_ = true;
        } else {
          log("put frame back");
          canvas_->restoreFrom(*state_);
          reference_ = savedReference_;
        }
        break;
      default:
        log("show");
        if (const std::string differs = compare(); !differs.empty()) failure_ = differs;
        break;
    }
  }

  // Where the two differ after the display is shown the page, or "".
  std::string compare() {
    if (!display_.show(*canvas_)) return "a band shown unchanged changed: " + log_;
    if (canvas_->pixels() != reference_.pixels) return "the pixels differ: " + log_;
    if (canvas_->textRows() != reference_.textRows()) return "the text differs: " + log_;
    if (canvas_->palette() != reference_.palette) return "the palette differs: " + log_;
    return {};
  }
  // The first difference a "show" step found, or "".
  const std::string& failure() const { return failure_; }

 private:
  int pick(int low, std::size_t high) { return pick(low, static_cast<int>(high)); }
  int pick(int low, int high) { return choose_(low, high); }
  // Whole pixels mostly, sometimes halves that round either way.
  float coordinate(int low, int high) {
    const float whole = static_cast<float>(pick(low, high));
    return pick(0, 3) == 0 ? whole + 0.5f : whole;
  }
  void log(const std::string& name) { log_ += name + "; "; }

  const Images& images_;
  Choose choose_;
  std::unique_ptr<Canvas> canvas_ = std::make_unique<Canvas>();
  ReferenceCanvas reference_;
  std::unique_ptr<Canvas::State> state_ = std::make_unique<Canvas::State>();
  ReferenceCanvas savedReference_;
  bool saved_ = false;
  BandDisplay display_;
  std::string log_;
  std::string failure_;
};

}  // namespace sarvelina::expected
