#include "application/application.h"
#include "diagrams/schematic_screens.h"
#include "drawing/drawing_steps.h"

namespace sarvelina {

namespace {

using namespace drawing;
using CV = CircuitValues;
using IP = ImagePlacement;
using Images = ComponentImages;

// The direct-current equivalent: no source, capacitors or load. Same places
// as the complete circuit, but banner first, so the labels print in the
// banner's last colour (11).
constexpr auto kDcCircuit = std::to_array<Step>({
    ClearPage{},
    SetColours{14, 1},
    Banner{28, "Circuito de Continua", 29},
    PlaceImage{&Images::TransistorImage, &IP::Transistor},
    PlaceImage{&Images::ResistorImage, &IP::R1},
    PlaceImage{&Images::ResistorImage, &IP::R2},
    PlaceImage{&Images::ResistorImage, &IP::RC},
    PlaceImage{&Images::ResistorImage, &IP::RE},
    PlaceImage{&Images::SupplyImage, &IP::Supply},
    Line{{520, 100}, {520, 50}},   // supply's upper lead up to the top rail
    Line{{520, 50}, {155, 50}},    // top rail
    Line{{155, 50}, {155, 150}},   // divider column, over R1, down to R2
    Line{{155, 170}, {520, 170}},  // ground rail
    Line{{520, 170}, {520, 120}},  // ground rail up to the supply's lower lead
    Line{{300, 150}, {300, 115}},  // RE up to the emitter
    Line{{300, 105}, {300, 50}},   // collector up, over RC, to the top rail
    Line{{155, 110}, {270, 110}},  // base node to the base lead
    Label{8, 22, "R1:", &CV::R1},
    Label{8, 40, "RC:", &CV::RC},
    Label{20, 22, "R2:", &CV::R2},
    Label{20, 40, "RE:", &CV::RE},
    Label{12, 28, "HFE:", &CV::HFE},
    Label{14, 69, "VCC:", &CV::VCC},
});

// The line number a fatal stop names while this screen draws.
constexpr int kStopLine = 110;

}  // namespace

void DcCircuitScreen(Application& app) {
  app.terminal.stopLine = kStopLine;
  drawSteps(app, kDcCircuit);
}

}  // namespace sarvelina
