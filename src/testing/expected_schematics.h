// Test support: the three schematic pages painted independently, pixel by
// pixel, from their published layout, to compare the screens against. Only
// what the schematics need is here: axis-aligned wires, the radius-20 source
// circle, placed images and text cells at known positions.
#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/startup.h"
#include "device/canvas.h"
#include "device/font.h"
#include "testing/reference_circle.h"

namespace sarvelina::expected {

// A text as it stands on the page once written: where its first cell is.
// Texts longer than the rest of the row continue at column 1 of the next row.
struct TextAt {
  int row;
  int column;
  std::string text;
};

class Page {
 public:
  Page() { pixels.fill(0); }

  void set(int x, int y, int value) {
    if (x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight)
      pixels[static_cast<std::size_t>(y * kPageWidth + x)] = static_cast<std::uint8_t>(value);
  }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kPageWidth + x)]; }

  void image(const ComponentImage& image, int left, int top) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) set(left + x, top + y, image.at(x, y));
  }

  // Schematic wires are horizontal or vertical, white, both ends included.
  void wire(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) set(x, y, 15);
  }

  // The page's circle by its own rule (reference_circle.h), in white.
  void circle(int cx, int cy, int r) {
    for (const auto& [x, y] : circlePixels(cx, cy, r)) set(x, y, 15);
  }

  void text(const TextAt& t, int colour) {
    int row = t.row;
    int column = t.column;
    for (const char c : t.text) {
      if (column > kTextColumns) {
        column = 1;
        ++row;
      }
      cell(row, column++, static_cast<std::uint8_t>(c), colour);
    }
  }

  void cell(int row, int column, std::uint8_t code, int colour) {
    const Glyph& g = glyph(code);
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 8; ++dx)
        set(8 * (column - 1) + dx, 8 * (row - 1) + dy, (g[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1 ? colour : 0);
  }

  std::array<std::uint8_t, kPageWidth * kPageHeight> pixels;
};

// Lists the first few pixels where the page differs from the expected one,
// and how many differ in all; empty when they are equal.
template <class Pixels>
std::string differences(const Pixels& actual, const Page& want) {
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) {
      const int got = actual[static_cast<std::size_t>(y * kPageWidth + x)];
      if (got == want.at(x, y)) continue;
      if (++count <= 12) out << "(" << x << "," << y << ") is " << got << ", want " << int{want.at(x, y)} << "\n";
    }
  if (count > 0) out << count << " pixels differ\n";
  return out.str();
}

inline const std::string_view kMenuLines[3] = {
    " 1)Ver Cicuito Completo  2)Ver Circuito de Continua 3)Ver Circuito de Alterna",
    " 4)Ver Recta de Carga    5)Solucion del Circuito    6)Ingresar nuevos Valores",
    " 7)Valores por defecto   8)Cargar/Grabar Circuito   9)Volver al DOS",
};
inline constexpr int kMenuColours[3] = {12, 2, 11};

// The title from row 1 and the menu lines on the rows after it.
inline void banner(Page& page, const std::string& title, int titleColour) {
  page.text({1, 1, title}, titleColour);
  const int menuRow = 1 + static_cast<int>((title.size() + kTextColumns - 1) / kTextColumns);
  for (int i = 0; i < 3; ++i) page.text({menuRow + i, 1, std::string(kMenuLines[i])}, kMenuColours[i]);
}

struct XY {
  int x, y;
};

inline std::string padded(int before, std::string_view text, int after) {
  return std::string(static_cast<std::size_t>(before), ' ') + std::string(text) +
         std::string(static_cast<std::size_t>(after), ' ');
}

