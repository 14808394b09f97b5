// F12's picture: the page as it is shown, 640 x 480 (the 4:3 shape, each page
// row repeated as the window repeats it), indexed colour with the palette
// applied, saved in the current folder under the date and time.
#pragma once

#include <ctime>
#include <exception>
#include <string>

namespace sarvelina {

class Canvas;

// "sarvelina-2026-12-23-171502.png" for that local time.
std::string pictureFileName(const std::tm& localTime);

// Writes the picture to the path, which must be free (no picture replaces
// anything, nor follows a link); throws std::runtime_error (a WriteError
// where the file could not be written).
void writePicture(const Canvas& page, const std::string& path);

// Saves the picture in the folder under the name for the time, adding "-2",
// "-3", ... before ".png" rather than touch anything that has the name (a
// picture taken in the same second, or whatever else). Returns the path
// written; throws std::runtime_error (a WriteError where the file could not
// be written).
std::string savePicture(const Canvas& page, const std::string& folder, std::time_t now);

// The window's title while it tells that a picture could not be saved:
// "Sarvelina — no se pudo guardar la imagen: " and the reason.
std::string pictureFailureTitle(const std::exception& error);

}  // namespace sarvelina
