// The page's text as a reader takes it away: the 25 rows of the text grid
// in UTF-8, each without its trailing blanks and ended by a line feed. The
// runner's {text} files, the window's copy key and the browser's live
// region all read the page this way.
#pragma once

#include <string>

#include "device/canvas.h"

namespace sarvelina {

std::string pageTextUtf8(const Canvas& page);

}  // namespace sarvelina
