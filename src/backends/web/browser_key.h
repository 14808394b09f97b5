// A browser keydown event in the key table's terms. Free of the browser, so
// the description of presses can be checked natively.
#pragma once

#include <string_view>

#include "backends/shared/key_map.h"

namespace sarvelina {

// The modifier state of one keydown, as the event reports it.
struct BrowserModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // getModifierState("AltGraph")
  bool numLock = false;
  bool repeat = false;
};

// The press of a keydown with this code (the key's position: "KeyA",
// "ArrowLeft", "Numpad7") and key (what it types or names: "a", "ó",
// "Enter", "Dead").
KeyPress describeBrowserKey(std::string_view code, std::string_view key, const BrowserModifiers& modifiers);

// The text a keydown types: its key when that is one character, else empty.
std::string_view typedText(std::string_view key);

}  // namespace sarvelina
