// F12's picture: the page as it is shown, 640 x 480 (the 4:3 shape, each page
// row repeated as the window repeats it), indexed colour with the palette
// applied, saved in the current folder under the date and time.
#pragma once

#include <ctime>
#include <string>

namespace sarvelina {

class Canvas;

// "sarvelina-2026-12-23-171502.png" for that local time.
std::string pictureFileName(const std::tm& localTime);

// Writes the picture to the path (through a temporary file beside it, so no
// half-written picture is ever seen); throws std::runtime_error.
void writePicture(const Canvas& page, const std::string& path);

// Saves the picture in the folder under the name for the time, adding "-2",
// "-3", ... before ".png" rather than replace a picture taken in the same
// second. Returns the path written; throws std::runtime_error.
std::string savePicture(const Canvas& page, const std::string& folder, std::time_t now);

}  // namespace sarvelina
