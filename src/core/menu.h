// The menu banner of the schematic screens, and the key loop.
#pragma once

#include <string_view>

namespace sarvelina {

struct Application;
class Canvas;

// Title in the current colours, then the three menu lines in 12, 2 and 11.
void showMenuBanner(Canvas& canvas, std::string_view title);

// Polls and dispatches the ten command keys until key 9 ends the program.
[[noreturn]] void runKeyLoop(Application& app);

}  // namespace sarvelina
