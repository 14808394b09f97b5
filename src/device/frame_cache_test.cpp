// The kept frames must never show: every screen after every other, with the
// frame cache on and off, shows the same page, palette, foreground, cursor
// and text each time the program shows the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "application/application.h"
#include "device/canvas.h"
#include "program/run_program.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

// The keys of each screen of the menu, answered so that it returns to the
// key loop: the solution's wait, the form's ten values and its question, the
// file menu left at once.
constexpr std::string_view kScreens[] = {
    "1",
    "2",
    "3",
    "4",
    "5 ",
    "6"
    "22000\r4700\r3300\r470\r10000\r150\r15\r20\r10\r10\rS",
    "7",
    "8S\r",
};

// Remembers a fingerprint of everything shown each time the page is shown.
class RecordingPlatform : public TestPlatform {
 public:
  void present(const Canvas& page) override {
    TestPlatform::present(page);
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&](std::uint8_t byte) { hash = (hash ^ byte) * 0x100000001b3u; };
    for (const std::uint8_t value : page.pixels()) add(value);
    for (const std::uint8_t entry : page.palette()) add(entry);
    add(static_cast<std::uint8_t>(page.foreground()));
    add(static_cast<std::uint8_t>(page.cursor().row));
    add(static_cast<std::uint8_t>(page.cursor().column));
    for (const std::string& row : page.textRows())
      for (const char c : row) add(static_cast<std::uint8_t>(c));
    shown.push_back(hash);
  }
  std::vector<std::uint64_t> shown;
};

std::vector<std::uint64_t> pagesShown(const std::string& keys, bool frameCache) {
  RecordingPlatform platform;
  Application app(platform.platform());
  app.terminal.frames.enabled = frameCache;
  platform.type(keys);
  EXPECT_EQ(runProgram(app), 3);  // the keys ran out, nothing stopped the program
  return platform.shown;
}

TEST(FrameCache, EveryScreenAfterEveryOtherLooksTheSameWithAndWithoutIt) {
  // Each screen first on its own, so that its frame is kept, then every
  // ordered pair of screens.
  std::string keys;
  for (const std::string_view screen : kScreens) keys += screen;
  for (const std::string_view before : kScreens) {
    for (const std::string_view screen : kScreens) {
      keys += before;
      keys += screen;
    }
  }
  const std::vector<std::uint64_t> cached = pagesShown(keys, true);
  const std::vector<std::uint64_t> drawn = pagesShown(keys, false);
  ASSERT_EQ(cached.size(), drawn.size());
  for (std::size_t i = 0; i < cached.size(); ++i) ASSERT_EQ(cached[i], drawn[i]) << "page shown " << i;
}

}  // namespace
}  // namespace sarvelina
