/*
 * Drives the line editor at two levels, first the key handling alone and then readLine() drawing
 * on a page. The key tests turn a list of typed text and scan codes into single keys, feed them to
 * a fresh editor and compare its text, position, mode and number of refusals. The readLine() tests
 * queue their keys before the call, because the loop runs until Enter returns the line or a stop
 * throws ProgramEnd. They then read back rows, cursor and beeps, so scrolling and wrapping are
 * checked through their visible result. One test replaces the platform with a subclass that
 * samples pixels while the editor waits.
 */
#include "present/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "present/terminal.h"
#include "present/text.h"
#include "testing/test_platform.h"
#include "testing/test_screen.h"

namespace sarvelina {
namespace {

// A key sequence written as typed text (each byte one key) and scan codes.
using KeyPart = std::variant<std::string, int>;

// Flattens the parts in order, so "ab" followed by kHome becomes three keys: "a", "b" and a zero
// byte with 71.
std::vector<std::string> keys(const std::vector<KeyPart>& parts) {
  std::vector<std::string> result;
  for (const KeyPart& part : parts) {
    if (const auto* typed = std::get_if<std::string>(&part)) {
      for (const char c : *typed) result.emplace_back(1, c);
    } else {
      // The braces build a string of exactly two bytes. Made from a C string it would end at the
      // leading zero byte, and press() tells a scan code from a character by that size of two.
      // Codes above 127, such as kF11 = 133, survive the cast to char because press() casts back
      // to unsigned char.
      result.push_back(std::string{'\0', static_cast<char>(std::get<int>(part))});
    }
  }
  return result;
}

// What is left after a key sequence. An empty sequence reports Edited, the initial value of last.
struct Pressed {
  LineEditor editor;
  int refusals = 0;
  LineEditor::Outcome last = LineEditor::Outcome::Edited;
};

// Sends every key even after Accepted or Stopped, since the editor itself does not lock; last
// therefore belongs to the final key, and a test of an ending has to put that key at the end.
Pressed press(const std::vector<KeyPart>& parts) {
  Pressed result;
  for (const std::string& key : keys(parts)) {
    result.last = result.editor.press(key);
    // Counts keys, not characters: a tab that runs into the length limit adds one refusal although
    // some of its blanks went in.
    if (result.last == LineEditor::Outcome::Refused) ++result.refusals;
  }
  return result;
}

// One row of the key table: the keys to press and the complete state expected after them. Fields
// are filled by position, so a new field must be added to every row in the same place.
struct EditCase {
  const char* name;
  std::vector<KeyPart> keys;
  std::string text;
  std::size_t position;
  bool insert;
  int refusals;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase; a failing case is then shown by its name instead of as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

using namespace scan;

const std::string kWords = "uno, dos tres";  // words start at 0, 5 and 9

class LineEditorKeys : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditorKeys, GiveTheLineAndPosition) {
  const EditCase& c = GetParam();
  const Pressed result = press(c.keys);
  EXPECT_EQ(result.editor.text(), c.text);
  EXPECT_EQ(result.editor.position(), c.position);
  EXPECT_EQ(result.editor.insertMode(), c.insert);
  EXPECT_EQ(result.refusals, c.refusals);
}

// Exactly kMaxLineLength characters, so the next character that would lengthen the line is refused
// while overwriting still works.
const std::string k255(255, 'x');
// Five short of the limit. A tab at position 250 aims for stop (250 / 8 + 1) * 8 = 256, which
// takes six blanks: five fit, the sixth is refused, and the line stays at 255.
const std::string k250(250, 'x');

// The lambda at the end makes each case's name part of its test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditorKeys,
    testing::Values(EditCase{"Typing", {"abc"}, "abc", 3, false, 0},
                    EditCase{"CodePageCharacters", {"canci\xA2n"}, "canci\xA2n", 7, false, 0},
                    EditCase{"OverwriteReplaces", {"abc", kHome, "X"}, "Xbc", 1, false, 0},
                    EditCase{"InsertInserts", {"abc", kHome, kInsert, "X"}, "Xabc", 1, true, 0},
                    EditCase{"InsTwiceIsOverwrite", {"abc", kHome, kInsert, kInsert, "X"}, "Xbc", 1, false, 0},
                    EditCase{"LeftEndsInsert", {"abc", kInsert, kLeft, "X"}, "abX", 3, false, 0},
                    EditCase{"LeftAtStartStays", {"ab", kHome, kLeft}, "ab", 0, false, 0},
                    EditCase{"RightMoves", {"ab", kHome, kRight}, "ab", 1, false, 0},
                    EditCase{"RightAtEndAppendsSpace", {"ab", kRight, kRight}, "ab  ", 4, false, 0},
                    EditCase{"RightEndsInsert", {"ab", kHome, kInsert, kRight, "X"}, "aX", 2, false, 0},
                    EditCase{"HomeAndEnd", {"abc", kHome, kEnd}, "abc", 3, false, 0},
                    EditCase{"HomeEndsInsert", {"abc", kInsert, kHome}, "abc", 0, false, 0},
                    EditCase{"BackspaceDeletesBefore", {"abc", kLeft, "\b"}, "ac", 1, false, 0},
                    EditCase{"BackspaceAtStartDeletesAt", {"abc", kHome, "\b"}, "bc", 0, false, 0},
                    EditCase{"BackspaceOnEmptyLine", {"\b"}, "", 0, false, 0},
                    EditCase{"BackspaceKeepsInsert", {"abc", kLeft, kInsert, "\bX"}, "aXc", 2, true, 0},
                    EditCase{"DelDeletesAt", {"abc", kHome, kDelete}, "bc", 0, false, 0},
                    EditCase{"DelAtEndDoesNothing", {"abc", kDelete}, "abc", 3, false, 0},
                    EditCase{"DelKeepsInsert", {"abc", kHome, kInsert, kDelete}, "bc", 0, true, 0},
                    EditCase{"CtrlEndDeletesToEnd", {"abcdef", kHome, kRight, kRight, kCtrlEnd}, "ab", 2, false, 0},
                    EditCase{"EscClears", {"abc", kInsert, "\x1b"}, "", 0, false, 0},
                    EditCase{"TabToNextEighth", {"ab\t"}, "ab      ", 8, false, 0},
                    EditCase{"TabFromAStop", {"abcdefgh\t"}, "abcdefgh        ", 16, false, 0},
                    EditCase{"TabOverwrites", {"abcdefghij", kHome, "\t"}, "        ij", 8, false, 0},
                    EditCase{"TabInserts", {"abc", kHome, kInsert, "\t"}, "        abc", 8, true, 0},
                    EditCase{"WordLeftFromEnd", {kWords, kCtrlLeft}, kWords, 9, false, 0},
                    EditCase{"WordLeftTwice", {kWords, kCtrlLeft, kCtrlLeft}, kWords, 5, false, 0},
                    EditCase{"WordLeftInsideWord", {kWords, kLeft, kLeft, kCtrlLeft}, kWords, 9, false, 0},
                    EditCase{"WordLeftWithNoWordStays", {"  ab", kHome, kRight, kCtrlLeft}, "  ab", 1, false, 0},
                    EditCase{"WordRight", {kWords, kHome, kCtrlRight}, kWords, 5, false, 0},
                    EditCase{"WordRightTwice", {kWords, kHome, kCtrlRight, kCtrlRight}, kWords, 9, false, 0},
                    EditCase{"WordRightAtLastWordStays", {kWords, kCtrlLeft, kCtrlRight}, kWords, 9, false, 0},
                    EditCase{"AccentedLettersAreWordLetters", {"x acci\xA2n", kCtrlLeft}, "x acci\xA2n", 2, false, 0},
                    EditCase{"WordKeysEndInsert", {kWords, kInsert, kCtrlLeft}, kWords, 9, false, 0},
                    EditCase{"FullLineRefusesCharacters", {k255, "y"}, k255, 255, false, 1},
                    EditCase{"FullLineOverwrites", {k255, kHome, "y"}, "y" + k255.substr(1), 1, false, 0},
                    EditCase{"FullLineRefusesInsert", {k255, kHome, kInsert, "y"}, k255, 0, true, 1},
                    EditCase{"FullLineRefusesRightAtEnd", {k255, kRight}, k255, 255, false, 1},
                    EditCase{"TabStopsAtTheLimit", {k250, "\t"}, k250 + "     ", 255, false, 1},
                    EditCase{"FunctionKeysIgnored", {"ab", kF1, kF10, kF11, kF12}, "ab", 2, false, 0},
                    EditCase{"FunctionKeysKeepInsert", {"ab", kInsert, kF1}, "ab", 2, true, 0},
                    EditCase{"OtherExtendedKeysRefused",
                             {"ab", kUp, kDown, kCtrlHome, kPageUp, kPageDown, 16 /* Alt+Q */, 50 /* Alt+M */},
                             "ab",
                             2,
                             false,
                             7},
                    EditCase{"RefusedKeysKeepInsert", {"ab", kInsert, kUp}, "ab", 2, true, 1},
                    EditCase{"OtherControlCodesRefused", {"ab\x01\n\x7f"}, "ab", 2, false, 3},
                    // Ctrl with a letter does what the key of the same code does.
                    EditCase{"CtrlH", {"abc\x08"}, "ab", 2, false, 0},
                    EditCase{"CtrlKAndCtrlN", {"abc\x0b", "X", "\x0e", "Y"}, "XbcY", 4, false, 0},
                    EditCase{"CtrlR", {"abc\x0b\x12X"}, "Xabc", 1, true, 0},
                    EditCase{"CtrlU", {"abc\x15"}, "", 0, false, 0},
                    EditCase{"CtrlBAndCtrlF", {kWords, "\x02\x02\x06"}, kWords, 9, false, 0},
                    EditCase{"CtrlE", {"abcdef\x0b\x05"}, "", 0, false, 0},
                    EditCase{"CtrlBackslashMovesRight", {"ab\x1c"}, "ab ", 3, false, 0},
                    EditCase{"CtrlBracketMovesLeft", {"ab\x1d"}, "ab", 1, false, 0}),
    [](const testing::TestParamInfo<EditCase>& test) { return std::string(test.param.name); });

// Enter is pressed at position 0 with insert mode on, which shows that the whole line is accepted
// wherever the position is and that the mode falls back to overwrite.
TEST(LineEditorEnds, EnterAndCtrlMAcceptAndEndInsert) {
  for (const char* enter : {"\r", "\x0d"}) {
    const Pressed result = press({"ab", kHome, kInsert, enter});
    EXPECT_EQ(result.last, LineEditor::Outcome::Accepted);
    EXPECT_FALSE(result.editor.insertMode());
    EXPECT_EQ(result.editor.text(), "ab");
  }
  EXPECT_EQ(press({"ab\x03"}).last, LineEditor::Outcome::Stopped);
}

// The line starts in column 10, so nine blanks precede it. Enter first puts the cursor in column
// 13, after the text, and the line end then takes it to the start of row 6.
TEST(ReadLine, EchoesAtTheCursorAndEndsTheLine) {
  Screen s;
  locate(s.canvas, 5, 10);
  s.test.type("abc\r");
  EXPECT_EQ(readLine(s.terminal), "abc");
  EXPECT_EQ(s.row(5), std::string(9, ' ') + "abc");
  EXPECT_EQ(s.canvas.cursor().row, 6);
  EXPECT_EQ(s.canvas.cursor().column, 1);
}

TEST(ReadLine, PageShowsTheEditedLineWithErasedCellsBlank) {
  struct Case {
    std::vector<KeyPart> keys;
    std::string shown;
  };
  // Each case makes the line shorter or shifts its characters, so cells drawn earlier must change.
  // In the first, six cells have been drawn and three backspaces leave three characters; the echo
  // still remembers six cells and blanks the last three.
  const Case cases[] = {
      {{"abcdef\b\b\b\r"}, "abc"},
      {{"hello\x1bhi\r"}, "hi"},
      {{"ac", kLeft, kInsert, "b\r"}, "abc"},
      {{"abcdef", kHome, kDelete, kDelete, "\r"}, "cdef"},
      {{"abcdef", kHome, kRight, kRight, kCtrlEnd, "\r"}, "ab"},
  };
  for (const Case& c : cases) {
    Screen s;
    locate(s.canvas, 3, 1);
    for (const std::string& key : keys(c.keys)) {
      // Two-byte keys go in by their scan code alone; the platform's typeExtended() takes the code
      // without the zero byte.
      if (key.size() == 2)
        s.test.typeExtended(static_cast<unsigned char>(key[1]));
      else
        s.test.type(key);
    }
    EXPECT_EQ(readLine(s.terminal), c.shown);
    EXPECT_EQ(s.row(3), c.shown);
  }
}

TEST(ReadLine, TypingOverOldTextLeavesTheRestOfTheRow) {
  Screen s;
  locate(s.canvas, 2, 1);
  writeCharacters(s.canvas, "? ....tail");
  // The line begins on the first dot. "ab" covers columns 3 and 4 and the backspace blanks column
  // 4, while the mark also visits column 5, whose dot must come back when the mark is drawn a
  // second time.
  locate(s.canvas, 2, 3);
  s.test.type("ab\b\r");
  EXPECT_EQ(readLine(s.terminal), "a");
  // Only cells the line covered are blanked; the rest of the row stays.
  EXPECT_EQ(s.row(2), "? a ..tail");
}

TEST(ReadLine, LongLineWrapsOntoTheNextRow) {
  Screen s;
  // Six cells remain from column 75 to 80, so index 6 has offset 74 + 6 = 80, which is column 1 of
  // the second segment.
  locate(s.canvas, 5, 75);
  s.test.type("0123456789\r");
  EXPECT_EQ(readLine(s.terminal), "0123456789");
  EXPECT_EQ(s.row(5), std::string(74, ' ') + "012345");
  EXPECT_EQ(s.row(6), "6789");
  EXPECT_EQ(s.canvas.cursor().row, 7);
  EXPECT_EQ(s.canvas.cursor().column, 1);
}

TEST(ReadLine, LineFillingTheRowEndsOnTheNextRowOnlyOnce) {
  Screen s;
  // Ten digits fill columns 71 to 80. The mark for the eleventh position has already opened row 6,
  // so placeCursorAfter() returns true and readLine() skips newLine(); a second line end would
  // leave the cursor on row 7.
  locate(s.canvas, 5, 71);
  s.test.type("0123456789\r");
  readLine(s.terminal);
  EXPECT_EQ(s.canvas.cursor().row, 6);
  EXPECT_EQ(s.canvas.cursor().column, 1);
  EXPECT_EQ(s.row(6), "");  // the cursor mark stood here and is gone
}

TEST(ReadLine, LineBelowThePrintAreaScrollsIt) {
  Screen s;
  locate(s.canvas, 23, 1);
  writeCharacters(s.canvas, "above");
  // Row 24 is the last of the print area. Once six digits are in, the mark needs a cell on row 25,
  // so the area scrolls and the line's first row moves up to 23 with it.
  locate(s.canvas, 24, 75);
  s.test.type("0123456789\b\b\r");
  EXPECT_EQ(readLine(s.terminal), "01234567");
  // One scroll to give the line its second row, one for the line end after it.
  EXPECT_EQ(s.row(21), "above");
  EXPECT_EQ(s.row(22), std::string(74, ' ') + "012345");
  EXPECT_EQ(s.row(23), "67");
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.canvas.cursor().row, 24);
  EXPECT_EQ(s.canvas.cursor().column, 1);
}

