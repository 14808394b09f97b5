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

// The line editor shows its cursor mark, a block or a lower half block put
// over the cell by exclusive-or, at the text cursor while it waits: a cell
// whose lower half is lit where its character has no ink. A character as
// written leaves every pixel outside its ink dark.
PageInput pageInputOf(const Canvas& page);

// The name the page's canvas carries in data-input.
const char* pageInputName(PageInput input);

}  // namespace sarvelina
