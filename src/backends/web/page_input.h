// What the program waits for, as the page shows it: a single key (a menu, a
// question) or a typed line. The page's keypad puts the keys that make
// sense there first. Free of the browser, so it is checked natively.
#pragma once

namespace sarvelina {

class Canvas;

enum class PageInput : int {
  Key = 0,   // a key at a menu or a prompt
  Line = 1,  // a line being typed
};

// The line editor shows its cursor mark at the text cursor while it waits: a
// block, or a lower half block, put over the cell by exclusive-or in the
// foreground colour. A cell is taken to show it when the ground of its lower
// half is a ground the page has there (0 under written characters, or what
// the blank cell beside shows) changed by the foreground. The keypad's order
// is all that depends on it.
PageInput pageInputOf(const Canvas& page);

// The name the page's canvas carries in data-input.
const char* pageInputName(PageInput input);

}  // namespace sarvelina
