#include "backends/headless/script.h"

#include <array>
#include <cstdio>

#include "backends/shared/cp437.h"

namespace sarvelina {

namespace {

std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

struct NamedKey {
  std::string_view name;
  int code;
  bool extended;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13, false},     {"Esc", 27, false},        {"Backspace", 8, false}, {"Tab", 9, false},
    {"Space", 32, false},     {"LBrace", '{', false},    {"Ctrl+\\", 28, false},  {"Ctrl+]", 29, false},
    {"F11", 133, true},       {"F12", 134, true},        {"Home", 71, true},      {"Up", 72, true},
    {"PgUp", 73, true},       {"Left", 75, true},        {"Right", 77, true},     {"End", 79, true},
    {"Down", 80, true},       {"PgDn", 81, true},        {"Ins", 82, true},       {"Del", 83, true},
    {"Ctrl+Left", 115, true}, {"Ctrl+Right", 116, true}, {"Ctrl+End", 117, true}, {"Ctrl+Home", 119, true},
};

// Keyboard scan codes of the letter keys, A to Z, as Alt gives them.
constexpr std::array<int, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};

constexpr std::string_view kBreakName = "Ctrl+Break";

// A single upper-case letter after the prefix, as in "Ctrl+Q": its index, or -1.
int letterAfter(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return -1;
  const char letter = name.back();
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

// Braced commands that carry a name after their word and one space. The
// names become file names in the output directory.
struct NamedCommand {
  std::string_view prefix;  // the word and its space, as in "snap "
  ScriptItem::Kind kind;
  std::string_view noun;       // what the name names, for a refusal
  std::string_view extension;  // what the file's name gets after it
};

constexpr NamedCommand kNamedCommands[] = {
    {"snap ", ScriptItem::Kind::Snapshot, "snapshot", ".png"},
    {"text ", ScriptItem::Kind::Text, "text", ".txt"},
};

// The longest file name the usual file systems take, in bytes.
constexpr std::size_t kLongestFileName = 255;

std::string unicodeName(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

}  // namespace

std::string namedKeyCode(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) {
      return key.extended ? extended(key.code) : std::string(1, static_cast<char>(key.code));
    }
  }
  if (const int letter = letterAfter(name, "Ctrl+"); letter >= 0) {
    return std::string(1, static_cast<char>(letter + 1));
  }
  if (const int letter = letterAfter(name, "Alt+"); letter >= 0) {
    return extended(kLetterScanCodes[static_cast<std::size_t>(letter)]);
  }
  if (name.size() >= 2 && name.size() <= 3 && name.front() == 'F') {
    const std::string_view digits = name.substr(1);
    if (digits == "10") return extended(68);
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') return extended(58 + (digits[0] - '0'));
  }
  return {};
}

bool isSnapshotName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

ScriptReader::ScriptReader(std::string_view utf8) : text_(utf8) {
  if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // an editor's byte order mark, not a key
}

std::optional<ScriptItem> ScriptReader::next() {
  while (pos_ < text_.size()) {
    const Place here = place_;
    const char32_t c = character();
    if (c == U'\r' || c == U'\n') {
      lineEnd(c);
      continue;
    }
    if (c == U'{') return braced(here);
    const auto code = cp437FromUnicode(c);
    if (!code) fail(here, "character " + unicodeName(c) + " has no key in code page 437");
    return ScriptItem{ScriptItem::Kind::Key, std::string(1, static_cast<char>(*code))};
  }
  return std::nullopt;
}

void ScriptReader::fail(Place at, const std::string& what) const {
  throw ScriptError("script line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " + what);
}

// Decodes one UTF-8 character and moves past it, refusing malformed bytes.
char32_t ScriptReader::character() {
  if (const auto byte = static_cast<unsigned char>(text_[pos_]); byte < 0x80) {  // most scripts are ASCII
    ++pos_;
    ++place_.column;
    return byte;
  }
  std::size_t at = pos_;
  const std::optional<char32_t> c = decodeUtf8(text_, at);
  if (!c) fail(place_, "the script is not valid UTF-8");
  pos_ = at;
  ++place_.column;
  return *c;
}

// CR, LF and CR LF each end one line.
void ScriptReader::lineEnd(char32_t c) {
  if (c == U'\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  ++place_.line;
  place_.column = 1;
}

// The item of a "{...}" that opened at the given place; pos_ is past the "{".
ScriptItem ScriptReader::braced(Place open) {
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '}' && text_[pos_] != '\r' && text_[pos_] != '\n') character();
  if (pos_ >= text_.size() || text_[pos_] != '}') fail(open, "\"{\" without its \"}\"");
  const std::string_view name = text_.substr(start, pos_ - start);
  character();  // the "}"
  if (name == kBreakName) return {ScriptItem::Kind::Break, {}};
  for (const NamedCommand& command : kNamedCommands) {
    if (!name.starts_with(command.prefix)) continue;
    const std::string_view argument = name.substr(command.prefix.size());
    // Refused here, before anything runs, rather than by the disk when the
    // run reaches it; the name itself is not repeated.
    if (argument.size() + command.extension.size() > kLongestFileName) {
      fail(open, std::string(command.noun) + " name of " + std::to_string(argument.size()) +
                     " bytes: a file name holds at most " + std::to_string(kLongestFileName) + " bytes with its \"" +
                     std::string(command.extension) + "\"");
    }
    if (!isSnapshotName(argument)) {
      fail(open, "bad " + std::string(command.noun) + " name \"" + std::string(argument) +
                     "\" (letters, digits, \"-\", \"_\" and \".\" only)");
    }
    return {command.kind, std::string(argument)};
  }
  std::string code = namedKeyCode(name);
  if (code.empty()) fail(open, "unknown key name {" + std::string(name) + "}");
  return {ScriptItem::Kind::Key, std::move(code)};
}

Script::Script(std::string utf8) : text_(std::move(utf8)) {
  ScriptReader reader = read();
  while (reader.next()) {
  }
}

std::vector<ScriptItem> parseScript(std::string_view utf8) {
  std::vector<ScriptItem> items;
  ScriptReader reader(utf8);
  while (std::optional<ScriptItem> item = reader.next()) items.push_back(std::move(*item));
  return items;
}

}  // namespace sarvelina
