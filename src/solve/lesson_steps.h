// The lesson's figures as steps of the derivation, grouped as they are
// taught: each its formula, the formula with the numbers put in, and the
// result, so that the text, JSON and CSV forms say the same thing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "solve/lesson.h"

namespace sarvelina::solve {

struct LessonStep {
  std::string_view key;  // stable within its group, for programs: "VB", "Av", "fL1"
  std::string name;      // as the textbooks write it: "re′", "rπ"
  std::string formula;
  std::string substituted;  // empty when the figure is undefined
  Figure value;
  std::string_view unit;  // "V", "A", "Ohms", "mV", "Hz", "" (a ratio)
};

enum class LessonGroup { Bias, SmallSignal, Bypassed, Unbypassed, LowBypassed, LowUnbypassed };

struct LessonGroupName {
  LessonGroup group;
  std::string_view key;  // "bias", "small_signal", "bypassed", ...
};
std::span<const LessonGroupName> lessonGroups();

// The steps of one group; empty where the group does not apply (no small
// signal outside the active region, nothing at all for a circuit that is
// not physical).
std::vector<LessonStep> lessonSteps(const Stage& stage, LessonGroup group);

// Every figure of the lesson under a fixed group and key, whatever the
// region: the columns of a sweep's CSV and the members of its JSON rows.
// Those that do not apply are undefined.
struct LessonFigure {
  std::string_view group;  // "bias", "small_signal", "bypassed", ..., "beta"
  std::string_view key;
  Figure value;
  std::string_view unit;
};
std::vector<LessonFigure> lessonFigures(const Lesson& lesson);

// A new figure by the page's number rule, without the blank of the plus
// sign ("21.46523"); the figure's Single is what is printed.
std::string lessonText(double value);

// The names of the two sides and of the regions, for programs.
std::string_view clipSideName(ClipSide side);  // "saturation", "cut-off"

}  // namespace sarvelina::solve
