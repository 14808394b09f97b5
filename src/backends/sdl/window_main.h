// The window program on SDL2.
#pragma once

#include "platform/files.h"
#include "platform/platform.h"

namespace sarvelina {

// Opens the window, runs the program in it with its circuit files on
// `files`, and returns the exit status.
int windowMain(ProgramMain program, FileSystem& files);

}  // namespace sarvelina
