/*
 * Reads the sweep option into a SweepSpec and computes its values one at a time. parseSweep
 * refuses what sweepValue could not handle, so sweepValue does no checks of its own and needs no
 * state between rows.
 */
#include "solve/sweep.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace sarvelina::solve {

namespace {

// Empty fields are kept: "1:2:" gives three parts, the last one empty, which is then refused as a
// COUNT.
std::vector<std::string_view> fields(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t colon = text.find(':');
    parts.push_back(text.substr(0, colon));
    if (colon == std::string_view::npos) return parts;
    text.remove_prefix(colon + 1);
  }
}

}  // namespace

SweepSpec parseSweep(std::string_view text) {
  const std::string what = "--sweep " + std::string(text);
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) throw InputError(what + ": expected NAME=FROM:TO:COUNT");
  SweepSpec sweep;
  sweep.input = findInput(text.substr(0, equals));
  if (sweep.input == nullptr) {
    throw InputError(what + ": no value is named \"" + std::string(text.substr(0, equals)) + "\"");
  }
  const std::vector<std::string_view> parts = fields(text.substr(equals + 1));
  if (parts.size() < 3 || parts.size() > 4)
    throw InputError(what + ": expected NAME=FROM:TO:COUNT or NAME=FROM:TO:COUNT:log");
  sweep.from = readInputNumber(what + " (FROM)", parts[0]);
  sweep.to = readInputNumber(what + " (TO)", parts[1]);
  const std::string_view count = parts[2];
  // from_chars stops at the first character that is no digit and takes no minus sign for an
  // unsigned number, so the test of end refuses "5x" and the error code "-3" or a count too large
  // for the type.
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), sweep.steps);
  if (error != std::errc{} || end != count.data() + count.size() || sweep.steps == 0) {
    throw InputError(what + ": COUNT must be a whole number of at least 1");
  }
  if (sweep.steps > kMostSweepValues) {
    throw InputError(what + ": COUNT can be at most " + std::to_string(kMostSweepValues) + " values");
  }
  // One value cannot go from FROM to a different TO.
  if (sweep.steps == 1 && sweep.from != sweep.to) {
    throw InputError(what + ": a COUNT of 1 needs FROM = TO (FROM and TO are both included)");
  }
  if (parts.size() == 4) {
    if (parts[3] != "log") throw InputError(what + ": the fourth field can only be \"log\"");
    sweep.geometric = true;
    // With one sign the ratio TO ÷ FROM is positive, as a fractional power needs, and a zero FROM
    // would be a zero divisor.
    const bool sameSign = (sweep.from > 0 && sweep.to > 0) || (sweep.from < 0 && sweep.to < 0);
    if (!sameSign) throw InputError(what + ": a geometric sweep needs FROM and TO of the same sign, neither zero");
  }
  return sweep;
}

float sweepValue(const SweepSpec& sweep, std::uint64_t i) {
  // The ends are returned as read, free of rounding; this also keeps n from being 0 below.
  if (i == 0) return sweep.from;
  if (i + 1 >= sweep.steps) return sweep.to;
  const double from = sweep.from, to = sweep.to;
  const double n = static_cast<double>(sweep.steps - 1);
  const double k = static_cast<double>(i);
  const double value = sweep.geometric ? from * std::pow(to / from, k / n) : from + k * (to - from) / n;
  return static_cast<float>(value);
}

}  // namespace sarvelina::solve
