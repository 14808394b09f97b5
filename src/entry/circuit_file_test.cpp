/*
 * Checks the text of a circuit file in both directions, first what circuitFileText writes and then
 * what readNumberItem makes of well-formed, odd, huge and failing input. Two small InputFile
 * classes feed a CircuitFileReader from a string or from a function, and readItems and stopMessage
 * turn a run of items into a list of values or the text of the stop. The later tests send whole
 * parameter arrays through MemoryFileSystem, where a failure can be set for opening or committing,
 * and compare both message and site.
 */
#include "entry/circuit_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit_model.h"
#include "errors/runtime_error.h"
#include "testing/memory_file_system.h"

namespace sarvelina {
namespace {

constexpr std::string_view kDefaultFile =
    " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,";

class StringFile : public InputFile {
 public:
  explicit StringFile(std::string bytes) : bytes_(std::move(bytes)) {}
  int readByte() override {
    if (next_ == bytes_.size()) return -1;
    // The cast keeps a byte of 255 from turning into -1 where char is signed, which would look
    // like the end of the file.
    return static_cast<unsigned char>(bytes_[next_++]);
  }
  std::size_t taken() const { return next_; }

 private:
  std::string bytes_;
  std::size_t next_ = 0;
};

// A file made up as it is read, so a test of megabytes holds none of them.
class MadeUpFile : public InputFile {
 public:
  // byteAt is called once for each byte, with offsets rising from 0, so a function that carries
  // state from call to call gives a steady sequence.
  MadeUpFile(std::size_t size, std::function<char(std::size_t)> byteAt) : size_(size), byteAt_(std::move(byteAt)) {}
  int readByte() override {
    if (next_ == size_) return -1;
    return static_cast<unsigned char>(byteAt_(next_++));
  }

