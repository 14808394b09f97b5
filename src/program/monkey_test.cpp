// The monkey: many short runs of the whole program on keys drawn from a
// fixed-seed random sequence (menu keys, the characters of numbers and
// names, Enter, the editing keys, keys without a character, now and then a
// break), with circuit files in memory, some of them on a failing disk.
// Whatever the keys, every run must end by key 9 or wait for more keys,
// with the page sound at every look at the keyboard and no stop but those
// the program can come to. A failure prints the run's keys.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testing/checked_run.h"
#include "testing/monkey.h"

namespace sarvelina {
namespace {

// The keys of a run, readable: printable characters as they are, other
// codes as \xNN, extended keys as <NN> (their scan code), the break as <Break>.
std::string describe(const std::vector<MonkeyKey>& keys) {
  std::string text;
  for (const MonkeyKey& key : keys) {
    char buffer[16];
    if (key.kind == MonkeyKey::Kind::Break) {
      text += "<Break>";
    } else if (key.kind == MonkeyKey::Kind::Extended) {
      std::snprintf(buffer, sizeof buffer, "<%u>", key.code);
      text += buffer;
    } else if (key.code >= 32 && key.code < 127 && key.code != '\\' && key.code != '<') {
      text += static_cast<char>(key.code);
    } else {
      std::snprintf(buffer, sizeof buffer, "\\x%02X", key.code);
      text += buffer;
    }
  }
  return text;
}

TEST(Monkey, RandomKeysNeverBreakTheProgram) {
  constexpr unsigned kRuns = 300;
  constexpr unsigned kLongestRun = 40;
  Monkey monkey(20240611);
  for (unsigned run = 0; run < kRuns; ++run) {
    std::vector<MonkeyKey> keys(1 + monkey.below(kLongestRun));
    for (MonkeyKey& key : keys) key = monkey.key();

    CheckedRun checked;
    addSampleCircuitFiles(checked.files);
    setDiskFault(checked.files, run);
    for (const MonkeyKey& key : keys) type(checked.platform, key);
    const std::string faults = checked.finish();
    ASSERT_EQ(faults, "") << "run " << run << ", keys: " << describe(keys);
  }
}

}  // namespace
}  // namespace sarvelina
