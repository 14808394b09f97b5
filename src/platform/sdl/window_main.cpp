// STUB
#include "platform/sdl/window_main.h"

namespace sarvelina {

int windowMain() { return 0; }

}  // namespace sarvelina
