// The key loop and its command table.
#pragma once

namespace sarvelina {

struct Application;

// Polls and dispatches the ten command keys until key 9 ends the program.
[[noreturn]] void runKeyLoop(Application& app);

}  // namespace sarvelina
