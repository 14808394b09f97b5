/*
 * Puts the circuit values and graph scales back to their defaults, copies the values into the
 * parameter slots, then uses the page as a drawing board for the component images. Each capture
 * function draws its symbol and copies the enclosing rectangle into an image. The page must
 * already be filled with value 1, which becomes the images' background. The symbols lie in
 * separate areas, so nothing is erased between captures.
 */
#include "application/startup.h"

#include "application/application.h"
#include "circuit/circuit_model.h"

namespace sarvelina {

namespace {

struct Stroke {
  Point from, to;
};

// The symbols are drawn once in the top-left corner of a page painted with
// value 1, in colour 15, and captured from there.
void drawStrokes(Canvas& canvas, std::initializer_list<Stroke> strokes) {
  for (const Stroke& s : strokes) canvas.drawLine(s.from, s.to, 15);
}

// Both corners of the captured rectangle are included: columns 5 to 50 and rows 20 to 40 give 46
// by 21 pixels. The radius of 20 counts columns; vertically the circle reaches only 8 rows from
// its centre, so it fits.
void captureTransistor(Canvas& canvas, ComponentImage& image) {
  canvas.drawCircle({30, 30}, 20, 15);
  drawStrokes(canvas, {
                          {{25, 22}, {25, 38}},  // base bar
                          {{28, 30}, {42, 25}},  // collector lead
                          {{28, 30}, {42, 35}},  // emitter lead
                          {{39, 32}, {42, 35}},  // arrowhead
                          {{35, 35}, {39, 35}},  // arrowhead
                          {{10, 30}, {30, 30}},  // base lead, crossing the bar
                      });
  canvas.captureImage({5, 20}, {50, 40}, image);
}

void captureResistor(Canvas& canvas, ComponentImage& image) {
  canvas.drawLine({50, 50}, {50, 55}, 15);
  canvas.fillBox({45, 55}, {55, 65}, 15);
  canvas.drawLine({50, 65}, {50, 70}, 15);
  canvas.captureImage({45, 50}, {55, 70}, image);
}

void captureCapacitor(Canvas& canvas, ComponentImage& image) {
  drawStrokes(canvas, {
                          {{50, 80}, {60, 80}},
                          {{60, 75}, {60, 85}},
                          {{65, 75}, {65, 85}},
                          {{65, 80}, {75, 80}},
                      });
  canvas.captureImage({50, 75}, {75, 85}, image);
}

void captureSupply(Canvas& canvas, ComponentImage& image) {
  drawStrokes(canvas, {
                          {{100, 100}, {100, 110}},
                          {{80, 110}, {120, 110}},  // long plate
                          {{90, 114}, {110, 114}},  // short plate
                          {{100, 114}, {100, 125}},
                      });
  canvas.captureImage({80, 100}, {120, 125}, image);
}

}  // namespace

void startUp(Application& app) {
  applyDefaults(app.values, app.scales);
  // Has to follow applyDefaults, since the slots are filled from the values: R1 = 50000 goes to
  // slot 1.
  valuesToParameters(app.values, app.parameters);
  Canvas& canvas = app.terminal.canvas;
  canvas.setGraphicsMode();
  canvas.clearPage();
  canvas.setColours(1);
  canvas.floodFill({7, 7});
  captureTransistor(canvas, app.images.TransistorImage);
  captureResistor(canvas, app.images.ResistorImage);
  captureCapacitor(canvas, app.images.CapacitorImage);
  captureSupply(canvas, app.images.SupplyImage);
  // Positions depend on where the strokes lie inside each image. C1's leads are on its row 5 and
  // the transistor's base lead on its row 10, so 105 + 5 and 100 + 10 both give page row 110.
  app.placement = ImagePlacement{
      .Transistor = {265, 100},
      .R1 = {150, 50},
      .R2 = {150, 150},
      .RC = {295, 50},
      .RE = {295, 150},
      .RL = {370, 150},
      .C1 = {80, 105},
      .C2 = {350, 95},
      .Supply = {500, 100},
  };
}

}  // namespace sarvelina