// A line begun on row 25 runs on as writing does there: its first line end
// takes it back to row 24 with one scroll, not two.
TEST(ReadLine, LineBegunOnRowTwentyFiveWrapsOntoRowTwentyFour) {
  Screen s;
  locate(s.canvas, 23, 1);
  writeCharacters(s.canvas, "above");
  locate(s.canvas, 25, 75);
  s.test.type("0123456789\r");
  EXPECT_EQ(readLine(s.terminal), "0123456789");
  // One scroll to give the line its second row, one for the line end after it.
  EXPECT_EQ(s.row(21), "above");
  EXPECT_EQ(s.row(22), "");
  EXPECT_EQ(s.row(23), "6789");
  EXPECT_EQ(s.row(24), "");
  // Row 25 does not scroll, so the first segment stays there, below its own continuation.
  EXPECT_EQ(s.row(25), std::string(74, ' ') + "012345");
  EXPECT_EQ(s.canvas.cursor().row, 24);
  EXPECT_EQ(s.canvas.cursor().column, 1);
}

// A line that ends in the last cell of row 25 leaves the line-full state;
// its line end goes to row 24 with the one scroll that the cursor mark,
// standing at the start of that row, has already caused.
TEST(ReadLine, LineEndingAtTheEndOfRowTwentyFiveScrollsOnce) {
  for (const bool enter : {true, false}) {
    Screen s;
    locate(s.canvas, 23, 1);
    writeCharacters(s.canvas, "above");
    locate(s.canvas, 25, 75);
    s.test.type("012345");
    if (enter)
      s.test.type("\r");
    else
      s.test.typeBreak();
    // Answers the "Hit any key" prompt in the Break case. It has to arrive later, because keys
    // already waiting at the stop are discarded.
    s.test.typeLater("k");
    try {
      EXPECT_EQ(readLine(s.terminal), "012345");
    } catch (const ProgramEnd&) {
      // Only Break may end the program; with Enter, readLine() has to return.
      EXPECT_FALSE(enter);
    }
    EXPECT_EQ(s.row(25), std::string(74, ' ') + "012345");
    if (enter) {
      EXPECT_EQ(s.row(22), "above");
      EXPECT_EQ(s.canvas.cursor().row, 24);
      EXPECT_EQ(s.canvas.cursor().column, 1);
    } else {
      // "*Break*" stands where the next character would have gone; the
      // line ends after it and after the answering key scroll twice more.
      EXPECT_EQ(s.row(20), "above");
      EXPECT_EQ(s.row(22), "*Break*");
      EXPECT_EQ(s.row(23), "Hit any key to return to system");
      EXPECT_EQ(s.row(24), "");
    }
  }
}

