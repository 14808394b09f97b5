/*
 * Runs each stop on a test screen, catches the ProgramEnd it throws and checks the status. Keys
 * given with type wait before the stop begins; those given with typeLater or typeBreakLater answer
 * its key wait. The output is read as console text and as page rows, because the stops send the
 * same text to both.
 */
#include "present/stops.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "present/terminal.h"
#include "present/text.h"
#include "testing/test_platform.h"
#include "testing/test_screen.h"

namespace sarvelina {
namespace {

// Runs a stop and gives the exit status it ends with.
template <typename Stop>
int statusOf(Stop stop) {
  try {
    stop();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  // Reached only when the stop comes back without throwing; -1 differs from the statuses 0 and 3
  // expected below.
  ADD_FAILURE() << "the stop returned";
  return -1;
}

TEST(FatalStop, WritesTheMessageRowThenWaitsForOneKey) {
  Screen s;
  locate(s.canvas, 3, 5);
  writeCharacters(s.canvas, "xy");
  s.test.type("abc");     // waiting before the stop: discarded
  s.test.typeLater("k");  // the answer
  EXPECT_EQ(statusOf([&] { fatalStop(s.terminal, "File not found", 181, 0x04A2); }), 0);

  // The segment is left open as four hex digits, while the offset must be the site passed in,
  // padded with zeros: 0x04A2 gives 04A2.
  const std::regex expected(
      "\nFile not found in line 181 of module SARVELIN at address [0-9A-F]{4}:04A2\n"
      "\nHit any key to return to system\n");
  EXPECT_TRUE(std::regex_match(s.test.console, expected)) << s.test.console;
  EXPECT_EQ(s.test.keysWaiting(), 0u);
  EXPECT_GT(s.test.pausedMilliseconds, 0);

  // The page shows what the console got, from where the cursor stood; the
  // answering key is not echoed.
  EXPECT_EQ(s.row(3), "    xy");
  // Skips the leading line end and stops before the next one, which leaves the message row alone.
  EXPECT_EQ(s.row(4), s.test.console.substr(1, s.test.console.find('\n', 1) - 1));
  EXPECT_EQ(s.row(5), "");
  EXPECT_EQ(s.row(6), "Hit any key to return to system");
  EXPECT_EQ(s.row(7), "");
  EXPECT_EQ(s.canvas.cursor().row, 7);
  EXPECT_EQ(s.canvas.cursor().column, 1);
}

TEST(FatalStop, AddressIsTheModuleSegmentAndTheSite) {
  struct Case {
    std::uint16_t site;
    const char* offset;
  };
  std::string segment;
  for (const Case c : {Case{0x0000, "0000"}, Case{0x0412, "0412"}, Case{0xBEEF, "BEEF"}}) {
    Screen s;
    s.test.typeLater("k");
    statusOf([&] { fatalStop(s.terminal, "Overflow", 130, c.site); });
    const std::regex row("^\nOverflow in line 130 of module SARVELIN at address ([0-9A-F]{4}):([0-9A-F]{4})\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(s.test.console, match, row)) << s.test.console;
    EXPECT_EQ(match[2].str(), c.offset);
    if (segment.empty()) segment = match[1].str();
    EXPECT_EQ(match[1].str(), segment) << "one segment for the whole module";
  }
}

TEST(FatalStop, ABreakAnswersTheKeyWait) {
  Screen s;
  s.test.typeBreakLater();
  EXPECT_EQ(statusOf([&] { fatalStop(s.terminal, "Disk full", 181, 1); }), 0);
  EXPECT_EQ(s.test.console.find("*Break*"), std::string::npos);
  EXPECT_EQ(s.test.console.back(), '\n');
}

TEST(FatalStop, WaitsUntilAKeyComes) {
  Screen s;
  // No key ever comes: the twin ends the run from inside the wait.
  EXPECT_EQ(statusOf([&] { fatalStop(s.terminal, "Disk full", 181, 1); }), 3);
  // The prompt is 31 characters long and still ends the output, because the closing line end is
  // written only after the wait is answered.
  EXPECT_EQ(s.test.console.substr(s.test.console.size() - 31), "Hit any key to return to system");
}

TEST(BreakStop, WritesBreakAtTheCursorWithNoLineEndBefore) {
  Screen s;
  locate(s.canvas, 5, 10);
  s.test.type("zz");
  s.test.typeLater("k");
  EXPECT_EQ(statusOf([&] { breakStop(s.terminal); }), 0);
  // The prompt's own leading line end closes the *Break* row, so there is no empty row between
  // them as there is after fatalStop's message.
  EXPECT_EQ(s.test.console, "*Break*\nHit any key to return to system\n");
  EXPECT_EQ(s.row(5), std::string(9, ' ') + "*Break*");
  EXPECT_EQ(s.row(6), "Hit any key to return to system");
  EXPECT_EQ(s.canvas.cursor().row, 7);
  EXPECT_EQ(s.test.keysWaiting(), 0u);
}

TEST(EndProgram, EndsWithStatusZeroAndWritesNothing) {
  Screen s;
  s.test.type("k");
  EXPECT_EQ(statusOf([&] { endProgram(s.terminal); }), 0);
  EXPECT_EQ(s.test.console, "");
  EXPECT_EQ(s.row(1), "");
  // endProgram neither discards nor reads input, so the key is still there.
  EXPECT_EQ(s.test.keysWaiting(), 1u);
}

}  // namespace
}  // namespace sarvelina
