// What the course teaches after the Q point, worked out from the page's
// figures: the bias point as it really is in every region, the node
// voltages, the small-signal stage (re model) with RE bypassed and not,
// clipping at the source amplitude, the low-frequency cut-offs and the
// spread of the bias over the transistor's β. Every figure is a double
// computed from the stored Singles; the page's own figures are not touched.
//
// A pure computation with no output of its own: the text, JSON and CSV
// reports, the pictures and the browser's report all read this one record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solve/solution.h"

namespace sarvelina::solve {

// The choices a user makes beyond the circuit's ten values.
struct LessonOptions {
  double vtMillivolts = 26;             // the thermal voltage VT of re′ = VT ÷ IE
  double rs = 0;                        // ohms: the source's own resistance
  std::optional<double> ceMicrofarads;  // none: an ideal emitter capacitor
  std::optional<double> betaMin;        // none: HFE ÷ 2
  std::optional<double> betaMax;        // none: 2 × HFE
  bool noLoad = false;                  // RL absent: rd = RC, no C2 pole
};

// One new figure: its value, or why it has none ("C1 = 0"). A figure that
// does not apply at all (no gain outside the active region) is undefined
// with an empty reason.
struct Figure {
  double value = 0;
  bool defined = false;
  std::string_view undefinedBecause;

  static Figure of(double value) { return {value, true, {}}; }
  static Figure none(std::string_view because = {}) { return {0, false, because}; }
  explicit operator bool() const { return defined; }
};

// The bias point as the transistor takes it: the page's active-mode
// figures in the active region, VCE = 0.2 V with IC from the collector loop
// in saturation, IC = 0 and VCE = VCC in cut-off. IE = IC throughout, as
// the page's ICQ takes it.
struct Bias {
  Region region = Region::Active;
  bool pageFiguresHold = true;         // false outside the active region
  Figure IB, IC, IE, VB, VE, VC, VCE;  // amperes and volts
  Figure forcedBeta;                   // IC ÷ IB, in saturation only
};

// The stage at mid-band for one emitter: bypassed (the AC-equivalent
// screen's circuit) or unbypassed (the complete circuit as drawn).
struct SmallSignal {
  Figure Av;   // vo ÷ vb
  Figure Zin;  // ohms, R1 ‖ R2 ‖ what the base shows
  Figure vb;   // millivolts peak at the base for the source's VS
  Figure vo;   // millivolts peak at the output (sign: the phase)
};

enum class ClipSide { Saturation, CutOff };

// The output against the largest undistorted symmetric swing.
struct Clipping {
  Figure saturationSide;              // volts: VCEQ − 0.2 V (bypassed), or its share of rd + RE (unbypassed)
  Figure cutOffSide;                  // volts: ICQ × rd
  Figure swing;                       // volts: the smaller side
  ClipSide first = ClipSide::CutOff;  // the side that is reached first
  Figure output;                      // volts: |vo|
  bool clips = false;                 // |vo| > swing
  Figure maxVS;                       // millivolts: the largest VS that stays undistorted
};

// The lower cut-offs, in hertz.
struct Frequencies {
  Figure fL1;  // C1 with Rs + Zin
  Figure fL2;  // C2 with RC + RL
  Figure fCE;  // the emitter capacitor (bypassed, with --ce only)
  Figure fL;   // the lower −3 dB frequency of them all together
};

// The bias at one β.
struct BetaPoint {
  double beta = 0;
  Figure ICQ, VCEQ;  // by the page's formulas, in double
  Region region = Region::Active;
};

struct BetaSpread {
  BetaPoint min, nominal, max;
  Figure ICQChangePercent;  // (ICQ(max) − ICQ(min)) ÷ ICQ(nominal) × 100
  double RTH = 0;           // ohms
  double stiffLimit = 0;    // 0.1 × MIN × RE, ohms
  bool stiff = false;       // RTH ≤ stiffLimit
};

struct Lesson {
  LessonOptions options;  // as used: the β range filled in
  // A circuit no bench can build ("RC < 0", "HFE ≤ 0", "VCC ≤ 0"): the page's
  // figures are still what the page computes, but nothing is derived.
  std::vector<std::string> nonPhysical;
  bool physical() const { return nonPhysical.empty(); }

  Bias bias;
  Figure re;    // re′ = VT ÷ IE, ohms
  Figure rpi;   // rπ = HFE × re′, ohms
  Figure rd;    // RC ‖ RL (RC with no load), ohms
  Figure Zout;  // RC, ohms
  SmallSignal bypassed, unbypassed;
  Clipping clipping;  // bypassed: the dynamic load line's
  Clipping clippingUnbypassed;
  Frequencies lowBypassed, lowUnbypassed;
  std::optional<BetaSpread> beta;  // none for a circuit that is not physical
};

// The lesson of a circuit the page has solved (solveCircuit with the same
// no-load choice). Throws nothing: a figure that cannot be had is undefined.
Lesson computeLesson(const Solution& page, const LessonOptions& options);

// The page's figures and the lesson together; throws StepFailure where the
// page's own steps fail.
struct Stage {
  Solution page;
  Lesson lesson;
};
Stage solveStage(const CircuitValues& values, const LessonOptions& options);

// The lower −3 dB frequency of independent real first-order high-pass
// poles: the f at which ∏ f² ÷ (f² + fi²) = ½ (for one pole, that pole).
double combinedLowerCutoff(const std::vector<double>& poles);

}  // namespace sarvelina::solve
