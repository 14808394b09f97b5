#include "application/application.h"
#include "diagrams/schematic_screens.h"
#include "drawing/drawing_steps.h"

namespace sarvelina {

namespace {

using namespace drawing;
using CV = CircuitValues;
using IP = ImagePlacement;
using Images = ComponentImages;

// The alternating-current equivalent: the four resistors stand side by side
// on one row at places of this screen's own (the shared placements are left
// alone), the emitter goes straight to ground. The base wire stops at x 80
// while the source's lead stands at x 78, which leaves (79, 110) blank.
constexpr auto kAcCircuit = std::to_array<Step>({
    ClearPage{},
    SetColours{10, 1},
    Banner{28, "Circuito de Alterna", 30},
    PlaceImage{&Images::TransistorImage, &IP::Transistor},
    PlaceImageAt{&Images::ResistorImage, {200, 150}},  // R2
    PlaceImageAt{&Images::ResistorImage, {105, 150}},  // R1
    PlaceImageAt{&Images::ResistorImage, {360, 150}},  // RC
    PlaceImageAt{&Images::ResistorImage, {450, 150}},  // RL
    Line{{110, 150}, {110, 110}},                      // R1 up to the base wire
    Line{{205, 150}, {205, 110}},                      // R2 up to the base wire
    Line{{155, 170}, {455, 170}},                      // ground rail
    Line{{365, 150}, {365, 105}},                      // RC up to the collector rail
    Line{{455, 150}, {455, 105}},                      // RL up to the collector rail
    Line{{300, 170}, {300, 110}},                      // emitter from the ground rail up into the transistor
    Line{{155, 110}, {270, 110}},                      // base wire, right part, to the base lead
    Line{{300, 105}, {455, 105}},                      // collector rail
    Line{{155, 110}, {80, 110}},                       // base wire, left part, towards the source
    Circle{{78, 147}, 20},                             // signal source
    Label{19, 5, "VS:", &CV::VS},
    Line{{78, 138}, {78, 110}},   // source's upper side up to the base wire level
    Line{{78, 155}, {78, 170}},   // source's lower side down to the return level
    Line{{78, 170}, {155, 170}},  // source return to the ground rail
    Label{20, 16, "R1:", &CV::R1},
    Label{20, 48, "RC:", &CV::RC},
    Label{20, 28, "R2:", &CV::R2},
    Label{20, 59, "RL:", &CV::RL},
    Label{12, 28, "hfe:", &CV::HFE},
});

// The line number a fatal stop names while this screen draws.
constexpr int kStopLine = 120;

}  // namespace

void AcCircuitScreen(Application& app) {
  app.terminal.stopLine = kStopLine;
  drawSteps(app, kAcCircuit);
}

}  // namespace sarvelina
