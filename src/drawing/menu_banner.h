// The menu banner at the top of the schematic screens: the title, then the
// command keys the key loop answers to.
#pragma once

#include <string_view>

namespace sarvelina {

class Canvas;

// Title in the current colours, then the three menu lines in 12, 2 and 11.
void showMenuBanner(Canvas& canvas, std::string_view title);

}  // namespace sarvelina
