// The runner's output folder, checked before anything runs.
#pragma once

#include <string>

namespace sarvelina {

// Throws std::invalid_argument, with a message naming the path and the
// cause, unless path is an existing folder that accepts new files.
void checkOutputFolder(const std::string& path);

}  // namespace sarvelina