TEST(ReadLine, PromptFillingTheRowStartsTheLineOnTheNext) {
  Screen s;
  locate(s.canvas, 5, 79);
  // The two characters fill columns 79 and 80 and leave the cursor at column 81. The line's first
  // character then has offset 80, so it goes to row 6 and nothing is drawn on row 5.
  writeCharacters(s.canvas, "? ");  // the cursor is now in the line-full state
  s.test.type("ab\r");
  readLine(s.terminal);
  EXPECT_EQ(s.row(6), "ab");
  EXPECT_EQ(s.canvas.cursor().row, 7);
}

// Counts the ink in two cells at every look at the keyboard, so the cursor
// mark can be watched while the editor waits.
class MarkWatcher : public TestPlatform {
 public:
  void present(const Canvas& page) override { looks.push_back({ink(page, 10), ink(page, 11)}); }
  // Counts nonzero pixels in one 8 by 8 cell of text row 5, whose pixel lines are (5 - 1) * 8 = 32
  // to 39; column 10 covers x 72 to 79.
  static int ink(const Canvas& page, int column) {
    int count = 0;
    for (int y = 32; y < 40; ++y)
      for (int x = (column - 1) * 8; x < column * 8; ++x) count += page.pixel(x, y) != 0;
    return count;
  }
  // One pair per look, for columns 10 and 11 in that order.
  std::vector<std::pair<int, int>> looks;
};

