// The monkey: many short runs of the whole program on keys drawn from a
// fixed-seed random sequence (menu keys, the characters of numbers and
// names, Enter, the editing keys, keys without a character, now and then a
// break), with circuit files in memory, some of them on a failing disk.
// Whatever the keys, every run must end by key 9 or wait for more keys,
// with the page sound at every look at the keyboard and no stop but those
// the program can come to. A failure prints the run's keys.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "testing/checked_run.h"
#include "platform/files.h"

namespace sarvelina {
namespace {

// One key press: a character code, an extended key, or the break.
struct MonkeyKey {
  enum class Kind { Character, Extended, Break };
  Kind kind;
  unsigned char code;
};

// Draws keys from the raw engine output, whose sequence is the same with
// every standard library (the library's distributions are not).
class Monkey {
 public:
  explicit Monkey(std::uint32_t seed) : engine_(seed) {}

  unsigned below(unsigned n) { return static_cast<unsigned>(engine_() % n); }

  MonkeyKey key() {
    static constexpr std::string_view kMenuKeys = "123456789 ";
    static constexpr std::string_view kNumberCharacters = "0123456789.E-+%&H!# ";
    static constexpr std::string_view kLetters = "SsNnGgCcabcdefhx\"";
    static constexpr unsigned char kEditingCodes[] = {8, 9, 27, 21, 2, 5, 6, 11, 14, 18, 28, 29, 127};
    static constexpr unsigned char kScanCodes[] = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83,
                                                   115, 116, 117, 119, 59, 68, 133, 134, 30};
    const unsigned pick = below(100);
    if (pick < 18) return character(kMenuKeys[below(kMenuKeys.size())]);
    if (pick < 43) return character(kNumberCharacters[below(kNumberCharacters.size())]);
    if (pick < 56) return character(kLetters[below(kLetters.size())]);
    if (pick < 72) return character('\r');
    if (pick < 82) return {MonkeyKey::Kind::Character, kEditingCodes[below(std::size(kEditingCodes))]};
    if (pick < 93) return {MonkeyKey::Kind::Extended, kScanCodes[below(std::size(kScanCodes))]};
    if (pick < 98) return {MonkeyKey::Kind::Character, static_cast<unsigned char>(1 + below(255))};
    // Ctrl+C and the break end a run at once, so they come seldom.
    if (pick < 99) return {MonkeyKey::Kind::Character, 3};
    return {MonkeyKey::Kind::Break, 0};
  }

 private:
  static MonkeyKey character(char c) { return {MonkeyKey::Kind::Character, static_cast<unsigned char>(c)}; }
  std::mt19937 engine_;
};

void type(TestPlatform& platform, const MonkeyKey& key) {
  switch (key.kind) {
    case MonkeyKey::Kind::Character:
      platform.type(std::string(1, static_cast<char>(key.code)));
      break;
    case MonkeyKey::Kind::Extended:
      platform.typeExtended(key.code);
      break;
    case MonkeyKey::Kind::Break:
      platform.typeBreak();
      break;
  }
}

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

// Now and then the disk fails: on opening, part-way through a save, or
// when the save is put in place.
void setDiskFault(MemoryFileSystem& files, unsigned run) {
  const auto error = static_cast<FileError>(run / 8 % (static_cast<unsigned>(FileError::MediaError) + 1));
  switch (run % 8) {
    case 5:
      files.openError = error;
      break;
    case 6:
      files.writeError = error;
      files.writeLimit = 40;
      break;
    case 7:
      files.commitError = error;
      break;
    default:
      break;
  }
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
