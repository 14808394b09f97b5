/*
 * Pins down how parseScript turns script text into items, what its errors say, and how
 * cp437FromUnicode maps characters to code page 437. Small builders make the expected items, so a
 * table row can be compared with a whole parsed list at once. Faulty scripts are matched by a part
 * of the ScriptError message. The character map is checked against hand-written pairs and, where
 * the system has a converter, against iconv.
 */
#include "backends/headless/script.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "backends/shared/cp437.h"

namespace sarvelina {
namespace {

// The text of a key item is the bytes the program receives: one for a plain key, two for an
// extended one.
ScriptItem key(std::string code) { return {ScriptItem::Kind::Key, std::move(code)}; }
// The braces build a string of exactly two bytes, zero and the scan code, so F1 (59) gives 00 3B.
// A plain literal starting with a zero byte would give an empty string.
ScriptItem extendedKey(int scan) { return key(std::string{'\0', static_cast<char>(scan)}); }
ScriptItem snap(std::string name) { return {ScriptItem::Kind::Snapshot, std::move(name)}; }
ScriptItem breakKey() { return {ScriptItem::Kind::Break, {}}; }

using Items = std::vector<ScriptItem>;

struct NamedCase {
  const char* name;
  ScriptItem expected;
};

// Two names may share a code: Enter and Ctrl+M both give "\r". F11 and F12 do not continue from
// F10: the scan codes jump from 68 to 133.
TEST(ScriptNamedKeys, EveryNameGivesItsCode) {
  // clang-format off
  const std::vector<NamedCase> cases = {
      {"Enter", key("\r")},         {"Esc", key("\x1B")},          {"Backspace", key("\b")},
      {"Tab", key("\t")},           {"Space", key(" ")},           {"LBrace", key("{")},
      {"Ctrl+A", key("\x01")},      {"Ctrl+C", key("\x03")},       {"Ctrl+M", key("\r")},
      {"Ctrl+Z", key("\x1A")},      {"Ctrl+\\", key("\x1C")},      {"Ctrl+]", key("\x1D")},
      {"F1", extendedKey(59)},      {"F2", extendedKey(60)},       {"F9", extendedKey(67)},
      {"F10", extendedKey(68)},     {"F11", extendedKey(133)},     {"F12", extendedKey(134)},
      {"Home", extendedKey(71)},    {"Up", extendedKey(72)},       {"PgUp", extendedKey(73)},
      {"Left", extendedKey(75)},    {"Right", extendedKey(77)},    {"End", extendedKey(79)},
      {"Down", extendedKey(80)},    {"PgDn", extendedKey(81)},     {"Ins", extendedKey(82)},
      {"Del", extendedKey(83)},     {"Ctrl+Left", extendedKey(115)}, {"Ctrl+Right", extendedKey(116)},
      {"Ctrl+End", extendedKey(117)}, {"Ctrl+Home", extendedKey(119)},
  };
  // clang-format on
  for (const NamedCase& c : cases) {
    // Comparing with a one-item list also proves that the braces themselves add no keys.
    EXPECT_EQ(parseScript(std::string("{") + c.name + "}"), Items{c.expected}) << c.name;
  }
}

TEST(ScriptNamedKeys, CtrlAndAltLettersCoverTheAlphabet) {
  // Alt gives the letter key's scan code: the rows Q-P, A-L and Z-M.
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // The scan code of the first letter in each row; the rest follow one by one. E is at index 2 of
  // the first row, so it gives 16 + 2 = 18, and M gives 44 + 6 = 50.
  const int firstScan[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    for (std::size_t i = 0; i < rows[row].size(); ++i) {
      const char letter = rows[row][i];
      EXPECT_EQ(parseScript(std::string("{Alt+") + letter + "}"),
                Items{extendedKey(firstScan[row] + static_cast<int>(i))})
          << letter;
      // Ctrl codes count from A = 1, so C gives 3 and Z gives 26.
      EXPECT_EQ(parseScript(std::string("{Ctrl+") + letter + "}"),
                Items{key(std::string(1, static_cast<char>(letter - 'A' + 1)))})
          << letter;
    }
  }
}

struct ParseCase {
  const char* script;
  Items expected;
};

// Line ends type nothing, whether "\n", "\r\n" or a lone "\r"; a script asks for the key with
// {Enter}. A "}" outside a name is an ordinary key. The byte order mark and the 9 are separate
// literals because a hex escape would otherwise take the 9 as one more digit.
TEST(ScriptParse, CharactersEventsAndLineEnds) {
  const std::vector<ParseCase> cases = {
      {"", {}},
      {"a}Z9 ", {key("a"), key("}"), key("Z"), key("9"), key(" ")}},
      {"\xC3\xB3", {key("\xA2")}},  // the accented o
      {"1\n2\r\n3\r4\n\n", {key("1"), key("2"), key("3"), key("4")}},
      {"\xEF\xBB\xBF"
       "9",
       {key("9")}},  // an editor's byte order mark
      {"\t", {key("\t")}},
      {"{LBrace}snap x}", {key("{"), key("s"), key("n"), key("a"), key("p"), key(" "), key("x"), key("}")}},
      {"12{snap first}3{Ctrl+Break}{snap a.b-C_9}",
       {key("1"), key("2"), snap("first"), key("3"), breakKey(), snap("a.b-C_9")}},
      {"{snap end}", {snap("end")}},
      {"5{text sol}{snap sol}", {key("5"), {ScriptItem::Kind::Text, "sol"}, snap("sol")}},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(parseScript(c.script), c.expected) << c.script;
}

// The script is a std::string, not a C string, because one case holds a zero byte in the middle.
struct ErrorCase {
  std::string script;
  const char* messagePart;
};

// Lines and columns count from 1, and an error in a name points at its "{". With no space after
// it, snap is looked up as a key name; with one, what follows is checked as a file name. The
// length limit includes the extension: 252 + 4 = 256 bytes is one too many, so 251 is the longest
// name.
TEST(ScriptParse, ErrorsSayWhereAndWhy) {
  const std::vector<ErrorCase> cases = {
      {"{Foo}", "line 1, column 1: unknown key name {Foo}"},
      {"{enter}", "unknown key name {enter}"},  // names are case-sensitive
      {"{Snap x}", "unknown key name {Snap x}"},
      {"{ctrl+break}", "unknown key name"},
      {"{}", "unknown key name {}"},
      {"{F0}", "unknown key name"},
      {"{F01}", "unknown key name"},
      {"{F13}", "unknown key name"},
      {"{Ctrl+a}", "unknown key name"},
      {"{Ctrl+1}", "unknown key name"},
      {"{Alt+a}", "unknown key name"},
      {"{Alt+AB}", "unknown key name"},
      {"{ Enter}", "unknown key name"},
      {"{snap}", "unknown key name"},
      {"{snap }", "bad snapshot name \"\""},
      {"{snap a/b}", "bad snapshot name \"a/b\""},
      {"{snap ../x}", "bad snapshot name"},
      {"{snap  x}", "bad snapshot name \" x\""},
      {"{snap \xC3\xB3}", "bad snapshot name"},
      {"{snap " + std::string(252, 'n') + "}",
       "snapshot name of 252 bytes: a file name holds at most 255 bytes with its \".png\""},
      {"{text " + std::string(252, 'n') + "}", "text name of 252 bytes"},
      {"ab\ncd{X}", "line 2, column 3: unknown key name {X}"},
      {"{", "line 1, column 1: \"{\" without its \"}\""},
      {"ab{Enter", "line 1, column 3: \"{\" without its \"}\""},
      {"{Enter\n}", "\"{\" without its \"}\""},
      {"\xE2\x82\xAC", "character U+20AC has no key in code page 437"},
      {"x\n\xE2\x98\xBA", "line 2, column 1: character U+263A"},
      {std::string("a\0b", 3), "column 2: character U+0000"},
      {"\x80", "not valid UTF-8"},
      {"\xC3", "not valid UTF-8"},
      {"\xC3(", "not valid UTF-8"},
      {"\xC0\xAF", "not valid UTF-8"},          // overlong
      {"\xED\xA0\x80", "not valid UTF-8"},      // a surrogate
      {"\xF4\x90\x80\x80", "not valid UTF-8"},  // past U+10FFFF
      {"{snap \xFF}", "not valid UTF-8"},
      {"{text}", "unknown key name"},
      {"{text a/b}", "bad text name \"a/b\""},
      {"{Text a}", "unknown key name"},
  };
  for (const ErrorCase& c : cases) {
    try {
      parseScript(c.script);
      // Reached when the parser accepts the script. It records the failure and lets the loop go
      // on, so the remaining cases are still tried.
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const ScriptError& error) {
      EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos)
          << c.script << " gave: " << error.what();
    }
  }
}

// The base class matters to callers of runScript, whose tests expect std::invalid_argument for a
// faulty script.
TEST(ScriptParse, ErrorIsAnInvalidArgument) { EXPECT_THROW(parseScript("ok{Nope}"), std::invalid_argument); }

TEST(Cp437Map, AsciiStandsForItselfAndNulIsRefused) {
  for (char32_t c = 1; c < 0x80; ++c) EXPECT_EQ(cp437FromUnicode(c), static_cast<unsigned char>(c));
  EXPECT_FALSE(cp437FromUnicode(0));
}

// These pairs are written out by hand, so they still guard the map where the iconv test is
// skipped.
TEST(Cp437Map, SpanishLettersAndSymbols) {
  const std::vector<std::pair<char32_t, int>> cases = {
      {U'\u00F3', 162}, {U'\u00E1', 160}, {U'\u00E9', 130}, {U'\u00ED', 161}, {U'\u00FA', 163},
      {U'\u00F1', 164}, {U'\u00D1', 165}, {U'\u00BF', 168}, {U'\u00A1', 173}, {U'\u00FC', 129},
      {U'\u00C9', 144}, {U'\u2588', 219}, {U'\u2584', 220}, {U'\u00A0', 255},
  };
  for (const auto& [character, code] : cases) {
    EXPECT_EQ(cp437FromUnicode(character), code) << static_cast<unsigned>(character);
  }
}

// Of the accented Spanish capitals, the code page has É but not Á, Í, Ó or Ú. They must be
// refused, not replaced by the bare letter.
TEST(Cp437Map, CharactersOutsideTheCodePageHaveNoKey) {
  for (const char32_t c : {U'\u20AC', U'\u00C1', U'\u00CD', U'\u00D3', U'\u00DA', U'\u263A', U'\U0001F600'}) {
    EXPECT_FALSE(cp437FromUnicode(c)) << static_cast<unsigned>(c);
  }
}

// The system's own converter is an independent table: every upper-half code
// it knows must come back from the character it gives.
TEST(Cp437Map, UpperHalfAgreesWithTheSystemConverter) {
  // Naming the byte order keeps iconv from writing a byte order mark ahead of the character.
  const iconv_t converter = iconv_open("UTF-32LE", "CP437");
  // iconv_open signals failure with -1 cast to the handle type, not with a null pointer.
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter here";
  int checked = 0;
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    unsigned char out[8] = {};
    // iconv moves the pointers and lowers the counts it is given, so they are set up afresh for
    // each code.
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) continue;
    // The lowest byte comes first: F3 00 00 00 gives U+00F3, which must map back to 162. Widening
    // before the shift keeps the top byte out of a signed int's sign bit.
    const char32_t character =
        char32_t{out[0]} | (char32_t{out[1]} << 8) | (char32_t{out[2]} << 16) | (char32_t{out[3]} << 24);
    EXPECT_EQ(cp437FromUnicode(character), code) << "U+" << std::hex << static_cast<unsigned>(character);
    ++checked;
  }
  iconv_close(converter);
  // Codes the converter rejects are skipped above, so this count keeps the test from passing with
  // part of the range unchecked.
  EXPECT_EQ(checked, 128);
}

}  // namespace
}  // namespace sarvelina
