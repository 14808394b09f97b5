#include "backends/web/browser_key.h"

namespace sarvelina {

namespace {

struct CodeName {
  std::string_view name;
  PhysicalKey key;
};
constexpr CodeName kCodes[] = {
    {"Enter", PhysicalKey::Enter},
    {"NumpadEnter", PhysicalKey::KeypadEnter},
    {"Escape", PhysicalKey::Escape},
    {"Backspace", PhysicalKey::Backspace},
    {"Tab", PhysicalKey::Tab},
    {"F1", PhysicalKey::F1},
    {"F2", PhysicalKey::F2},
    {"F3", PhysicalKey::F3},
    {"F4", PhysicalKey::F4},
    {"F5", PhysicalKey::F5},
    {"F6", PhysicalKey::F6},
    {"F7", PhysicalKey::F7},
    {"F8", PhysicalKey::F8},
    {"F9", PhysicalKey::F9},
    {"F10", PhysicalKey::F10},
    {"F11", PhysicalKey::F11},
    {"F12", PhysicalKey::F12},
    {"Home", PhysicalKey::Home},
    {"End", PhysicalKey::End},
    {"PageUp", PhysicalKey::PageUp},
    {"PageDown", PhysicalKey::PageDown},
    {"ArrowUp", PhysicalKey::Up},
    {"ArrowDown", PhysicalKey::Down},
    {"ArrowLeft", PhysicalKey::Left},
    {"ArrowRight", PhysicalKey::Right},
    {"Insert", PhysicalKey::Insert},
    {"Delete", PhysicalKey::Delete},
    {"Pause", PhysicalKey::Pause},
    // Ctrl+Pause is reported as the break key on some systems.
    {"Cancel", PhysicalKey::Pause},
    {"Numpad0", PhysicalKey::Keypad0},
    {"Numpad1", PhysicalKey::Keypad1},
    {"Numpad2", PhysicalKey::Keypad2},
    {"Numpad3", PhysicalKey::Keypad3},
    {"Numpad4", PhysicalKey::Keypad4},
    {"Numpad5", PhysicalKey::Keypad5},
    {"Numpad6", PhysicalKey::Keypad6},
    {"Numpad7", PhysicalKey::Keypad7},
    {"Numpad8", PhysicalKey::Keypad8},
    {"Numpad9", PhysicalKey::Keypad9},
    {"NumpadDecimal", PhysicalKey::KeypadPeriod},
    // Some systems name the keypad's period by what it types.
    {"NumpadComma", PhysicalKey::KeypadPeriod},
    {"Return", PhysicalKey::Enter},
    {"Esc", PhysicalKey::Escape},
};

PhysicalKey physicalKeyOf(std::string_view code) {
  for (const auto& [name, key] : kCodes) {
    if (name == code) return key;
  }
  return PhysicalKey::Other;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The key's own character, unshifted: the layout's letter where the key
// types one, else the letter or digit at the key's position (so Ctrl+C and
// Alt+1 work on any layout, and with Shift), else the ASCII it types.
char characterOf(std::string_view code, std::string_view key) {
  if (key.size() == 1 && isLetter(lower(key[0]))) return lower(key[0]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && isDigit(code[5])) return code[5];
  if (code.size() == 4 && code.substr(0, 3) == "Key" && isLetter(lower(code[3]))) return lower(code[3]);
  if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F) return key[0];
  return 0;
}

}  // namespace

KeyPress describeBrowserKey(std::string_view code, std::string_view key, const BrowserModifiers& modifiers) {
  KeyPress press;
  press.key = physicalKeyOf(code);
  // Without a position (a key sent by a tool, an on-screen keyboard) the key's name says which it is.
  if (press.key == PhysicalKey::Other && code.empty()) press.key = physicalKeyOf(key);
  press.character = characterOf(code, key);
  press.shift = modifiers.shift;
  // AltGr types characters: it is neither Ctrl nor Alt, whichever the system reports with it.
  press.ctrl = modifiers.ctrl && !modifiers.altGraph;
  press.alt = modifiers.alt && !modifiers.altGraph;
  press.numLock = modifiers.numLock;
  press.repeat = modifiers.repeat;
  return press;
}

std::string_view typedText(std::string_view key) {
  if (key.empty()) return {};
  // One character: one UTF-8 sequence, whatever its length.
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  return length == key.size() ? key : std::string_view{};
}

}  // namespace sarvelina
