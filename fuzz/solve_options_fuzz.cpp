// sarvelina-solve's command line on arbitrary arguments, in this process,
// with its circuit file in memory (never the real disk). The input is the
// arguments separated by NUL bytes; after two NULs in a row come the bytes
// of the circuit file "c". Whatever the arguments:
// - the command ends with status 0, 1, 2 or 3, without a crash or undefined
//   behaviour, and touches no file;
// - a bad call (2) writes nothing on standard output;
// - a JSON document that is written is whole: its brackets balance outside
//   its strings and it ends with a line end, even when a step failed (1).
// Sweeps of more than a few hundred values are left out: they are only
// slower, and the streaming of long ones is tested elsewhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "plot/scene.h"
#include "solve/solve_command.h"
#include "testing/memory_file_system.h"

namespace sarvelina {
namespace {

constexpr std::size_t kMostSweepDigits = 3;

// Standard error thrown away: the messages are not what is checked.
class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

struct Call {
  std::vector<std::string> arguments;
  std::string circuit;
  bool hasCircuit = false;
};

Call callOf(std::string_view input) {
  Call call;
  const std::size_t files = input.find(std::string_view("\0\0", 2));
  if (files != std::string_view::npos) {
    call.circuit = std::string(input.substr(files + 2));
    call.hasCircuit = true;
    input = input.substr(0, files);
  }
  while (!input.empty()) {
    const std::size_t end = input.find('\0');
    call.arguments.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return call;
}

// A sweep whose COUNT has more digits than a few hundred needs.
bool longSweep(const Call& call) {
  for (const std::string& argument : call.arguments) {
    const std::size_t last = argument.rfind(':');
    if (last == std::string::npos) continue;
    const std::size_t count = argument.rfind(':', last - 1);
    const std::string field =
        argument.substr(count == std::string::npos || argument.substr(last + 1) != "log" ? last + 1 : count + 1);
    std::size_t digits = 0;
    for (const char c : field) digits += c >= '0' && c <= '9';
    if (digits > kMostSweepDigits) return true;
  }
  return false;
}

// Brackets outside strings balance, and nothing follows the last one but a line end.
bool wholeJson(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
      ++depth;
    else if (c == '}' || c == ']') {
      if (--depth < 0) return false;
      if (depth == 0 && text.substr(i + 1) != "\n") return false;
    }
  }
  return depth == 0 && !inString && !text.empty();
}

}  // namespace
}  // namespace sarvelina

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sarvelina;
  static Discard discard;
  std::cerr.rdbuf(&discard);
  const Call call = callOf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (longSweep(call)) return 0;

  MemoryFileSystem files;
  if (call.hasCircuit) files.files["c"] = call.circuit;
  const auto before = files.files;
  std::vector<std::string> arguments = call.arguments;
  arguments.insert(arguments.begin(), "sarvelina-solve");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Standard output into memory for the length of the call.
  char* written = nullptr;
  std::size_t length = 0;
  std::FILE* memory = open_memstream(&written, &length);
  std::FILE* const standardOutput = stdout;
  stdout = memory;
  // Every picture is drawn as its scene, but neither encoded nor written.
  const solve::SolveServices services{
      files,
      [](const Canvas&) { return std::string(); },
      [](std::string_view, const std::string&) {},
      {[](const plot::Scene&) { return std::string(); }, [](std::span<const plot::Scene>) { return std::string(); }},
      {}};
  const int status = solve::solveMain(static_cast<int>(arguments.size()), argv.data(), services);
  stdout = standardOutput;
  std::fclose(memory);
  const std::string output(written, length);
  std::free(written);

  const std::string shown = fuzz::shown(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::require(status >= 0 && status <= 3, "status " + std::to_string(status) + " for " + shown);
  fuzz::require(status != 2 || output.empty(), "a bad call wrote on standard output: " + shown);
  fuzz::require(files.files == before && files.openFiles == 0, "the command touched a file: " + shown);
  bool json = false;
  for (std::size_t i = 0; i + 1 < call.arguments.size(); ++i) {
    if (call.arguments[i] == "--format") json = call.arguments[i + 1] == "json";
  }
  bool help = false;
  for (const std::string& argument : call.arguments)
    help = help || argument == "--help" || argument == "-h" || argument == "--version";
  if (json && !help && (status == 0 || status == 1)) {
    fuzz::require(wholeJson(output), "a JSON document that is not whole: " + shown + "\n" + fuzz::shown(output, 400));
  }
  return 0;
}
