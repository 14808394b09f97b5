#include "backends/shared/key_map.h"

#include <array>
#include <optional>
#include <string_view>

namespace sarvelina {

namespace {

KeyCommand key(char code) { return {KeyCommand::Kind::Key, std::string(1, code)}; }
KeyCommand extended(int scanCode) { return {KeyCommand::Kind::Key, std::string{'\0', static_cast<char>(scanCode)}}; }

// The keyboard scan codes of the letters, a to z, as the keys stand on the
// keyboard the codes were numbered for.
constexpr std::array<int, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
};

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

// The editing and movement keys: the scan code alone and with Ctrl (0 where
// Ctrl adds nothing and the plain code is given).
struct MovementKey {
  PhysicalKey key;
  int plain;
  int withCtrl;
};
constexpr std::array<MovementKey, 10> kMovementKeys = {{
    {PhysicalKey::Home, 71, 119},
    {PhysicalKey::Up, 72, 0},
    {PhysicalKey::PageUp, 73, 132},
    {PhysicalKey::Left, 75, 115},
    {PhysicalKey::Right, 77, 116},
    {PhysicalKey::End, 79, 117},
    {PhysicalKey::Down, 80, 0},
    {PhysicalKey::PageDown, 81, 118},
    {PhysicalKey::Insert, 82, 0},
    {PhysicalKey::Delete, 83, 0},
}};

// With Num Lock off (or Shift inverting it) the keypad is a second set of
// movement keys; otherwise it types digits, which come as text.
constexpr std::array<std::pair<PhysicalKey, PhysicalKey>, 10> kKeypadMovement = {{
    {PhysicalKey::Keypad7, PhysicalKey::Home},
    {PhysicalKey::Keypad8, PhysicalKey::Up},
    {PhysicalKey::Keypad9, PhysicalKey::PageUp},
    {PhysicalKey::Keypad4, PhysicalKey::Left},
    {PhysicalKey::Keypad6, PhysicalKey::Right},
    {PhysicalKey::Keypad1, PhysicalKey::End},
    {PhysicalKey::Keypad2, PhysicalKey::Down},
    {PhysicalKey::Keypad3, PhysicalKey::PageDown},
    {PhysicalKey::Keypad0, PhysicalKey::Insert},
    {PhysicalKey::KeypadPeriod, PhysicalKey::Delete},
}};

std::optional<KeyCommand> movementCommand(PhysicalKey physical, bool ctrl) {
  for (const MovementKey& m : kMovementKeys) {
    if (m.key == physical) return extended(ctrl && m.withCtrl != 0 ? m.withCtrl : m.plain);
  }
  return std::nullopt;
}

std::optional<KeyCommand> functionKeyCommand(PhysicalKey physical) {
  const int index = static_cast<int>(physical) - static_cast<int>(PhysicalKey::F1);
  if (index < 0 || index > 11) return std::nullopt;
  if (physical == PhysicalKey::F12) return KeyCommand{KeyCommand::Kind::SavePicture, {}};
  if (physical == PhysicalKey::F11) return extended(133);
  return extended(59 + index);
}

std::optional<KeyCommand> altCommand(char c) {
  if (isLetter(c)) return extended(kLetterScanCodes[static_cast<std::size_t>(c - 'a')]);
  if (c >= '1' && c <= '9') return extended(120 + (c - '1'));
  if (c == '0') return extended(129);
  if (c == '-') return extended(130);
  if (c == '=') return extended(131);
  return std::nullopt;
}

std::optional<KeyCommand> ctrlCommand(char c) {
  if (isLetter(c)) return key(static_cast<char>(c - 'a' + 1));
  if (c == '\\') return key(28);
  if (c == ']') return key(29);
  return std::nullopt;
}

}  // namespace

KeyCommand commandForKeyPress(const KeyPress& press) {
  PhysicalKey physical = press.key;
  // Ctrl together with Alt is how some systems spell AltGr: the press types
  // a character, so neither modifier means anything here.
  const bool ctrl = press.ctrl && !press.alt;
  const bool alt = press.alt && !press.ctrl;

  for (const auto& [pad, movement] : kKeypadMovement) {
    if (pad == physical) {
      if (press.numLock != press.shift) return {};  // a digit or the point, as text
      physical = movement;
      break;
    }
  }

  switch (physical) {
    case PhysicalKey::Pause:
      // Pause and Ctrl+Break share the key; either stops the program.
      if (press.repeat) return {};
      return {KeyCommand::Kind::Break, {}};
    case PhysicalKey::Enter:
    case PhysicalKey::KeypadEnter:
      if (alt) return press.repeat ? KeyCommand{} : KeyCommand{KeyCommand::Kind::ToggleFullScreen, {}};
      return key(13);
    case PhysicalKey::Escape:
      return key(27);
    case PhysicalKey::Backspace:
      return key(8);
    case PhysicalKey::Tab:
      return press.shift ? extended(15) : key(9);
    default:
      break;
  }
  if (auto function = functionKeyCommand(physical)) {
    if (function->kind == KeyCommand::Kind::SavePicture && press.repeat) return {};
    return *function;
  }
  // Ctrl+Insert, the usual copy key, copies the page's text; Insert alone
  // still reaches the program.
  if (physical == PhysicalKey::Insert && ctrl) {
    return press.repeat ? KeyCommand{} : KeyCommand{KeyCommand::Kind::CopyText, {}};
  }
  if (auto movement = movementCommand(physical, ctrl)) return *movement;
  if (physical != PhysicalKey::Other) return {};

  if (ctrl) {
    if (auto command = ctrlCommand(press.character)) return *command;
  }
  if (alt) {
    if (auto command = altCommand(press.character)) return *command;
  }
  return {};
}

}  // namespace sarvelina
