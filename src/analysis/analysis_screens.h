// The two screens built on the operating point.
#pragma once

namespace sarvelina {

struct Application;

void LoadLineScreen(Application& app);
void SolutionScreen(Application& app);

}  // namespace sarvelina
