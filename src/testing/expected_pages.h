// Test support: the pages of the two analysis screens painted step by step
// from their published layout, with literal coordinates, and a whole-page
// comparison that names the first difference. These check what the screens'
// lists draw, and where: they paint with the page's own operations, whose
// pixels canvas_test checks against rules of their own (the quarter-pixel
// line, a pixel-by-pixel fill, reference_circle.h).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/canvas.h"
#include "present/text.h"

namespace sarvelina::expected {

// Pixels, palette, foreground and cursor all equal.
inline ::testing::AssertionResult samePage(const Canvas& actual, const Canvas& wanted) {
  int differences = 0;
  std::string first;
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      if (actual.pixel(x, y) != wanted.pixel(x, y) && differences++ == 0)
        first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(actual.pixel(x, y)) +
                ", wanted " + std::to_string(wanted.pixel(x, y));
  if (differences > 0) return ::testing::AssertionFailure() << differences << " pixels differ, the first " << first;
  if (actual.palette() != wanted.palette())
    return ::testing::AssertionFailure() << "palette entry 0 shows " << int{actual.palette()[0]} << ", wanted "
                                         << int{wanted.palette()[0]};
  if (actual.foreground() != wanted.foreground())
    return ::testing::AssertionFailure() << "foreground " << actual.foreground() << ", wanted " << wanted.foreground();
  if (actual.cursor().row != wanted.cursor().row || actual.cursor().column != wanted.cursor().column)
    return ::testing::AssertionFailure() << "cursor at " << actual.cursor().row << "," << actual.cursor().column
                                         << ", wanted " << wanted.cursor().row << "," << wanted.cursor().column;
  return ::testing::AssertionSuccess();
}

// A text at a cell; with a value the number item follows it and ends the line.
inline void legend(Canvas& page, int row, int column, std::string_view text,
                   std::optional<float> value = std::nullopt) {
  locate(page, row, column);
  if (!text.empty()) printText(page, text, !value);
  if (value) printNumber(page, *value);
}

// The load-line page up to its line keys: what stands before the operating
// point is computed.
inline Canvas graphFrame(Canvas page) {
  page.clearPage();
  page.setColours(1);
  page.floodFill({1, 1});
  page.fillBox({10, 20}, {640, 190}, 7);
  page.fillBox({0, 10}, {630, 185}, 8);
  for (int y = 20; y <= 160; y += 10) page.drawLine({0, y}, {630, y}, 6);    // 15 lines
  for (int x = 120; x <= 620; x += 20) page.drawLine({x, 10}, {x, 185}, 6);  // 26 lines
  page.drawLine({0, 170}, {630, 170}, 7);
  page.drawLine({120, 10}, {120, 185}, 7);
  page.setColours(15, 8);
  legend(page, 3, 6, " I (mA)");
  legend(page, 23, 70, "V (volts)");
  legend(page, 23, 10, "0");
  page.fillBox({20, 0}, {28, 8}, 14);
  legend(page, 1, 5, "recta de carga estatica");
  page.fillBox({250, 0}, {258, 8}, 10);
  legend(page, 1, 34, "recta de carga dinamica");
  return page;
}

// Where the graph's lines end and its mark stands, in whole pixels.
struct GraphEnds {
  int staticTop, staticRight;    // (120, staticTop)-(staticRight, 170)
  int dynamicTop, dynamicRight;  // (120, dynamicTop)-(dynamicRight, 170)
  int markX, markY;
};

// The values the graph prints, in volts and amperes.
struct GraphValues {
  float VCC, VCEQ, vce, ic, ICSAT, ICQ;
};

inline Canvas loadLinePage(const Canvas& before, const GraphEnds& e, const GraphValues& v) {
  Canvas page = graphFrame(before);
  page.drawLine({120, e.staticTop}, {e.staticRight, 170}, 14);
  page.drawLine({120, e.dynamicTop}, {e.dynamicRight, 170}, 10);
  for (int r = 1; r <= 4; ++r) page.drawCircle({e.markX, e.markY}, r, 4);
  page.setColours(14, 8);
  legend(page, 23, 55, "VCC:", v.VCC);
  page.setColours(12, 8);
  legend(page, 23, 20, "VCEQ:", v.VCEQ);
  page.setColours(10, 8);
  legend(page, 23, 35, "Y=0 RCD:", v.vce);
  legend(page, 5, 1, "X=0 RCD");
  legend(page, 6, 1, "", v.ic);
  page.setColours(14, 8);
  legend(page, 10, 1, "VCC/RC+RE:");
  legend(page, 11, 1, "", v.ICSAT);
  page.setColours(12, 8);
  legend(page, 15, 1, "ICQ:");
  legend(page, 16, 1, "", v.ICQ);
  return page;
}

// The values the solution panel prints.
struct SolutionValues {
  float ICQ, VCEQ, VTH, RTH, rd, ic, vce;
};

// The solution panel painted over the page that was showing.
inline Canvas solutionPage(Canvas page, const SolutionValues& v) {
  page.setColours(1);
  page.floodFill({1, 1});
  page.fillBox({50, 20}, {600, 190}, 8);
  page.fillBox({40, 10}, {590, 185}, 7);
  page.setColours(1, 7);
  legend(page, 3, 15, "ICQ=", v.ICQ);
  legend(page, 5, 15, "VCEQ=", v.VCEQ);
  legend(page, 7, 15, "VTH=", v.VTH);
  legend(page, 9, 15, "RTH=", v.RTH);
  legend(page, 11, 15, "rd=", v.rd);
  legend(page, 13, 15, "ic=", v.ic);
  legend(page, 15, 15, "vce=", v.vce);
  legend(page, 17, 15, "Presione <Espacio> Para Continuar...");
  return page;
}

}  // namespace sarvelina::expected
