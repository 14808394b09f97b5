// The circuit solved as the screens solve it (the same operating-point
// steps in the same Single arithmetic), and what the page does not say:
// the base current, the operating region and the largest undistorted
// symmetric output swing.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/circuit_model.h"
#include "circuit/operating_point.h"

namespace sarvelina::solve {

// Saturation once VCEQ is at or below this many volts.
inline constexpr float kSaturationVoltage = 0.2f;

enum class Region { Active, Saturation, CutOff };
enum class SwingLimit { VCEQ, ICQrd };

struct Swing {
  float value;       // the smaller of the two sides
  SwingLimit limit;  // the side that limits it
  float headroom;    // VCEQ − 0.2 V
  float tail;        // ICQ × rd
};

struct Solution {
  CircuitValues values;  // as computed with: VBE is 0.7
  bool noLoad = false;   // RL absent: rd is RC, whatever RL holds
  OperatingPoint point;  // every field, ICSAT included
  float IB = 0;          // ICQ ÷ HFE
  Region region = Region::Active;
  std::optional<Swing> swing;  // only in the active region
};

// A step whose formula divides by zero or overflows: the message the screen
// stops with ("Division by zero", "Overflow") and the step's name ("ICQ").
class StepFailure : public std::runtime_error {
 public:
  StepFailure(std::string message, std::string step)
      : std::runtime_error(step + ": " + message), message_(std::move(message)), step_(std::move(step)) {}
  const std::string& message() const { return message_; }
  const std::string& step() const { return step_; }

 private:
  std::string message_;
  std::string step_;
};

// Throws StepFailure at the first step that fails, in the order of the steps.
// With no load the rd step is rd = RC and RL takes no part.
Solution solveCircuit(const CircuitValues& values, bool noLoad = false);

// One line of the derivation: the formula, the same with the numbers put
// in, and the result as stored.
struct DerivationStep {
  std::string_view name;
  std::string_view formula;
  std::string substituted;
  float value;
  std::string_view unit;
};

// The nine steps in order: the eight of the operating point, then IB.
std::vector<DerivationStep> derivation(const Solution& solution);

// A figure as the page prints it, without the number item's trailing blank
// (" 1.090909", "-5").
std::string pageText(float value);
// The same without the blank that stands for a plus sign ("1.090909").
std::string shortText(float value);

std::string_view regionName(Region region);    // "active", "saturation", "cut-off"
std::string_view limitName(SwingLimit limit);  // "VCEQ", "ICQ*rd"

}  // namespace sarvelina::solve
