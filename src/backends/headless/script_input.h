// Reading a script's bytes for the runner, from a file or standard input.
#pragma once

#include <string>

namespace sarvelina {

// The whole text of the script at path, or of standard input for "-";
// throws std::invalid_argument naming the source and the system's reason
// when it cannot be opened or read. standardInputClosed: standard input was
// not open when the runner started, which is a script that cannot be read,
// not an empty one.
std::string readScriptText(const std::string& path, bool standardInputClosed);

}  // namespace sarvelina