// The labels come as they stand on the page, label and number item together,
// in the order they are printed.
inline Page completeCircuit(const ComponentImages& images, const TextAt& source, const std::vector<TextAt>& labels) {
  Page page;
  page.image(images.TransistorImage, 265, 100);
  for (const XY at : {XY{150, 50}, XY{150, 150}, XY{295, 50}, XY{295, 150}, XY{370, 150}})
    page.image(images.ResistorImage, at.x, at.y);
  page.image(images.CapacitorImage, 80, 105);
  page.image(images.CapacitorImage, 350, 95);
  page.image(images.SupplyImage, 500, 100);
  page.wire(520, 50, 520, 100);
  page.wire(155, 50, 520, 50);
  page.wire(155, 50, 155, 150);
  page.wire(155, 170, 520, 170);
  page.wire(520, 120, 520, 170);
  page.wire(375, 100, 375, 150);
  page.wire(300, 115, 300, 150);
  page.wire(300, 50, 300, 105);
  page.wire(155, 110, 270, 110);
  page.wire(300, 100, 350, 100);
  page.wire(100, 110, 155, 110);
  page.circle(78, 147, 20);
  page.text(source, 7);
  page.wire(78, 110, 78, 138);
  page.wire(78, 155, 78, 170);
  page.wire(78, 170, 155, 170);
  for (const TextAt& label : labels) page.text(label, 7);
  banner(page, padded(19, "Analizador de Amplificadores Sarvelina", 29), 7);
  return page;
}

inline Page dcCircuit(const ComponentImages& images, const std::vector<TextAt>& labels) {
  Page page;
  banner(page, padded(28, "Circuito de Continua", 29), 14);
  page.image(images.TransistorImage, 265, 100);
  for (const XY at : {XY{150, 50}, XY{150, 150}, XY{295, 50}, XY{295, 150}})
    page.image(images.ResistorImage, at.x, at.y);
  page.image(images.SupplyImage, 500, 100);
  page.wire(520, 50, 520, 100);
  page.wire(155, 50, 520, 50);
  page.wire(155, 50, 155, 150);
  page.wire(155, 170, 520, 170);
  page.wire(520, 120, 520, 170);
  page.wire(300, 115, 300, 150);
  page.wire(300, 50, 300, 105);
  page.wire(155, 110, 270, 110);
  for (const TextAt& label : labels) page.text(label, 11);
  return page;
}

inline Page acCircuit(const ComponentImages& images, const TextAt& source, const std::vector<TextAt>& labels) {
  Page page;
  banner(page, padded(28, "Circuito de Alterna", 30), 10);
  page.image(images.TransistorImage, 265, 100);
  for (const int x : {200, 105, 360, 450}) page.image(images.ResistorImage, x, 150);
  page.wire(110, 110, 110, 150);
  page.wire(205, 110, 205, 150);
  page.wire(155, 170, 455, 170);
  page.wire(365, 105, 365, 150);
  page.wire(455, 105, 455, 150);
  page.wire(300, 110, 300, 170);
  page.wire(155, 110, 270, 110);
  page.wire(300, 105, 455, 105);
  page.wire(80, 110, 155, 110);
  page.circle(78, 147, 20);
  page.text(source, 11);
  page.wire(78, 110, 78, 138);
  page.wire(78, 155, 78, 170);
  page.wire(78, 170, 155, 170);
  for (const TextAt& label : labels) page.text(label, 11);
  return page;
}

// The three pages with the default values.
inline Page defaultCompleteCircuit(const ComponentImages& images) {
  return completeCircuit(images, {19, 5, "VS: .025 "},
                         {{8, 22, "R1: 50000 "},
                          {8, 40, "RC: 5000 "},
                          {20, 22, "R2: 5000 "},
                          {20, 40, "RE: 300 "},
                          {20, 49, "RL: 5000 "},
                          {12, 28, "HFE: 200 "},
                          {14, 69, "VCC: 12 "},
                          {13, 10, "C1: 47 "},
                          {12, 44, "C2: 47 "}});
}

inline Page defaultDcCircuit(const ComponentImages& images) {
  return dcCircuit(images, {{8, 22, "R1: 50000 "},
                            {8, 40, "RC: 5000 "},
                            {20, 22, "R2: 5000 "},
                            {20, 40, "RE: 300 "},
                            {12, 28, "HFE: 200 "},
                            {14, 69, "VCC: 12 "}});
}

inline Page defaultAcCircuit(const ComponentImages& images) {
  return acCircuit(images, {19, 5, "VS: .025 "},
                   {{20, 16, "R1: 50000 "},
                    {20, 48, "RC: 5000 "},
                    {20, 28, "R2: 5000 "},
                    {20, 59, "RL: 5000 "},
                    {12, 28, "hfe: 200 "}});
}

}  // namespace sarvelina::expected
