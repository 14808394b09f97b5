// Random keys for the monkey test and the soak: drawn from a fixed-seed
// sequence, weighted towards what moves the program about (menu keys, the
// characters of numbers and names, Enter, the editing keys, keys without a
// character, now and then a break), and the disk faults a run may meet.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "testing/memory_file_system.h"
#include "testing/test_platform.h"

namespace sarvelina {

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
    static constexpr unsigned char kScanCodes[] = {71,  72,  73,  75,  77, 79, 80,  81,  82, 83,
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

inline void type(TestPlatform& platform, const MonkeyKey& key) {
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

// Now and then the disk fails: on opening, part-way through a save, or
// when the save is put in place.
inline void setDiskFault(MemoryFileSystem& files, unsigned run) {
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

}  // namespace sarvelina
