// The page's text as the runner's {text} writes it, on every screen, and the
// text cursor while a line is being typed.
#include "backends/shared/page_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "backends/headless/snapshot.h"
#include "present/text.h"
#include "testing/run_script.h"
#include "testing/scratch_directory.h"

namespace sarvelina {
namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PageText, RowsInUtf8WithoutTrailingBlanks) {
  const auto page = std::make_unique<Canvas>();
  locate(*page, 2, 3);
  writeCharacters(*page, "Toda la informaci\xA2n   ");
  locate(*page, 25, 80);
  writeCharacters(*page, "\x01");
  const std::string text = pageTextUtf8(*page);
  const std::string empty = "\n";
  std::string expected = empty + "  Toda la informaci\xC3\xB3n\n";
  for (int row = 3; row <= 24; ++row) expected += empty;
  expected += std::string(79, ' ') + "\xE2\x98\xBA\n";  // code 1 reads as the face the font shows
  EXPECT_EQ(text, expected);
}

// Each screen's text, by the runner, against the file kept in tests/text.
TEST(PageText, EveryScreenReadsAsItsTexts) {
  const ScratchDirectory out;
  const std::string script =
      "{text complete}2{text dc}3{text ac}4{text graph}44{text graph-again}5{text solution-over-graph}{Space}"
      "612x{Enter}1{Left}{text form-typing}{Enter}5000{Enter}5000{Enter}300{Enter}5000{Enter}"
      "200{Enter}12{Enter}.025{Enter}47{Enter}47{Enter}{text form-question}S"
      "8{text file-menu}C{Enter}{text file-name}no-such-file{Enter}{text stop}";
  const ScriptResult result = runScript(script, out.path());
  EXPECT_EQ(result.status, 3);
  for (const char* name : {"complete", "dc", "ac", "graph", "solution-over-graph", "form-typing", "form-question",
                           "file-menu", "file-name", "stop"}) {
    const std::string file = std::string(name) + ".txt";
    EXPECT_EQ(contents(out.file(file)), contents(std::string(SARVELINA_SOURCE_DIR) + "/tests/text/" + file)) << name;
  }
  // A screen shown again, however it is drawn the second time, reads the same.
  EXPECT_EQ(contents(out.file("graph-again.txt")), contents(out.file("graph.txt")));
}

// While a line is typed, the cursor names the cell of the next echoed character.
TEST(PageText, CursorFollowsTheLineBeingTyped) {
  struct Case {
    const char* keys;
    const char* cursor;
  };
  const Case cases[] = {
      {"6", "3,47"},
      {"61", "3,48"},
      {"6123{Left}{Left}", "3,48"},
      {"8ab", "9,5"},
      {"61234567890123456789012345678901234", "4,1"},  // the answer wraps onto the next row
      {"61234567890123456789012345678901234567890", "4,7"},
      {"6123{Enter}", "5,47"},  // the line done, at the next prompt's answer
  };
  for (const Case& c : cases) {
    const ScratchDirectory out;
    runScript(std::string(c.keys) + "{snap s}", out.path());
    EXPECT_EQ(readSnapshot(out.file("s.png")).text.at("cursor"), c.cursor) << c.keys;
  }
}

}  // namespace
}  // namespace sarvelina
