// How a key pressed in the window becomes what the program reads. The table
// knows nothing of SDL: the window describes each press in these terms, so
// the mapping can be checked without a display.
#pragma once

#include <string>

namespace sarvelina {

// The keys that matter by their position or function rather than by the
// character they type.
// clang-format off
enum class PhysicalKey {
  Other,  // any key that types a character (or nothing the program reads)
  Enter,
  Escape,
  Backspace,
  Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, End, PageUp, PageDown, Up, Down, Left, Right, Insert, Delete,
  Pause,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod,
  KeypadEnter,
};
// clang-format on

struct KeyPress {
  PhysicalKey key = PhysicalKey::Other;
  // The character the keyboard layout puts on the key, unshifted ('a', '1',
  // '\\', ']'); for a letter key whose character is not ASCII, the letter at
  // that position on the keyboard the scan codes were numbered for; else 0.
  char character = 0;
  bool shift = false;
  bool ctrl = false;
  // The left Alt only: the right one is AltGr on many layouts and types characters.
  bool alt = false;
  bool numLock = false;
  bool repeat = false;  // held down and repeating
};

// What one press asks of the window.
struct KeyCommand {
  enum class Kind {
    None,              // nothing here; a character it types arrives as text
    Key,               // a key for the program: code holds it
    Break,             // Ctrl+Break
    ToggleFullScreen,  // Alt+Enter
    SavePicture,       // F12
    CopyText,          // Ctrl+Insert: the page's text to the clipboard
  };
  Kind kind = Kind::None;
  // One character code, or "\0" and the scan code.
  std::string code;
};

// Any press that gives a command also types no text: the window drops the
// text event of the same press (Alt+A must not also type "a").
KeyCommand commandForKeyPress(const KeyPress& press);

}  // namespace sarvelina
