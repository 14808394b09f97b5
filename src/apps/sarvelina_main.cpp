#include "platform/sdl/window_main.h"

// The window program takes no command line.
int main() { return sarvelina::windowMain(); }
