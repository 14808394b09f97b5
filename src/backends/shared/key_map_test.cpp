/*
 * Checks commandForKeyPress without a window, by building key presses by hand and comparing the
 * kind and the code bytes of the command that comes back. Small helpers make a plain press and add
 * modifiers to it, and two others spell the expected bytes. One table covers single keys and
 * combinations, while separate tests go through the Alt letters and the keypad, where the expected
 * codes follow a pattern. The tests share no state and can run in any order.
 */
#include "backends/shared/key_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sarvelina {
namespace {

using Kind = KeyCommand::Kind;

// The braces build a string of exactly two characters, zero included; made from a C string it
// would end at the zero and come out empty.
std::string ext(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
std::string chr(int code) { return std::string(1, static_cast<char>(code)); }

// The modifiers, Num Lock and repeat stay false, as KeyPress sets them, until one of the wrappers
// below turns them on.
KeyPress pressOf(PhysicalKey key, char character = 0) {
  KeyPress press;
  press.key = key;
  press.character = character;
  return press;
}
// Each wrapper changes its own copy and returns it through the comma operator, so calls nest in
// any order and the press passed in stays as it was.
KeyPress withCtrl(KeyPress p) { return p.ctrl = true, p; }
KeyPress withAlt(KeyPress p) { return p.alt = true, p; }
KeyPress withShift(KeyPress p) { return p.shift = true, p; }
KeyPress withNumLock(KeyPress p) { return p.numLock = true, p; }
KeyPress repeated(KeyPress p) { return p.repeat = true, p; }

// One expectation; the name appears in the failure message, and the code is empty for any kind
// other than Key.
struct Case {
  const char* name;
  KeyPress press;
  Kind kind;
  std::string code;
};

// Rows sit on both sides of each special case in the mapping. F5 and F10 follow from 59 plus their
// distance from F1 (63 and 68), but F11 breaks the run with 133. Ctrl+Up falls back to the plain
// 72 because its table entry for Ctrl is 0. Ctrl+Shift+Z still gives 26, as Shift plays no part in
// control codes. Repeats are dropped for window actions and Pause, but kept for Enter.
TEST(KeyMap, GivesTheProgramsCodes) {
  const Case cases[] = {
      {"Enter", pressOf(PhysicalKey::Enter), Kind::Key, chr(13)},
      {"keypad Enter", pressOf(PhysicalKey::KeypadEnter), Kind::Key, chr(13)},
      {"Esc", pressOf(PhysicalKey::Escape), Kind::Key, chr(27)},
      {"Backspace", pressOf(PhysicalKey::Backspace), Kind::Key, chr(8)},
      {"Tab", pressOf(PhysicalKey::Tab), Kind::Key, chr(9)},
      {"Shift+Tab", withShift(pressOf(PhysicalKey::Tab)), Kind::Key, ext(15)},
      {"F1", pressOf(PhysicalKey::F1), Kind::Key, ext(59)},
      {"F5", pressOf(PhysicalKey::F5), Kind::Key, ext(63)},
      {"F10", pressOf(PhysicalKey::F10), Kind::Key, ext(68)},
      {"F11", pressOf(PhysicalKey::F11), Kind::Key, ext(133)},
      {"Home", pressOf(PhysicalKey::Home), Kind::Key, ext(71)},
      {"Up", pressOf(PhysicalKey::Up), Kind::Key, ext(72)},
      {"PgUp", pressOf(PhysicalKey::PageUp), Kind::Key, ext(73)},
      {"Left", pressOf(PhysicalKey::Left), Kind::Key, ext(75)},
      {"Right", pressOf(PhysicalKey::Right), Kind::Key, ext(77)},
      {"End", pressOf(PhysicalKey::End), Kind::Key, ext(79)},
      {"Down", pressOf(PhysicalKey::Down), Kind::Key, ext(80)},
      {"PgDn", pressOf(PhysicalKey::PageDown), Kind::Key, ext(81)},
      {"Ins", pressOf(PhysicalKey::Insert), Kind::Key, ext(82)},
      {"Del", pressOf(PhysicalKey::Delete), Kind::Key, ext(83)},
      {"Shift+Left", withShift(pressOf(PhysicalKey::Left)), Kind::Key, ext(75)},
      {"Ctrl+Left", withCtrl(pressOf(PhysicalKey::Left)), Kind::Key, ext(115)},
      {"Ctrl+Right", withCtrl(pressOf(PhysicalKey::Right)), Kind::Key, ext(116)},
      {"Ctrl+End", withCtrl(pressOf(PhysicalKey::End)), Kind::Key, ext(117)},
      {"Ctrl+PgDn", withCtrl(pressOf(PhysicalKey::PageDown)), Kind::Key, ext(118)},
      {"Ctrl+Home", withCtrl(pressOf(PhysicalKey::Home)), Kind::Key, ext(119)},
      {"Ctrl+PgUp", withCtrl(pressOf(PhysicalKey::PageUp)), Kind::Key, ext(132)},
      {"Ctrl+Up has no code of its own", withCtrl(pressOf(PhysicalKey::Up)), Kind::Key, ext(72)},
      {"Ctrl+A", withCtrl(pressOf(PhysicalKey::Other, 'a')), Kind::Key, chr(1)},
      {"Ctrl+C", withCtrl(pressOf(PhysicalKey::Other, 'c')), Kind::Key, chr(3)},
      {"Ctrl+Shift+Z", withShift(withCtrl(pressOf(PhysicalKey::Other, 'z'))), Kind::Key, chr(26)},
      {"Ctrl+\\", withCtrl(pressOf(PhysicalKey::Other, '\\')), Kind::Key, chr(28)},
      {"Ctrl+]", withCtrl(pressOf(PhysicalKey::Other, ']')), Kind::Key, chr(29)},
      {"Alt+1", withAlt(pressOf(PhysicalKey::Other, '1')), Kind::Key, ext(120)},
      {"Alt+0", withAlt(pressOf(PhysicalKey::Other, '0')), Kind::Key, ext(129)},
      {"Pause", pressOf(PhysicalKey::Pause), Kind::Break, ""},
      {"Ctrl+Break", withCtrl(pressOf(PhysicalKey::Pause)), Kind::Break, ""},
      {"held Pause breaks once", repeated(pressOf(PhysicalKey::Pause)), Kind::None, ""},
      {"F12", pressOf(PhysicalKey::F12), Kind::SavePicture, ""},
      {"held F12 saves once", repeated(pressOf(PhysicalKey::F12)), Kind::None, ""},
      {"Alt+Enter", withAlt(pressOf(PhysicalKey::Enter)), Kind::ToggleFullScreen, ""},
      {"Ctrl+Insert", withCtrl(pressOf(PhysicalKey::Insert)), Kind::CopyText, ""},
      {"held Ctrl+Insert copies once", repeated(withCtrl(pressOf(PhysicalKey::Insert))), Kind::None, ""},
      {"held Alt+Enter toggles once", repeated(withAlt(pressOf(PhysicalKey::Enter))), Kind::None, ""},
      {"held Enter repeats", repeated(pressOf(PhysicalKey::Enter)), Kind::Key, chr(13)},
      // Characters come as text, never from the press.
      {"a", pressOf(PhysicalKey::Other, 'a'), Kind::None, ""},
      {"Shift+a", withShift(pressOf(PhysicalKey::Other, 'a')), Kind::None, ""},
      {"Ctrl+1 types its character", withCtrl(pressOf(PhysicalKey::Other, '1')), Kind::None, ""},
      {"Ctrl+Alt is AltGr", withAlt(withCtrl(pressOf(PhysicalKey::Other, 'q'))), Kind::None, ""},
      {"a key with no character", pressOf(PhysicalKey::Other), Kind::None, ""},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every wrong
  // row.
  for (const Case& c : cases) {
    const KeyCommand command = commandForKeyPress(c.press);
    EXPECT_EQ(command.kind, c.kind) << c.name;
    EXPECT_EQ(command.code, c.code) << c.name;
  }
}

// The expected codes come from the keys' places instead of a copy of the a-to-z table, so a slip
// in that table shows up here. Alt+E is the third key of the first row: 16 + 2 = 18.
TEST(KeyMap, AltLettersGiveTheScanCodesOfTheirKeys) {
  // The letters row by row as the keys stand, with the scan code of each row's first key.
  const std::pair<const char*, int> rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  // A set counts a letter once however often it is listed, so reaching 26 proves that the rows
  // leave none out.
  std::set<char> seen;
  for (const auto& [letters, first] : rows) {
    for (int i = 0; letters[i] != '\0'; ++i) {
      const KeyCommand command = commandForKeyPress(withAlt(pressOf(PhysicalKey::Other, letters[i])));
      EXPECT_EQ(command.kind, Kind::Key) << letters[i];
      EXPECT_EQ(command.code, ext(first + i)) << letters[i];
      seen.insert(letters[i]);
    }
  }
  EXPECT_EQ(seen.size(), 26u);
}

// A keypad key moves when Num Lock and Shift are both off or both on; when just one is on, the
// press gives no command and the digit is left to arrive as text.
TEST(KeyMap, KeypadMovesWithNumLockOffAndTypesDigitsWithItOn) {
  const std::pair<PhysicalKey, int> pad[] = {
      {PhysicalKey::Keypad7, 71},      {PhysicalKey::Keypad8, 72}, {PhysicalKey::Keypad9, 73},
      {PhysicalKey::Keypad4, 75},      {PhysicalKey::Keypad6, 77}, {PhysicalKey::Keypad1, 79},
      {PhysicalKey::Keypad2, 80},      {PhysicalKey::Keypad3, 81}, {PhysicalKey::Keypad0, 82},
      {PhysicalKey::KeypadPeriod, 83},
  };
  for (const auto& [key, scanCode] : pad) {
    EXPECT_EQ(commandForKeyPress(pressOf(key)).code, ext(scanCode));
    EXPECT_EQ(commandForKeyPress(withNumLock(pressOf(key))).kind, Kind::None);
    // Shift turns the pad back to movement while Num Lock is on.
    EXPECT_EQ(commandForKeyPress(withShift(withNumLock(pressOf(key)))).code, ext(scanCode));
  }
  // The keypad key is turned into its movement key before Ctrl is looked at, so Ctrl+Keypad4 gives
  // the 115 of Ctrl+Left, not the plain 75.
  EXPECT_EQ(commandForKeyPress(withCtrl(pressOf(PhysicalKey::Keypad4))).code, ext(115));
  // Keypad5 has no movement paired with it, so it gives nothing even with Num Lock off.
  EXPECT_EQ(commandForKeyPress(pressOf(PhysicalKey::Keypad5)).kind, Kind::None);
}

}  // namespace
}  // namespace sarvelina
