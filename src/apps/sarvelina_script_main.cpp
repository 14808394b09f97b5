#include "platform/headless/script_runner.h"

int main(int argc, char** argv) { return sarvelina::scriptMain(argc, argv); }
