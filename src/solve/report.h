// The three forms of the output: text for a reader (Spanish or English),
// JSON and CSV for programs and spreadsheets. A sweep is written row by row
// as it is computed, so that it needs no more memory for a million rows
// than for ten, and what was written stays when a later value fails.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "solve/lesson.h"
#include "solve/output_sink.h"
#include "solve/sweep.h"

namespace sarvelina::solve {

enum class Format { Text, Json, Csv };
enum class Language { Spanish, English };

// Where a computation failed: the step, and for a sweep the row.
struct FailedRow {
  std::uint64_t index = 0;
  float value = 0;
};

class Report {
 public:
  virtual ~Report() = default;
  // One circuit: its values, the derivation, the region, the swing and the lesson.
  virtual void solution(const Stage& stage) = 0;
  // A sweep: `values` is the circuit with the swept value at FROM.
  virtual void sweepStart(const SweepSpec& sweep, const CircuitValues& values, const LessonOptions& options) = 0;
  virtual void sweepRow(const SweepSpec& sweep, std::uint64_t index, const Stage& row) = 0;
  virtual void sweepEnd() = 0;
  // A step failed (at `row` of a sweep, or for the one circuit): JSON ends
  // its document with the error; text and CSV keep what they wrote.
  virtual void failure(const StepFailure& failure, const std::optional<FailedRow>& row) = 0;
};

std::unique_ptr<Report> makeTextReport(OutputSink& out, Language language);
std::unique_ptr<Report> makeJsonReport(OutputSink& out);
std::unique_ptr<Report> makeCsvReport(OutputSink& out);

}  // namespace sarvelina::solve
