// Typing new values, and saving and loading circuit files.
#pragma once

namespace sarvelina {

struct Application;

void ValueEntryForm(Application& app);
void FileMenu(Application& app);

}  // namespace sarvelina
