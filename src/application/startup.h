// Start-up: defaults, the page, and the four component images captured once.
#pragma once

#include "device/canvas.h"

namespace sarvelina {

struct Application;

struct ComponentImages {
  ComponentImage TransistorImage{301};
  ComponentImage ResistorImage{101};
  ComponentImage CapacitorImage{101};
  ComponentImage SupplyImage{401};
};

// Top-left corners at which the schematic screens place the images.
struct ImagePlacement {
  Point Transistor{0, 0};
  Point R1{0, 0};
  Point R2{0, 0};
  Point RC{0, 0};
  Point RE{0, 0};
  Point RL{0, 0};
  Point C1{0, 0};
  Point C2{0, 0};
  Point Supply{0, 0};
};

// Steps 1 to 11 of start-up; the caller then shows CompleteCircuitScreen.
void startUp(Application& app);

}  // namespace sarvelina
