// The circuit file reader on arbitrary file contents, through the same
// file interface the program reads disks with. Fifteen numbers are read as a
// load reads them: each read either yields a finite Single or stops with
// "Input past end of file" or "Overflow", and nothing else; the reader never
// reads past the end it has met, so its work is bounded by the file.
//
// The values are checked too, against the number grammar reading the same
// text in memory:
// - the first item of the input (its bytes up to the first separator), of
//   whatever length, reads as that grammar reads it: alone, as the start of
//   the input, and inside a file between two other numbers;
// - fifteen Singles taken from the input's bytes, written as a file and read
//   back, come out as their number texts read by the grammar, and those
//   values written and read once more are the very same Singles.
//
// Then, for one input in eight (a whole run costs a hundred reads), the
// whole program loads the same file (key 8, "c", its name) and must agree:
// a clean read leaves exactly those fifteen values in the parameter array,
// a stopped one ends with that message and no value changed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "entry/circuit_file.h"
#include "errors/runtime_error.h"
#include "fuzz_check.h"
#include "numbers/format_number.h"
#include "numbers/number_text.h"
#include "testing/checked_run.h"
#include "testing/memory_file_system.h"

namespace sarvelina {
namespace {

using fuzz::fail;
using fuzz::shown;

// Counts the reads, and refuses any read after the end has been reported.
class CountingFile : public InputFile {
 public:
  explicit CountingFile(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}
  int readByte() override {
    check();
    const int c = file_->readByte();
    if (c < -1 || c > 255) fail("a byte out of range");
    ended_ = c == -1;
    return c;
  }
  std::size_t read(char* into, std::size_t size) override {
    check();
    if (size == 0) fail("a read of no bytes");
    const std::size_t got = file_->read(into, size);
    if (got > size) fail("a read of more bytes than asked");
    ended_ = got == 0;
    return got;
  }
  std::size_t reads = 0;

 private:
  void check() {
    if (ended_) fail("a read after the end of the file");
    ++reads;
  }
  std::unique_ptr<InputFile> file_;
  bool ended_ = false;
};

struct ReadResult {
  ParameterArray slots{};
  int count = 0;                    // the slots read before any stop
  std::optional<std::string> stop;  // the message, when the read stopped
};

ReadResult readFifteen(const std::string& contents) {
  MemoryFileSystem files;
  files.files["f"] = contents;
  CountingFile file(files.openForReading("f"));
  CircuitFileReader reader(file);
  ReadResult result;
  try {
    for (int slot = 1; slot <= 15; ++slot) {
      const float value = readNumberItem(reader);
      if (!std::isfinite(value)) fail("a number read that is not finite");
      result.slots[static_cast<std::size_t>(slot)] = value;
      result.count = slot;
    }
  } catch (const RuntimeError& error) {
    if (error.message() != "Input past end of file" && error.message() != "Overflow")
      fail("a load stopped with \"" + error.message() + "\"");
    result.stop = error.message();
  }
  if (file.reads > contents.size() + 1) fail("more reads than the file has bytes");
  return result;
}

bool sameSlots(const ParameterArray& a, const ParameterArray& b) {
  return std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

void loadThroughTheProgram(const std::string& contents, const ReadResult& expected) {
  CheckedRun run;
  run.files.files["f"] = contents;
  run.platform.type("8c\rf\r");
  const std::string faults = run.finish();
  if (!faults.empty()) fail("the load run: " + faults);
  const std::string& console = run.platform.console;
  if (expected.stop) {
    if (console.find("\n" + *expected.stop + " in line 181 ") != 0)
      fail("the load did not stop with " + *expected.stop);
    if (!sameSlots(run.app.parameters,
                   ParameterArray{0, 50000, 5000, 5000, 300, 5000, 12, 0.025f, 0.7f, 200, 47, 47, 600, 100, 0, 0}))
      fail("a stopped load changed the parameters");
  } else {
    if (!console.empty()) fail("a clean load stopped: " + console);
    ParameterArray loaded = expected.slots;
    loaded[0] = run.app.parameters[0];
    if (!sameSlots(run.app.parameters, loaded)) fail("the load kept other values than it read");
  }
}

// A fixed pick of the inputs, the same on every run of the same input.
bool picked(const std::string& contents) {
  std::uint32_t hash = 2166136261u;
  for (const char c : contents) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash % 8 == 0;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What reading an item's text must give: its value, or the stop "Overflow".
struct ItemReading {
  float value = 0.0f;
  bool overflow = false;
};

ItemReading byTheGrammar(std::string_view item) {
  const NumberScan scan = scanNumber(item);
  return {scan.value, scan.outcome == NumberScan::Outcome::Overflow};
}

void expectSlot(const ReadResult& read, int slot, const ItemReading& expected, std::string_view item,
                const char* where) {
  const std::string what = std::string(where) + ": \"" + shown(item) + "\"";
  if (expected.overflow) {
    if (read.stop != "Overflow" || read.count != slot - 1) fail(what + " did not stop with Overflow");
    return;
  }
  if (read.count < slot) fail(what + " stopped the read");
  if (!sameBits(read.slots[static_cast<std::size_t>(slot)], expected.value))
    fail(what + " read otherwise than by the number grammar");
}

// The first item, read in three places, reads as the grammar reads its text.
void checkFirstItem(const std::string& contents, const ReadResult& whole) {
  const std::string_view item = std::string_view(contents).substr(0, contents.find_first_of(" ,\r\n\x1A"));
  const ItemReading expected = byTheGrammar(item);
  if (!item.empty()) {
    expectSlot(readFifteen(std::string(item)), 1, expected, item, "alone");
    expectSlot(whole, 1, expected, item, "at the start of the file");
  }
  const ReadResult inside = readFifteen("-7 ," + std::string(item) + "\r\n8\n");
  expectSlot(inside, 2, expected, item, "inside a file");
  if (!expected.overflow && (inside.slots[1] != -7 || inside.slots[3] != 8))
    fail("the numbers around \"" + shown(item) + "\" read otherwise");
}

// Fifteen Singles written as a file read back as their texts say, and then stay.
void checkWrittenValues(const std::uint8_t* data, std::size_t size) {
  if (size < 15 * sizeof(float)) return;
  ParameterArray written{};
  for (std::size_t slot = 1; slot <= 15; ++slot) {
    float value;
    std::memcpy(&value, data + (slot - 1) * sizeof value, sizeof value);
    written[slot] = std::isfinite(value) ? value : 0.0f;
  }
  const ReadResult first = readFifteen(circuitFileText(written));
  if (first.stop) fail("a written file stopped with " + *first.stop);
  for (std::size_t slot = 1; slot <= 15; ++slot) {
    const std::string text = formatNumber(written[slot]);
    if (!sameBits(first.slots[slot], byTheGrammar(text).value)) fail("\"" + text + "\" read back otherwise");
  }
  const ReadResult again = readFifteen(circuitFileText(first.slots));
  if (again.stop || !sameSlots(again.slots, first.slots)) fail("a value read back, written and read again, changed");
}

}  // namespace
}  // namespace sarvelina

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  const sarvelina::ReadResult result = sarvelina::readFifteen(contents);
  sarvelina::checkFirstItem(contents, result);
  sarvelina::checkWrittenValues(data, size);
  if (sarvelina::picked(contents)) sarvelina::loadThroughTheProgram(contents, result);
  return 0;
}
