#include "application/application.h"
#include "diagrams/schematic_screens.h"
#include "drawing/drawing_steps.h"

namespace sarvelina {

namespace {

using namespace drawing;
using CV = CircuitValues;
using IP = ImagePlacement;
using Images = ComponentImages;

// The whole amplifier. The source circle is drawn before its "VS:" label so
// the label's cells read across it; its leads are drawn after the label.
// Labels print in the grey of step 2; the banner comes last.
constexpr auto kCompleteCircuit = std::to_array<Step>({
    ClearPage{},
    SetColours{7, 1},
    PlaceImage{&Images::TransistorImage, &IP::Transistor},
    PlaceImage{&Images::ResistorImage, &IP::R1},
    PlaceImage{&Images::ResistorImage, &IP::R2},
    PlaceImage{&Images::ResistorImage, &IP::RC},
    PlaceImage{&Images::ResistorImage, &IP::RE},
    PlaceImage{&Images::ResistorImage, &IP::RL},
    PlaceImage{&Images::CapacitorImage, &IP::C1},
    PlaceImage{&Images::CapacitorImage, &IP::C2},
    PlaceImage{&Images::SupplyImage, &IP::Supply},
    Line{{520, 100}, {520, 50}},   // supply's upper lead up to the top rail
    Line{{520, 50}, {155, 50}},    // top rail
    Line{{155, 50}, {155, 150}},   // divider column, over R1, down to R2
    Line{{155, 170}, {520, 170}},  // ground rail
    Line{{520, 170}, {520, 120}},  // ground rail up to the supply's lower lead
    Line{{375, 150}, {375, 100}},  // RL up to the right lead of C2
    Line{{300, 150}, {300, 115}},  // RE up to the emitter
    Line{{300, 105}, {300, 50}},   // collector up, over RC, to the top rail
    Line{{155, 110}, {270, 110}},  // base node to the base lead
    Line{{300, 100}, {350, 100}},  // collector to the left lead of C2
    Line{{155, 110}, {100, 110}},  // base node to the right lead of C1
    Circle{{78, 147}, 20},         // signal source
    Label{19, 5, "VS:", &CV::VS},
    Line{{78, 138}, {78, 110}},   // source's upper side up to the base wire level
    Line{{78, 155}, {78, 170}},   // source's lower side down to the ground rail level
    Line{{78, 170}, {155, 170}},  // source to the ground rail
    Label{8, 22, "R1:", &CV::R1},
    Label{8, 40, "RC:", &CV::RC},
    Label{20, 22, "R2:", &CV::R2},
    Label{20, 40, "RE:", &CV::RE},
    Label{20, 49, "RL:", &CV::RL},
    Label{12, 28, "HFE:", &CV::HFE},
    Label{14, 69, "VCC:", &CV::VCC},
    Label{13, 10, "C1:", &CV::C1},
    Label{12, 44, "C2:", &CV::C2},
    Banner{19, "Analizador de Amplificadores Sarvelina", 29},
});

// The line number a fatal stop names while this screen draws.
constexpr int kStopLine = 1;

}  // namespace

void CompleteCircuitScreen(Application& app) {
  app.terminal.stopLine = kStopLine;
  drawSteps(app, kCompleteCircuit);
}

}  // namespace sarvelina
