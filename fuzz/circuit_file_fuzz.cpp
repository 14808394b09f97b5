// The circuit file reader on arbitrary file contents, through the same
// file interface the program reads disks with. Fifteen numbers are read as a
// load reads them: each read either yields a finite Single or stops with
// "Input past end of file" or "Overflow", and nothing else; the reader never
// reads a byte past the end it has met, so its work is bounded by the file.
//
// Then, for one input in eight (a whole run costs a hundred reads), the
// whole program loads the same file (key 8, "c", its name) and must agree:
// a clean read leaves exactly those fifteen values in the parameter array,
// a stopped one ends with that message and no value changed.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "testing/checked_run.h"
#include "entry/circuit_file.h"
#include "fuzz_check.h"
#include "testing/memory_file_system.h"
#include "platform/program_end.h"

namespace sarvelina {
namespace {

using fuzz::fail;

// Counts the reads, and refuses any read after the end has been reported.
class CountingFile : public InputFile {
 public:
  explicit CountingFile(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}
  int readByte() override {
    if (ended_) fail("a read after the end of the file");
    ++reads;
    const int c = file_->readByte();
    if (c < -1 || c > 255) fail("a byte out of range");
    ended_ = c == -1;
    return c;
  }
  std::size_t reads = 0;

 private:
  std::unique_ptr<InputFile> file_;
  bool ended_ = false;
};

struct ReadResult {
  ParameterArray slots{};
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
    if (console.find("\n" + *expected.stop + " in line 181 ") != 0) fail("the load did not stop with " + *expected.stop);
    if (!sameSlots(run.app.parameters, ParameterArray{0, 50000, 5000, 5000, 300, 5000, 12, 0.025f, 0.7f, 200, 47,
                                                      47, 600, 100, 0, 0}))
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

}  // namespace
}  // namespace sarvelina

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  const sarvelina::ReadResult result = sarvelina::readFifteen(contents);
  if (sarvelina::picked(contents)) sarvelina::loadThroughTheProgram(contents, result);
  return 0;
}
