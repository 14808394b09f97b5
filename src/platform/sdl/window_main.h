// The window program on SDL2.
#pragma once

namespace sarvelina {

// Opens the window, runs the program in it, and returns the exit status.
int windowMain();

}  // namespace sarvelina
