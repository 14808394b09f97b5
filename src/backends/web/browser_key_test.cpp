/*
 * Checks keydown events through two steps at once: describeBrowserKey turns code, key and
 * modifiers into a KeyPress, and commandForKeyPress turns that into a command. A press that should
 * type gives Kind::None here, and its text comes from typedText, which has its own test. No
 * browser is needed, since events are given as plain strings and flags.
 */
#include "backends/web/browser_key.h"

#include <gtest/gtest.h>

#include <string>

namespace sarvelina {
namespace {

// One keydown and the command it must give. The code is the key's position and the key is what it
// types or names, so the two may differ, as with KeyQ typing a.
struct Case {
  const char* what;
  const char* code;
  const char* key;
  BrowserModifiers modifiers;
  KeyCommand::Kind kind;
  std::string program;  // the key's code for the program, when kind is Key
};

// Builds the two-character code of an extended key, a zero and then the scan code. It has to be a
// std::string made from a list, since one made from a C string would end at the zero.
std::string ext(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

constexpr BrowserModifiers kNone{};
// Flags not named keep their default of false. Designated initialisers must follow the order of
// the struct's fields, so shift comes before ctrl.
constexpr BrowserModifiers kShift{.shift = true};
constexpr BrowserModifiers kCtrl{.ctrl = true};
constexpr BrowserModifiers kAlt{.alt = true};

TEST(BrowserKey, PressesBecomeTheWindowsCommands) {
  // Where code and key disagree, a Latin letter in key wins: KeyQ with a gives Ctrl+A, code 1. The
  // Cyrillic letter is two bytes in UTF-8, so it fails the one-byte test and KeyC supplies the c,
  // code 3.
  const Case cases[] = {
      {"Enter", "Enter", "Enter", kNone, KeyCommand::Kind::Key, "\r"},
      {"keypad Enter", "NumpadEnter", "Enter", kNone, KeyCommand::Kind::Key, "\r"},
      {"Esc", "Escape", "Escape", kNone, KeyCommand::Kind::Key, "\x1b"},
      {"Backspace", "Backspace", "Backspace", kNone, KeyCommand::Kind::Key, "\b"},
      {"Tab", "Tab", "Tab", kNone, KeyCommand::Kind::Key, "\t"},
      {"Shift+Tab", "Tab", "Tab", kShift, KeyCommand::Kind::Key, ext(15)},
      {"F1", "F1", "F1", kNone, KeyCommand::Kind::Key, ext(59)},
      {"F5 is the program's, not a reload", "F5", "F5", kNone, KeyCommand::Kind::Key, ext(63)},
      {"Left", "ArrowLeft", "ArrowLeft", kNone, KeyCommand::Kind::Key, ext(75)},
      {"Ctrl+Right", "ArrowRight", "ArrowRight", kCtrl, KeyCommand::Kind::Key, ext(116)},
      {"Del", "Delete", "Delete", kNone, KeyCommand::Kind::Key, ext(83)},
      {"keypad 7 without Num Lock is Home", "Numpad7", "Home", kNone, KeyCommand::Kind::Key, ext(71)},
      {"keypad 7 with Num Lock types", "Numpad7", "7", {.numLock = true}, KeyCommand::Kind::None, ""},
      {"Ctrl+F is the program's, not a search", "KeyF", "f", kCtrl, KeyCommand::Kind::Key, "\x06"},
      {"Ctrl+Shift+C", "KeyC", "C", {.shift = true, .ctrl = true}, KeyCommand::Kind::Key, "\x03"},
      {"Ctrl+C where the layout's letters are not Latin", "KeyC", "с", kCtrl, KeyCommand::Kind::Key, "\x03"},
      {"Ctrl on a layout that moves the letters", "KeyQ", "a", kCtrl, KeyCommand::Kind::Key, "\x01"},
      {"Alt+X", "KeyX", "x", kAlt, KeyCommand::Kind::Key, ext(45)},
      {"Alt+1", "Digit1", "1", kAlt, KeyCommand::Kind::Key, ext(120)},
      {"Ctrl+Pause is the break", "Pause", "Cancel", kCtrl, KeyCommand::Kind::Break, ""},
      {"a break with no position", "", "Pause", kNone, KeyCommand::Kind::Break, ""},
      {"Alt+Enter", "Enter", "Enter", kAlt, KeyCommand::Kind::ToggleFullScreen, ""},
      {"F12", "F12", "F12", kNone, KeyCommand::Kind::SavePicture, ""},
      {"a held F12 takes one picture", "F12", "F12", {.repeat = true}, KeyCommand::Kind::None, ""},
      {"AltGr reported as Ctrl+Alt types", "Digit2", "@", {.ctrl = true, .alt = true}, KeyCommand::Kind::None, ""},
      {"AltGr on its own types", "KeyQ", "@", {.altGraph = true}, KeyCommand::Kind::None, ""},
      {"AltGr with the Ctrl that some systems add",
       "KeyE",
       "€",
       {.ctrl = true, .altGraph = true},
       KeyCommand::Kind::None,
       ""},
      {"a letter types", "KeyA", "a", kNone, KeyCommand::Kind::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyCommand command = commandForKeyPress(describeBrowserKey(c.code, c.key, c.modifiers));
    EXPECT_EQ(command.kind, c.kind);
    // The code is compared for Kind::Key alone; the empty strings in the other rows are fillers.
    if (c.kind == KeyCommand::Kind::Key) {
      EXPECT_EQ(command.code, c.program);
    }
  }
}

// The lead byte tells how long the character should be, and the whole key must have that length.
// The euro sign leads with E2, so 3 bytes match; Enter leads with an ASCII letter, so 1 is
// expected against 5 and nothing is typed.
TEST(BrowserKey, TypedTextIsOneCharacterOrNothing) {
  EXPECT_EQ(typedText("a"), "a");
  EXPECT_EQ(typedText("ó"), "ó");  // as a dead key and then o give it
  EXPECT_EQ(typedText("€"), "€");
  EXPECT_EQ(typedText("😀"), "😀");
  EXPECT_EQ(typedText("Enter"), "");
  EXPECT_EQ(typedText("Dead"), "");
  EXPECT_EQ(typedText(""), "");
  EXPECT_EQ(typedText("\x80"), "");  // a stray continuation byte
}

}  // namespace
}  // namespace sarvelina
