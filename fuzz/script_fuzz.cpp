// The runner's script parser on arbitrary bytes. A script either parses or
// is refused with a ScriptError that says where; nothing else may come out
// of it. A script that parses holds only what the runner can act on (keys
// of one character or "\0" and a scan code, snapshot names that are safe
// file names), and written out again in the script language it parses to
// the very same items.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/script.h"
#include "backends/shared/cp437.h"
#include "fuzz_check.h"

namespace sarvelina {
namespace {

using fuzz::fail;

// The script text of an extended key: the first name that gives its code.
std::string extendedKeyName(const std::string& code) {
  static const char* const kNames[] = {"Home", "Up",        "PgUp",       "Left",     "Right",    "End",
                                       "Down", "PgDn",      "Ins",        "Del",      "F11",      "F12",
                                       "F10",  "Ctrl+Left", "Ctrl+Right", "Ctrl+End", "Ctrl+Home"};
  for (const char* name : kNames)
    if (namedKeyCode(name) == code) return name;
  for (char n = '1'; n <= '9'; ++n) {
    const std::string name = std::string("F") + n;
    if (namedKeyCode(name) == code) return name;
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("Alt+") + letter;
    if (namedKeyCode(name) == code) return name;
  }
  fail("an extended key with no name: scan code " + std::to_string(static_cast<unsigned char>(code[1])));
}

// One parsed item written back as script text.
std::string scriptText(const ScriptItem& item) {
  switch (item.kind) {
    case ScriptItem::Kind::Break:
      return "{Ctrl+Break}";
    case ScriptItem::Kind::Snapshot:
      return "{snap " + item.text + "}";
    case ScriptItem::Kind::Text:
      return "{text " + item.text + "}";
    case ScriptItem::Kind::Key:
      break;
  }
  if (item.text.size() == 2) return "{" + extendedKeyName(item.text) + "}";
  const auto code = static_cast<unsigned char>(item.text[0]);
  if (code == '{') return "{LBrace}";
  if (code == '\r') return "{Enter}";
  if (code == '\n') return "{Ctrl+J}";  // a line feed in the text is a line end, not a key
  std::string text;
  appendUtf8(text, unicodeFromCp437(code));
  return text;
}

void checkItem(const ScriptItem& item) {
  switch (item.kind) {
    case ScriptItem::Kind::Key: {
      const bool character = item.text.size() == 1 && item.text[0] != '\0';
      const bool extended = item.text.size() == 2 && item.text[0] == '\0';
      if (!character && !extended)
        fail("a key the keyboard cannot give, " + std::to_string(item.text.size()) + " bytes");
      break;
    }
    case ScriptItem::Kind::Snapshot:
    case ScriptItem::Kind::Text:
      if (!isSnapshotName(item.text)) fail("an unsafe snapshot name \"" + item.text + "\"");
      break;
    case ScriptItem::Kind::Break:
      if (!item.text.empty()) fail("a break that carries text");
      break;
  }
}

}  // namespace
}  // namespace sarvelina

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sarvelina;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptItem> script;
  try {
    script = parseScript(text);
  } catch (const ScriptError& error) {
    if (!std::string_view(error.what()).starts_with("script line "))
      fuzz::fail(std::string("a refusal that says not where: ") + error.what());
    return 0;
  }
  if (script.size() > size) fuzz::fail("more items than bytes");
  std::string written;
  for (const ScriptItem& item : script) {
    checkItem(item);
    written += scriptText(item);
  }
  std::vector<ScriptItem> again;
  try {
    again = parseScript(written);
  } catch (const ScriptError& error) {
    fuzz::fail(std::string("a parsed script written back is refused: ") + error.what());
  }
  if (again != script) fuzz::fail("a parsed script written back parses otherwise");
  return 0;
}
