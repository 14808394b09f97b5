// The three schematic screens.
#pragma once

namespace sarvelina {

struct Application;

void CompleteCircuitScreen(Application& app);
void DcCircuitScreen(Application& app);
void AcCircuitScreen(Application& app);

}  // namespace sarvelina
