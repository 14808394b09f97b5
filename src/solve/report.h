// The three forms of the output: text for a reader (Spanish or English),
// JSON and CSV for programs and spreadsheets. A sweep is written row by row
// as it is computed, so that it needs no more memory for a million rows
// than for ten.
#pragma once

#include <memory>

#include "solve/output_sink.h"
#include "solve/solution.h"
#include "solve/sweep.h"

namespace sarvelina::solve {

enum class Format { Text, Json, Csv };
enum class Language { Spanish, English };

class Report {
 public:
  virtual ~Report() = default;
  // One circuit: its values, the derivation, the region and the swing.
  virtual void solution(const Solution& solution) = 0;
  // A sweep: `first` is the circuit at the sweep's first value.
  virtual void sweepStart(const SweepSpec& sweep, const Solution& first) = 0;
  virtual void sweepRow(const SweepSpec& sweep, const Solution& row) = 0;
  virtual void sweepEnd() = 0;
};

std::unique_ptr<Report> makeTextReport(OutputSink& out, Language language);
std::unique_ptr<Report> makeJsonReport(OutputSink& out);
std::unique_ptr<Report> makeCsvReport(OutputSink& out);

}  // namespace sarvelina::solve
