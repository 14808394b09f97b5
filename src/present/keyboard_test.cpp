/*
 * Drives the key polls and prompted inputs with keys queued in advance on a test platform, then
 * checks the returned value, the rows on the canvas, the cursor and the keys still waiting. The
 * two item tables share one layout check. Each table test queues a good line behind the line under
 * test, so a refused line is followed by an answer and the input can return.
 */
#include "present/keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "present/terminal.h"
#include "present/text.h"
#include "testing/test_platform.h"
#include "testing/test_screen.h"

namespace sarvelina {
namespace {

// An empty typed line makes the expected row end in the blank after the question mark, while the
// row read from the screen has no trailing blanks.
std::string trimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(PollKey, ReturnsNothingAtOnceWhenNoKeyWaits) {
  Screen s;
  s.test.idleLooksLeft = 1;
  EXPECT_EQ(pollKey(s.terminal), "");
  EXPECT_EQ(s.test.presents, 1);  // the page is shown before the look
}

TEST(PollKey, GivesKeysOneAtATimeInOrder) {
  Screen s;
  s.test.type("a");
  s.test.typeExtended(59);  // F1
  s.test.type("\x03");      // Ctrl+C is just a key here
  s.test.typeExtended(72);  // Up
  EXPECT_EQ(pollKey(s.terminal), "a");
  // Built from a list of characters because a plain literal starting with a null would compare as
  // an empty string.
  EXPECT_EQ(pollKey(s.terminal), (std::string{'\0', 59}));
  EXPECT_EQ(pollKey(s.terminal), "\x03");
  EXPECT_EQ(pollKey(s.terminal), (std::string{'\0', 72}));
  // An untouched console shows that code 3 went through as a key and did not take the path of the
  // break.
  EXPECT_EQ(s.test.console, "");
}

TEST(PollKey, BreakStopsTheProgram) {
  Screen s;
  locate(s.canvas, 4, 1);
  s.test.typeBreak();
  s.test.type("9");       // waiting behind the break: discarded
  s.test.typeLater("k");  // the answer to "Hit any key"
  try {
    // The stop has to leave by throwing ProgramEnd; a normal return is reported as a failure on
    // the next line.
    pollKey(s.terminal);
    ADD_FAILURE() << "pollKey returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(s.test.console, "*Break*\nHit any key to return to system\n");
  EXPECT_EQ(s.row(4), "*Break*");
  // Nothing is left over: the 9 was discarded and the k was used up by the final key wait.
  EXPECT_EQ(s.test.keysWaiting(), 0u);
}

TEST(WaitKey, LooksUntilAKeyArrives) {
  Screen s;
  s.test.typeLater("k");
  EXPECT_EQ(waitKey(s.terminal), "k");
  // The first look finds nothing and the second finds the k, with the page shown before each.
  EXPECT_EQ(s.test.presents, 2);
}

// One prompted input from row 2, column 30: the typed line, Enter, and a
// good line after it that answers the second asking if the first is refused.
struct ItemCase {
  const char* name;
  std::string line;
  std::optional<std::string> refusal;  // nullopt: accepted; "": only "Redo from start"
};

// Checks the screen after an input begun at row 2, column 30, for both outcomes. An accepted line
// must leave row 3 empty with the cursor on it; a refused one must show the refusal, the second
// prompt and the good line.
void expectLayout(const Screen& s, const std::string& prompt, const ItemCase& c, const std::string& goodLine) {
  EXPECT_EQ(s.row(2), trimmedRight(std::string(29, ' ') + prompt + "? " + c.line));
  if (!c.refusal) {
    EXPECT_EQ(s.row(3), "");
    EXPECT_EQ(s.canvas.cursor().row, 3);
    // One more than the good line's length, for its Enter: 2 keys for 7, 3 for ok. If they are
    // still there, the first line was accepted without a second asking.
    EXPECT_EQ(s.test.keysWaiting(), goodLine.size() + 1) << "the good line is still waiting";
    return;
  }
  // Counts on through the rows. Without a message: row 3 blank, row 4 "Redo from start", row 5 the
  // second prompt, cursor on row 6. A message takes row 4 and moves the rest down by one.
  int row = 3;
  EXPECT_EQ(s.row(row++), "");
  if (!c.refusal->empty()) {
    EXPECT_EQ(s.row(row++), *c.refusal);
  }
  EXPECT_EQ(s.row(row++), "Redo from start");
  // Asked again from column 1, wherever the first prompt stood.
  EXPECT_EQ(s.row(row++), prompt + "? " + goodLine);
  EXPECT_EQ(s.canvas.cursor().row, row);
  EXPECT_EQ(s.canvas.cursor().column, 1);
  EXPECT_EQ(s.test.keysWaiting(), 0u);
}

struct NumberCase {
  ItemCase item;
  // Compared only when the line is accepted; a refused line must give the 7 of the good line
  // instead.
  float value;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.item.name; }

class InputNumberItems : public testing::TestWithParam<NumberCase> {};

TEST_P(InputNumberItems, AcceptOrRefuseTheLine) {
  const NumberCase& c = GetParam();
  Screen s;
  locate(s.canvas, 2, 30);
  s.test.type(c.item.line + "\r7\r");
  const float value = inputNumber(s.terminal, "R1");
  // An exact comparison, so the typed decimal must become the very float that the compiler makes
  // of the literal.
  EXPECT_EQ(value, c.item.refusal ? 7.0f : c.value);
  expectLayout(s, "R1", c.item, "7");
}

// Blank lines count as the number 0 and are not refused. The case names become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, InputNumberItems,
    testing::Values(NumberCase{{"EmptyLine", "", std::nullopt}, 0.0f},
                    NumberCase{{"OnlyBlanks", "   ", std::nullopt}, 0.0f},
                    NumberCase{{"Whole", "50000", std::nullopt}, 50000.0f},
                    NumberCase{{"BlanksInsideAndAround", " 2.5 E-3 ", std::nullopt}, 0.0025f},
                    NumberCase{{"DigitGroupsJoin", "5 000", std::nullopt}, 5000.0f},
                    NumberCase{{"Negative", "-1.5", std::nullopt}, -1.5f},
                    NumberCase{{"Hexadecimal", "&H1F", std::nullopt}, 31.0f},
                    NumberCase{{"TrailingLetters", "12abc", ""}, 0}, NumberCase{{"SecondItem", "12,5", ""}, 0},
                    NumberCase{{"NotANumber", "abc", ""}, 0}, NumberCase{{"TooLarge", "1E39", "Overflow"}, 0},
                    NumberCase{{"MarkOutOfRange", "40000%", "Type mismatch"}, 0},
                    NumberCase{{"MarkOnAFraction", "1.5%", "Type mismatch"}, 0}),
    [](const testing::TestParamInfo<NumberCase>& test) { return std::string(test.param.item.name); });

struct TextCase {
  ItemCase item;
  // Not looked at for a refused line, where the result must be ok; the empty strings beside
  // refusals in the table are just fillers.
  std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.item.name; }

class InputTextItems : public testing::TestWithParam<TextCase> {};

TEST_P(InputTextItems, AcceptOrRefuseTheLine) {
  const TextCase& c = GetParam();
  Screen s;
  locate(s.canvas, 2, 30);
  s.test.type(c.item.line + "\rok\r");
  const std::string text = inputText(s.terminal, "Nombre");
  EXPECT_EQ(text, c.item.refusal ? "ok" : c.text);
  expectLayout(s, "Nombre", c.item, "ok");
}

// The cases turn on where a quote stands. As the first non-blank character it protects commas and
// blanks up to the closing quote, after which only blanks may follow. Further in, as in a"b, it is
// an ordinary character, and a comma on such a line is refused.
INSTANTIATE_TEST_SUITE_P(Table, InputTextItems,
                         testing::Values(TextCase{{"BlanksAroundRemoved", "  datos.txt  ", std::nullopt}, "datos.txt"},
                                         TextCase{{"EmptyLine", "", std::nullopt}, ""},
                                         TextCase{{"InnerBlanksKept", "mis datos", std::nullopt}, "mis datos"},
                                         TextCase{{"QuoteInsideKept", "a\"b", std::nullopt}, "a\"b"},
                                         TextCase{{"Comma", "a,b", ""}, ""},
                                         TextCase{{"TrailingComma", "abc,", ""}, ""},
                                         TextCase{{"QuotedComma", "\"a,b\"", std::nullopt}, "a,b"},
                                         TextCase{{"QuotedBlanksKept", "  \" x \"  ", std::nullopt}, " x "},
                                         TextCase{{"QuoteNeverClosed", "\"abc ", std::nullopt}, "abc "},
                                         TextCase{{"TextAfterClosingQuote", "\"a\" b", ""}, ""},
                                         TextCase{{"CommaAfterClosingQuote", "\"a\",b", ""}, ""}),
                         [](const testing::TestParamInfo<TextCase>& test) {
                           return std::string(test.param.item.name);
                         });

TEST(InputText, EmptyPromptShowsJustTheQuestionMark) {
  Screen s;
  locate(s.canvas, 4, 20);
  s.test.type("x\r");
  EXPECT_EQ(inputText(s.terminal, ""), "x");
  EXPECT_EQ(s.row(4), std::string(19, ' ') + "? x");
}

TEST(InputNumber, LongPromptContinuesOnTheNextRow) {
  Screen s;
  // Valor fills columns 75 to 79 and the question mark column 80, so the blank after it falls on
  // column 1 of row 3 and the typed 3 on column 2.
  locate(s.canvas, 2, 75);
  s.test.type("3\r");
  EXPECT_EQ(inputNumber(s.terminal, "Valor"), 3.0f);
  // No fit test: the prompt is not moved to a row of its own.
  EXPECT_EQ(s.row(2), std::string(74, ' ') + "Valor?");
  EXPECT_EQ(s.row(3), " 3");
}

TEST(InputNumber, AsksAgainAsOftenAsNeeded) {
  Screen s;
  // Two lines that are no number, one too large for a float, then a good one. The first two
  // refusals take three rows each, typed line included, and the third takes four because of its
  // message, which puts the accepted line on row 11.
  s.test.type("x\ry\r1E40\r4\r");
  EXPECT_EQ(inputNumber(s.terminal, "N"), 4.0f);
  const char* rows[] = {"N? x", "",         "Redo from start", "N? y", "", "Redo from start", "N? 1E40",
                        "",     "Overflow", "Redo from start", "N? 4"};
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(s.row(r), rows[r - 1]) << "row " << r;
}

}  // namespace
}  // namespace sarvelina
