/*
 * Solves one circuit with the default lesson options, builds the figure asked for and lays it out
 * at a fixed size as SVG text.
 */
#include "solve/svg_picture.h"

#include "plot/layout.h"
#include "plot/svg_writer.h"
#include "solve/bode_figure.h"
#include "solve/lesson.h"
#include "solve/load_line_figure.h"
#include "solve/wave_figure.h"

namespace sarvelina::solve {

namespace {

constexpr double kWidth = 800;
constexpr double kHeight = 500;

plot::Figure figureOf(const Stage& stage, PictureKind kind, Language language) {
  switch (kind) {
    case PictureKind::Waveforms:
      return waveFigure(stage.page, stage.lesson, language);
    case PictureKind::FrequencyResponse:
      return bodeFigure(stage.page, stage.lesson, language);
    case PictureKind::LoadLines:
      // Load lines are drawn below the switch, as one row without a sweep.
      break;
  }
  return loadLineFigure({stage.page}, nullptr, language);
}

}  // namespace

std::string svgPicture(const CircuitValues& values, PictureKind kind, Language language) {
  try {
    const Stage stage = solveStage(values, LessonOptions{});
    return plot::writeSvg(plot::figureScene(figureOf(stage, kind, language), kWidth, kHeight));
  } catch (const StepFailure&) {
    // Only a failed step gives an empty text; other exceptions pass to the caller.
    return {};
  }
}

}  // namespace sarvelina::solve
