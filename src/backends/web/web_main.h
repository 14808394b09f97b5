// The browser program.
#pragma once

#include "platform/files.h"
#include "platform/platform.h"

namespace sarvelina {

// Mounts the stored circuit files, then runs the program on the page again
// and again, each run after the page's restart control; the circuit files
// are on `folder`, written back to the browser's storage at every save.
// Never returns.
int webMain(ProgramMain program, FileSystem& folder);

}  // namespace sarvelina
