// The runner's script language: what a script says, checked in full before
// anything runs.
//
// Every character is one key press of that character (code page 437); line
// ends are skipped; {Name} is a named key, {Ctrl+Break} the break key and
// {snap NAME} a snapshot of the page, {text NAME} the page's text.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sarvelina {

struct ScriptItem {
  enum class Kind { Key, Snapshot, Text, Break };
  Kind kind = Kind::Key;
  // Key: the key's code, one byte or "\0" and a scan code. Snapshot, Text: the name.
  std::string text;
  bool operator==(const ScriptItem&) const = default;
};

// A script that cannot be run; the message says where and why.
class ScriptError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Reads the items of a UTF-8 script one at a time, straight from its text.
// It keeps nothing but the place it has reached, so a script of any length
// is read in constant memory and linear time.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view utf8);

  // The next item, nothing at the end; throws ScriptError at a fault.
  std::optional<ScriptItem> next();

 private:
  struct Place {
    std::size_t line = 1;
    std::size_t column = 1;
  };

  [[noreturn]] void fail(Place at, const std::string& what) const;
  char32_t character();
  void lineEnd(char32_t c);
  ScriptItem braced(Place open);

  std::string_view text_;
  std::size_t pos_ = 0;
  Place place_;
};

// A script checked whole, kept as its own text and read again item by item
// as it runs. Every item takes at least one byte of text and most take one,
// so the text itself is the compact form: the items are never all held.
class Script {
 public:
  Script() = default;
  // Checks every item; throws ScriptError at the first fault.
  explicit Script(std::string utf8);

  // A reader at the first item (it reads from this script's text).
  ScriptReader read() const { return ScriptReader(text_); }

 private:
  std::string text_;
};

// Every item of a script at once, for scripts known to be short; throws
// ScriptError at the first fault.
std::vector<ScriptItem> parseScript(std::string_view utf8);

// The code of a named key ("Enter", "F1", "Ctrl+A", ...), empty if there is no such name.
std::string namedKeyCode(std::string_view name);

// Snapshot and text names become file names in the output directory, so they are kept
// to letters, digits, "-", "_" and ".".
bool isSnapshotName(std::string_view name);

}  // namespace sarvelina
