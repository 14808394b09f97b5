// The runner's script language: what a script says, checked in full before
// anything runs.
//
// Every character is one key press of that character (code page 437); line
// ends are skipped; {Name} is a named key, {Ctrl+Break} the break key and
// {snap NAME} a snapshot of the page.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sarvelina {

struct ScriptItem {
  enum class Kind { Key, Snapshot, Break };
  Kind kind = Kind::Key;
  // Key: the key's code, one byte or "\0" and a scan code. Snapshot: the name.
  std::string text;
  bool operator==(const ScriptItem&) const = default;
};

using Script = std::vector<ScriptItem>;

// A script that cannot be run; the message says where and why.
class ScriptError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Reads a UTF-8 script; throws ScriptError at its first fault.
Script parseScript(std::string_view utf8);

// The code of a named key ("Enter", "F1", "Ctrl+A", ...), empty if there is no such name.
std::string namedKeyCode(std::string_view name);

// Snapshot names become file names in the output directory, so they are kept
// to letters, digits, "-", "_" and ".".
bool isSnapshotName(std::string_view name);

}  // namespace sarvelina
