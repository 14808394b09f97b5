/*
 * Checks that each kind of picture comes out as a whole SVG element, and that a circuit that
 * cannot be solved gives an empty text.
 */
#include "solve/svg_picture.h"

#include <gtest/gtest.h>

#include "solve/circuit_inputs.h"

namespace sarvelina::solve {
namespace {

TEST(SvgPicture, EachPictureOfACircuitOrNoneWhenItsStepsFail) {
  for (const PictureKind kind : {PictureKind::LoadLines, PictureKind::Waveforms, PictureKind::FrequencyResponse}) {
    const std::string svg = svgPicture(defaultCircuit(), kind, Language::English);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
  }
  CircuitValues open = defaultCircuit();
  // Both at 0 make VTH 0 ÷ 0, the first step.
  open.R1 = 0;
  open.R2 = 0;
  EXPECT_EQ(svgPicture(open, PictureKind::LoadLines, Language::Spanish), "");
}

}  // namespace
}  // namespace sarvelina::solve
