// sarvelina-solve: the circuit's solution worked out as text, JSON or CSV.
#include "solve/solve_command.h"

int main(int argc, char** argv) { return sarvelina::solve::solveMain(argc, argv); }