 private:
  std::size_t size_;
  std::function<char(std::size_t)> byteAt_;
  std::size_t next_ = 0;
};

std::vector<float> readItems(InputFile& file, int count) {
  // One reader serves the whole run, because it takes blocks from the file and a new reader for
  // each item would lose the bytes already fetched.
  CircuitFileReader reader(file);
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(readNumberItem(reader));
  return values;
}

std::vector<float> readItems(const std::string& text, int count) {
  StringFile file(text);
  return readItems(file, count);
}

std::string stopMessage(const std::string& text, int count) {
  try {
    readItems(text, count);
  } catch (const RuntimeError& error) {
    return error.message();
  }
  return "no stop";
}

TEST(CircuitFileText, TheDefaultCircuitIsExactlyItsEightyEightBytes) {
  CircuitValues values;
  GraphScales scales;
  applyDefaults(values, scales);
  ParameterArray parameters{};
  valuesToParameters(values, parameters);
  const std::string text = circuitFileText(parameters);
  EXPECT_EQ(text, kDefaultFile);
  EXPECT_EQ(text.size(), 88u);
}

// The 99 in slot 0 must not appear in the text. A minus takes the place of the leading blank, the
// zero before a decimal point is dropped, and numbers are rounded to seven significant digits:
// 12345678 becomes 1.234568E+07.
TEST(CircuitFileText, FieldsCarryTheSignSlotFifteenAndNoSlotZero) {
  ParameterArray parameters{};
  parameters[0] = 99;
  parameters[1] = -5;
  parameters[2] = -0.025f;
  parameters[3] = 1.0f / 3.0f;
  parameters[4] = 12345678;
  parameters[14] = 7;
  parameters[15] = 8;
  EXPECT_EQ(circuitFileText(parameters),
            "-5 ,-.025 , .3333333 , 1.234568E+07 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 7 , 8 ,");
}

TEST(ReadNumberItem, ReadsEveryLayoutTheProgramAccepts) {
  struct Case {
    const char* layout;
    std::string text;
    std::vector<float> expected;
  };
  // In "1 \r2" the blank ends the first item, and the carriage return stays because no line feed
  // follows it. The next item is therefore empty, reads as 0 and takes the carriage return, and
  // the third call gives 2. In "12abc 3" the letters are passed over up to the blank.
  const Case cases[] = {
      {"as written", " 1 ,-2.5 , .025 , 1E+07 ,", {1, -2.5f, 0.025f, 1e7f}},
      {"one per CRLF line", "1\r\n-2.5\r\n.025\r\n1E+07\r\n", {1, -2.5f, 0.025f, 1e7f}},
      {"blanks before CRLF", "1  \r\n2 \r\n3", {1, 2, 3}},
      {"commas", "1,-2.5,.025,1E+07", {1, -2.5f, 0.025f, 1e7f}},
      {"blanks", "1 -2.5   .025 1E+07", {1, -2.5f, 0.025f, 1e7f}},
      {"line feeds alone", "1\n2\n3\n", {1, 2, 3}},
      {"lone CR as terminator", "1\r2\r3", {1, 2, 3}},
      {"empty fields read 0", "1,,3", {1, 0, 3}},
      {"a CR after blanks stays for the next item", "1 \r2", {1, 0, 2}},
      {"leading number part", "12abc 3", {12, 3}},
      {"no number at all", "abc 3", {0, 3}},
      {"unsuitable type mark", "40000% 7", {40000, 7}},
      {"suitable type mark", "12% 3# 2.5!", {12, 3, 2.5f}},
      {"hexadecimal and octal", "&H1F &O17 &7", {31, 15, 7}},
      {"a tab inside a number", "1\t2 5", {12, 5}},
      {"leading zeros", "0000000012 -000.5", {12, -0.5f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readItems(c.text, static_cast<int>(c.expected.size())), c.expected) << c.layout;
  }
}

TEST(ReadNumberItem, TheSeparatorIsConsumedWithItsNumberAndNothingMore) {
  struct Case {
    std::string text;
    std::size_t taken;  // bytes of the file used up by one item
  };
  // The first count is one blank, five digits, a blank and a comma, 8 bytes in all, so the blank
  // before 5000 is still there for the next item.
  const Case cases[] = {
      {" 50000 , 5000", 8},                                           // the number, its blank and its comma
      {"1\r\n2", 3},        {"1   ,2", 5}, {"1 2", 2}, {"1 \r2", 2},  // a carriage return without a line feed waits
      {"1 \r\n2", 4},
  };
  for (const Case& c : cases) {
    StringFile file(c.text);
    CircuitFileReader reader(file);
    readNumberItem(reader);
    // What the reader gives next, its look-ahead included.
    std::string rest;
    // The rest is drained through the reader, since the file itself has already handed over a
    // block and its position says nothing about one item.
    for (int b = reader.take(); b != -1; b = reader.take()) rest += static_cast<char>(b);
    EXPECT_EQ(rest, c.text.substr(c.taken)) << c.text;
  }
}

TEST(ReadNumberItem, StopsAtTheEndOfTheFileOrAtControlZ) {
  EXPECT_EQ(stopMessage("", 1), "Input past end of file");
  EXPECT_EQ(stopMessage("     ", 1), "Input past end of file");
  EXPECT_EQ(stopMessage("1 , 2 ,", 3), "Input past end of file");
  // A blank ends the \x1A escape here. In the next case the 7 stands in a literal of its own,
  // since \x1A7 would be taken as one longer escape.
  EXPECT_EQ(stopMessage("1 , 2 ,\x1A 3 ,", 3), "Input past end of file");
  // The mark ends a number too, and nothing after it is looked at.
  EXPECT_EQ(readItems("1 , 25\x1A"
                      "7",
                      2),
            (std::vector<float>{1, 25}));
  // A last number without a separator is read whole.
  EXPECT_EQ(readItems("1 , 2", 2), (std::vector<float>{1, 2}));
}

TEST(ReadNumberItem, ANumberTooLargeForASingleStopsWithOverflow) {
  EXPECT_EQ(stopMessage("1E39 ,", 1), "Overflow");
  EXPECT_EQ(stopMessage("1 , -5E40 ,", 2), "Overflow");
  EXPECT_EQ(readItems("3.4E38 ,", 1), (std::vector<float>{3.4e38f}));
}

TEST(ReadNumberItem, AThousandDigitNumberKeepsItsValue) {
  const std::string thirds = "." + std::string(1000, '3');
  EXPECT_EQ(readItems(thirds + " , 5", 2), (std::vector<float>{1.0f / 3.0f, 5}));
  // A 1 with 999 zeros is 1E999, and the exponent -995 brings it down to 1E4, so overflow cannot
  // be judged before the exponent is known.
  const std::string big = "1" + std::string(999, '0') + "E-995 ,";
  EXPECT_EQ(readItems(big, 1), (std::vector<float>{1e4f}));
  EXPECT_EQ(stopMessage(std::string(1000, '9') + " ,", 1), "Overflow");
}

TEST(ReadNumberItem, AnItemOfAnyLengthGivesTheValueItsTextMeans) {
  struct Case {
    const char* what;
    std::string text;
    float expected;
  };
  // The reader's first block is 4096 bytes, and the first two lengths fall around that border. The
  // first text is 4097 bytes long, so a full first block ends in E-409 and the last 0 comes with
  // the next one; losing it would leave 1E3681 in place of 1.
  const Case cases[] = {
      {"an exponent after thousands of digits", "1" + std::string(4090, '0') + "E-4090", 1},
      {"a digit after thousands of zeros past the point", "." + std::string(4095, '0') + "1E4097", 10},
      {"tabs between long runs of digits", "2" + std::string(5000, '\t') + std::string(5000, '0') + "E-5000", 2},
      {"a hexadecimal number after thousands of zeros", "&H" + std::string(10000, '0') + "1F", 31},
      {"an octal number after thousands of zeros", "&O" + std::string(10000, '0') + "17", 15},
      {"a type mark after thousands of digits", std::string(5000, '0') + "7%", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readItems(c.text + " , 5", 2), (std::vector<float>{c.expected, 5})) << c.what;
    EXPECT_EQ(readItems(c.text, 1), (std::vector<float>{c.expected})) << c.what << ", at the end of the file";
  }
  EXPECT_EQ(stopMessage("&H1" + std::string(5000, '0') + " ,", 1), "Overflow");
  EXPECT_EQ(stopMessage("1" + std::string(5000, '0') + "E-4000 ,", 1), "Overflow");
}

TEST(ReadNumberItem, AnItemOfMegabytesStreamsPast) {
  // 4 MiB of digits (four of the largest blocks) whose exponent comes last, then a second item.
  constexpr std::size_t kDigits = 4 * 1024 * 1024;
  const std::string tail = "E-" + std::to_string(kDigits) + ",3";
  // Offset 0 gives the 4, offsets 1 to kDigits the zeros, and the tail starts at kDigits + 1. The
  // exponent equals the number of zeros, which brings the value back to 4.
  MadeUpFile file(1 + kDigits + tail.size(), [&](std::size_t at) {
    if (at == 0) return '4';
    return at <= kDigits ? '0' : tail[at - 1 - kDigits];
  });
  EXPECT_EQ(readItems(file, 2), (std::vector<float>{4, 3}));
  // Megabytes of text that is no number, each kind of separator after it.
  for (const char separator : {' ', ',', '\r', '\n'}) {
    // The zero bytes look like the end of an item to the number grammar, which is handed the same
    // character there, but they are not separators. The item must run on to the real one, and the
    // 9 after it shows that no byte was lost or left over.
    MadeUpFile noise(kDigits + 2, [&](std::size_t at) {
      if (at == kDigits) return separator;
      return at == kDigits + 1 ? '9' : static_cast<char>(at % 7 == 0 ? 0 : 'x');
    });
    EXPECT_EQ(readItems(noise, 2), (std::vector<float>{0, 9})) << static_cast<int>(separator);
  }
}

TEST(ReadNumberItem, HugeAndBinaryFilesEndInBoundedTimeAndMemory) {
  constexpr std::size_t kSize = 16 * 1024 * 1024;
  // Megabytes of digits without a separator: one number, far too large.
  MadeUpFile digits(kSize, [](std::size_t) { return '7'; });
  // EXPECT_THROW checks the type alone, so the inner block checks the message and throws the error
  // on for the outer check to see.
  EXPECT_THROW(
      {
        try {
          readItems(digits, 1);
        } catch (const RuntimeError& error) {
          EXPECT_EQ(error.message(), "Overflow");
          throw;
        }
      },
      RuntimeError);
  // Megabytes of zeros before a digit still read as that digit.
  MadeUpFile zeros(kSize, [](std::size_t at) { return at == kSize - 1 ? '5' : '0'; });
  EXPECT_EQ(readItems(zeros, 1), (std::vector<float>{5}));
  // Tabs count for nothing inside a number, however many stand before it.
  MadeUpFile tabs(kSize, [](std::size_t at) { return at == kSize - 1 ? '5' : '\t'; });
  EXPECT_EQ(readItems(tabs, 1), (std::vector<float>{5}));
  // Megabytes of text that is no number read as 0.
  MadeUpFile letters(kSize, [](std::size_t at) { return static_cast<char>('a' + at % 26); });
  EXPECT_EQ(readItems(letters, 1), (std::vector<float>{0}));

  // Noise: every read either gives fifteen values or stops as the rules say.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::uint32_t state = seed;
    MadeUpFile noise(256 * 1024, [&state](std::size_t) {
      // Unsigned arithmetic wraps, and each seed starts its own state, so a seed gives the same
      // bytes on each run. The offset is ignored and the top eight bits become the byte.
      state = state * 1664525u + 1013904223u;
      return static_cast<char>(state >> 24);
    });
    try {
      for (const float value : readItems(noise, 15)) EXPECT_TRUE(std::isfinite(value));
    } catch (const RuntimeError& error) {
      EXPECT_TRUE(error.message() == "Input past end of file" || error.message() == "Overflow") << error.message();
    }
  }
}

TEST(ReadNumberItem, AFailingReadStopsWithTheMessageOfItsKind) {
  struct BrokenFile : InputFile {
    int readByte() override { throw FileFailure{FileError::MediaError}; }
  } broken;
  CircuitFileReader reader(broken);
  try {
    readNumberItem(reader);
    ADD_FAILURE() << "no stop";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.message(), "Disk-media error");
    EXPECT_EQ(error.site(), file_site::kRead);
  }
}

TEST(CircuitFile, WhatWasWrittenReadsBackAsTheNearestSingleOfItsText) {
  ParameterArray parameters{};
  const float values[] = {50000, 0.025f,  0.7f,      -1.5f,      1234567,    9999999,      1e7f,   1.234568e7f,
                          1e-7f, 1.5e-7f, 4545.455f, 0.3333333f, 0.6666667f, 3.402823e38f, -1e-30f};
  for (int slot = 1; slot <= 15; ++slot) parameters[static_cast<std::size_t>(slot)] = values[slot - 1];
  const std::vector<float> read = readItems(circuitFileText(parameters), 15);
  for (int slot = 1; slot <= 15; ++slot) {
    const float wrote = values[slot - 1];
    // Values of at most 7 significant digits come back exactly.
    EXPECT_EQ(read[static_cast<std::size_t>(slot - 1)], wrote) << "slot " << slot;
  }
  // One with more digits comes back as the Single nearest its 7-digit text.
  parameters[1] = 1.0f / 3.0f + 1e-8f;
  // Seven 3s after the point name the Single one step below the one nearest 1/3, so what comes
  // back differs from what was written.
  EXPECT_EQ(readItems(circuitFileText(parameters), 1), (std::vector<float>{0.3333333f}));
}

// The whole file through a file system, with no page: slots 1 to 15 go out
// as the file text and come back into a copy whose slot 0 is kept.
TEST(CircuitFile, WritesAndReadsBackThroughAFileSystem) {
  MemoryFileSystem files;
  ParameterArray parameters{};
  for (int slot = 0; slot <= 15; ++slot) parameters[static_cast<std::size_t>(slot)] = static_cast<float>(slot * 10);
  writeCircuitFile(files, "c.cir", parameters);
  EXPECT_EQ(files.files.at("c.cir"), circuitFileText(parameters));

  ParameterArray into{};
  // The file holds 10 to 150, so -1 can only be the caller's own slot 0.
  into[0] = -1;
  // The opened file is a temporary that lives to the end of this statement, long enough for the
  // read, and the result is a separate copy.
  const ParameterArray read = readCircuitFile(*openCircuitFile(files, "c.cir"), into);
  EXPECT_EQ(read[0], -1);
  for (int slot = 1; slot <= 15; ++slot)
    EXPECT_EQ(read[static_cast<std::size_t>(slot)], static_cast<float>(slot) * 10.0f) << slot;
}

TEST(CircuitFile, EachFailingFileStepStopsWithItsSite) {
  const auto stop = [](auto&& step) -> std::pair<std::string, std::uint16_t> {
    try {
      step();
    } catch (const RuntimeError& error) {
      return {error.message(), error.site()};
    }
    return {"no stop", 0};
  };
  const ParameterArray parameters{};
  MemoryFileSystem files;
  EXPECT_EQ(stop([&] { openCircuitFile(files, "none.cir"); }),
            std::make_pair(std::string("File not found"), file_site::kOpenForReading));
  // Opening and writing succeed here and the commit fails, so the stop carries the close site and,
  // as checked below, no file is left under the name.
  files.commitError = FileError::DiskFull;
  EXPECT_EQ(stop([&] { writeCircuitFile(files, "c.cir", parameters); }),
            std::make_pair(std::string("Disk full"), file_site::kClose));
  EXPECT_FALSE(files.files.contains("c.cir"));
  // The commit error is still set, but opening comes first, so its site is the one reported.
  files.openError = FileError::PermissionDenied;
  EXPECT_EQ(stop([&] { writeCircuitFile(files, "c.cir", parameters); }),
            std::make_pair(std::string("Permission denied"), file_site::kOpenForWriting));
}

TEST(FileErrorMessage, EachFailureHasTheMessageTheUserSees) {
  struct Case {
    FileError error;
    const char* message;
  };
  // The access error text is also what fileErrorMessage falls back on after its switch, so a kind
  // added without a case of its own would show that message.
  const Case cases[] = {
      {FileError::NotFound, "File not found"},
      {FileError::PathNotFound, "Path not found"},
      {FileError::EmptyName, "Bad file name or number"},
      {FileError::BadName, "Bad file name"},
      {FileError::AccessError, "Path/File access error"},
      {FileError::PermissionDenied, "Permission denied"},
      {FileError::DiskFull, "Disk full"},
      {FileError::NotReady, "Disk not ready"},
      {FileError::MediaError, "Disk-media error"},
  };
  for (const Case& c : cases) EXPECT_EQ(fileErrorMessage(c.error), c.message);
}

}  // namespace
}  // namespace sarvelina
