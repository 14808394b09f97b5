#include "backends/web/page_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/keyboard.h"
#include "present/line_editor.h"
#include "present/terminal.h"
#include "present/text.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

// Notes what the page would say at every showing of the page.
class WatchingPlatform : public TestPlatform {
 public:
  void present(const Canvas& page) override { seen.push_back(pageInput(page)); }
  static std::string pageInput(const Canvas& page) { return std::string(pageInputName(pageInputOf(page))); }
  std::vector<std::string> seen;
};

// The editor's mark over a blank, over a character in overwrite mode, over
// a character in insert mode and in another colour, on the cleared page and
// inside a box of colour: each is a typed line.
class PageInputGround : public ::testing::TestWithParam<int> {};

TEST_P(PageInputGround, TheLineEditorsMarkIsALine) {
  WatchingPlatform platform;
  Terminal terminal(platform.platform());
  terminal.canvas.setGraphicsMode();
  if (GetParam() != 0) terminal.canvas.fillBox({0, 0}, {639, 199}, GetParam());
  locate(terminal.canvas, 3, 10);
  platform.type("12");
  platform.typeExtended(scan::kLeft);
  platform.typeExtended(scan::kInsert);
  platform.typeExtended(scan::kHome);
  platform.type("\r");
  terminal.canvas.setColours(14);
  EXPECT_EQ(inputNumber(terminal, "R1"), 12.0F);
  ASSERT_FALSE(platform.seen.empty());
  for (const std::string& input : platform.seen) EXPECT_EQ(input, "line");
}

INSTANTIATE_TEST_SUITE_P(Grounds, PageInputGround, ::testing::Values(0, 7));

// A menu's question, the cursor after text or on a printed character, a
// page with nothing on it: a single key.
TEST(PageInput, TextAsWrittenIsAKey) {
  WatchingPlatform platform;
  Terminal terminal(platform.platform());
  Canvas& page = terminal.canvas;
  page.setGraphicsMode();
  EXPECT_EQ(WatchingPlatform::pageInput(page), "key");
  printText(page, " 1)Ver Cicuito Completo  2)Ver Circuito de Continua", false);
  EXPECT_EQ(WatchingPlatform::pageInput(page), "key");
  locate(page, 1, 3);
  EXPECT_EQ(WatchingPlatform::pageInput(page), "key");
  // A full block written as a character is all ink: no mark can show there.
  printText(page, "\xDB", false);
  locate(page, 1, 4);
  EXPECT_EQ(WatchingPlatform::pageInput(page), "key");
  // A blank cell on a coloured ground, as a stop's message leaves the cursor over a drawing.
  page.fillBox({0, 8}, {639, 15}, 1);
  locate(page, 2, 1);
  EXPECT_EQ(WatchingPlatform::pageInput(page), "key");
  platform.type("x");
  EXPECT_EQ(waitKey(terminal), "x");
  EXPECT_EQ(platform.seen, std::vector<std::string>{"key"});
}

}  // namespace
}  // namespace sarvelina
