// Typing new values, and saving and loading circuit files.
#pragma once

namespace sarvelina {

struct Application;

// Each leaves the page as it stands; the caller shows the complete circuit next.
void ValueEntryForm(Application& app);
void FileMenu(Application& app);

}  // namespace sarvelina
