// What a fuzz target does when an input breaks a rule: say which rule and
// stop, so that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sarvelina::fuzz {

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "broken rule: %s\n", what.c_str());
  std::abort();
}

inline void require(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

}  // namespace sarvelina::fuzz
