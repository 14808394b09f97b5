// What a fuzz target does when an input breaks a rule: say which rule and
// stop, so that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sarvelina::fuzz {

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "broken rule: %s\n", what.c_str());
  std::abort();
}

// An input's bytes as they can be shown in a message: printable ones as
// they are, the rest as \xNN, at most `most` of them.
inline std::string shown(std::string_view text, std::size_t most = 200) {
  std::string out;
  for (const char c : text.substr(0, most)) {
    if (c >= 32 && c < 127) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      out += hex;
    }
  }
  if (text.size() > most) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

inline void require(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

}  // namespace sarvelina::fuzz
