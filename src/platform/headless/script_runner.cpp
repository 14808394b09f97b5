// STUB
#include "platform/headless/script_runner.h"

#include <stdexcept>

namespace sarvelina {

// Ignores both arguments: the result has status 0 and empty output.
ScriptResult runScript(std::string_view, const std::string&) { return {}; }
int scriptMain(int, char**) { return 2; }

}  // namespace sarvelina
