#include "backends/shared/cp437_text.h"

#include <gtest/gtest.h>

#include <string>

namespace sarvelina {
namespace {

TEST(Cp437Text, TypedTextKeepsWhatThePageCanShow) {
  const std::pair<std::string, std::string> cases[] = {
      {"R1 = 4k7", "R1 = 4k7"},
      {"\xC3\xB3", "\xA2"},      // ó
      {"a\xC3\xB1o", "a\xA4o"},  // año
      {"\xE2\x96\x88", "\xDB"},  // full block, three bytes
      {"\xE2\x82\xAC", ""},      // the euro sign is not in the set
      {"\xF0\x9F\x98\x80", ""},  // nor is anything beyond the first plane
      {"\x01\x7F\t", ""},        // control characters are keys, not text
      {"\xC3", ""},              // cut short
      {"\xC3(", "("},            // a broken sequence loses only itself
      {"\xC0\xAF", ""},          // overlong "/"
      {"\xED\xA0\x80", ""},      // a surrogate
  };
  for (const auto& [utf8, expected] : cases) EXPECT_EQ(typedTextToCp437(utf8), expected) << utf8;
}

TEST(Cp437Text, TheUpperHalfGoesToUtf8AndBack) {
  for (int code = 128; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    const std::string utf8 = cp437ToUtf8(byte);
    EXPECT_GE(utf8.size(), 2u) << code;
    EXPECT_EQ(typedTextToCp437(utf8), byte) << code;
  }
  EXPECT_EQ(cp437ToUtf8("Hit any key\n\xA2"), "Hit any key\n\xC3\xB3");
}

}  // namespace
}  // namespace sarvelina