// The number of set bits in a glyph, which equals the ink of a cell showing that glyph alone on a
// blank background.
int glyphInk(std::uint8_t code) {
  int count = 0;
  for (const std::uint8_t bits : glyph(code))
    for (int b = 0; b < 8; ++b) count += (bits >> b) & 1;
  return count;
}

TEST(ReadLine, CursorMarkFollowsThePositionAndTheMode) {
  MarkWatcher watcher;
  Terminal terminal(watcher.platform());
  locate(terminal.canvas, 5, 10);
  watcher.type("a");
  watcher.typeExtended(kInsert);
  // Enter is also waited for, so three keys give three looks, the last one showing the insert
  // mark.
  watcher.type("\r");
  readLine(terminal);
  const int a = glyphInk('a');
  const std::vector<std::pair<int, int>> expected = {
      {glyphInk(219), 0},  // empty line, overwrite: full block at the start
      {a, glyphInk(219)},  // after "a": the mark moved on
      {a, glyphInk(220)},  // insert mode: lower half block
  };
  EXPECT_EQ(watcher.looks, expected);
  // The mark is removed before each key is handled, so none of it is left after the return.
  EXPECT_EQ(pageRow(terminal.canvas, 5), std::string(9, ' ') + "a");
}

TEST(ReadLine, RefusedKeysBeep) {
  Screen s;
  // Up has no use in the editor, and code 1 below has no entry among the control aliases; each
  // beeps once and leaves the line alone.
  s.test.typeExtended(kUp);
  s.test.type("a\x01\r");
  EXPECT_EQ(readLine(s.terminal), "a");
  EXPECT_EQ(s.test.beeps, 2);
}

// The two stops take different ways: Ctrl+C is a key that press() turns into Stopped, while Break
// is an event of its own kind that never reaches the editor.
TEST(ReadLine, CtrlCAndBreakStopWithBreakAfterTheLine) {
  for (const bool ctrlC : {true, false}) {
    Screen s;
    locate(s.canvas, 5, 1);
    s.test.type("ab");
    if (ctrlC)
      s.test.type("\x03");
    else
      s.test.typeBreak();
    s.test.type("zz");      // typed before the stop: discarded
    s.test.typeLater("q");  // the answer to "Hit any key"
    try {
      readLine(s.terminal);
      // Without this a normal return would pass over the catch block unnoticed.
      ADD_FAILURE() << "the line editor returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(s.test.console, "*Break*\nHit any key to return to system\n");
    // The message follows the line directly, since a stop places the cursor after the text but
    // makes no line end first.
    EXPECT_EQ(s.row(5), "ab*Break*");
    EXPECT_EQ(s.row(6), "Hit any key to return to system");
    EXPECT_EQ(s.test.keysWaiting(), 0u);
  }
}

}  // namespace
}  // namespace sarvelina
