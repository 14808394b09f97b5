// For the monkey test and the fuzzers: the whole program run on the test
// twin of the platform with its files held in memory, and the checks that
// every run must pass whatever keys it was given. The page is looked at
// each time the program shows it, which is before every look at the
// keyboard, so a fault is caught at the key that caused it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "application/application.h"
#include "device/canvas.h"
#include "entry/circuit_file.h"
#include "platform/files.h"
#include "program/run_program.h"
#include "testing/memory_file_system.h"
#include "testing/test_platform.h"

namespace sarvelina {

// What is wrong with the text cursor and the colours: a cursor off the grid
// (column 81 is the line-full state), a foreground outside 0-15, a palette
// entry other than 0 that no longer shows its own colour. Empty when all is well.
inline std::string cursorAndColourFaults(const Canvas& page) {
  const TextCursor& cursor = page.cursor();
  if (cursor.row < 1 || cursor.row > kTextRows || cursor.column < 1 || cursor.column > kTextColumns + 1) {
    return "text cursor at row " + std::to_string(cursor.row) + ", column " + std::to_string(cursor.column);
  }
  if (page.foreground() < 0 || page.foreground() > 15) {
    return "foreground colour " + std::to_string(page.foreground());
  }
  if (page.palette()[0] > 15) return "palette entry 0 shows " + std::to_string(page.palette()[0]);
  for (std::size_t entry = 1; entry < page.palette().size(); ++entry) {
    if (page.palette()[entry] != entry) return "palette entry " + std::to_string(entry) + " changed";
  }
  return {};
}

// The same, and a pixel value outside 0-15.
inline std::string pageFaults(const Canvas& page) {
  if (std::string fault = cursorAndColourFaults(page); !fault.empty()) return fault;
  for (std::size_t i = 0; i < page.pixels().size(); ++i) {
    if (page.pixels()[i] > 15) {
      return "pixel (" + std::to_string(i % kPageWidth) + ", " + std::to_string(i / kPageWidth) + ") holds " +
             std::to_string(page.pixels()[i]);
    }
  }
  return {};
}

namespace checked_run_detail {

// The stops the program can come to, and the stop lines each may name.
struct KnownStop {
  std::string_view message;
  std::string_view lines[2];
};

inline constexpr KnownStop kKnownStops[] = {
    {"Division by zero", {"130", "140"}},
    {"Overflow", {"130", "140"}},  // the analysis, or a number in a loaded file
    {"Overflow", {"181", "181"}},
    {"Input past end of file", {"181", "181"}},
};

inline bool isFileMessage(std::string_view message) {
  for (int error = static_cast<int>(FileError::NotFound); error <= static_cast<int>(FileError::MediaError); ++error) {
    if (fileErrorMessage(static_cast<FileError>(error)) == message) return true;
  }
  return false;
}

inline bool isKnownStop(std::string_view message, std::string_view line) {
  if (isFileMessage(message)) return line == "181";
  for (const KnownStop& stop : kKnownStops) {
    if (stop.message == message && (stop.lines[0] == line || stop.lines[1] == line)) return true;
  }
  return false;
}

inline bool isUpperHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

}  // namespace checked_run_detail

// What is wrong with what a run wrote to its console. A run that ended by
// key 9 wrote nothing; a run whose keys ran out wrote nothing or exactly
// one stop: a message the program can reach, at a stop line where it can
// arise, or the break, each followed by the key prompt (which the run's
// end leaves unanswered).
inline std::string consoleFaults(int status, std::string_view console) {
  using namespace checked_run_detail;
  if (console.empty()) return {};
  if (status != 3)
    return "status " + std::to_string(status) + " after the console text \"" + std::string(console) + "\"";
  constexpr std::string_view kPrompt = "\nHit any key to return to system";
  const std::string fault = "unexpected console text \"" + std::string(console) + "\"";
  if (!console.ends_with(kPrompt)) return fault;
  std::string_view stop = console.substr(0, console.size() - kPrompt.size());
  if (stop == "*Break*") return {};

  // "\n<message> in line <line> of module SARVELIN at address 1A4F:<site>\n"
  constexpr std::string_view kLine = " in line ";
  constexpr std::string_view kModule = " of module SARVELIN at address 1A4F:";
  if (!stop.starts_with('\n') || !stop.ends_with('\n')) return fault;
  stop = stop.substr(1, stop.size() - 2);
  const std::size_t lineAt = stop.find(kLine);
  const std::size_t moduleAt = stop.find(kModule);
  if (lineAt == std::string_view::npos || moduleAt == std::string_view::npos || moduleAt < lineAt) return fault;
  const std::string_view message = stop.substr(0, lineAt);
  const std::string_view line = stop.substr(lineAt + kLine.size(), moduleAt - lineAt - kLine.size());
  const std::string_view site = stop.substr(moduleAt + kModule.size());
  if (site.size() != 4 || !isUpperHex(site) || site == "0000") return fault;
  if (!isKnownStop(message, line)) return "a stop the program never comes to: " + fault;
  return {};
}

// The test twin that checks the cursor and the colours every time the
// program shows the page (the pixels, which only a drawing fault could
// spoil, are checked at the end), and keeps the first fault it finds.
class CheckedPlatform : public TestPlatform {
 public:
  explicit CheckedPlatform(FileSystem& files) : TestPlatform(files) {}

  void present(const Canvas& page) override {
    TestPlatform::present(page);
    if (firstFault.empty()) {
      const std::string fault = cursorAndColourFaults(page);
      if (!fault.empty()) firstFault = "after " + std::to_string(presents) + " looks: " + fault;
    }
  }

  std::string firstFault;
};

// Circuit files for the runs to load, one-letter names so that random keys
// find them: the defaults, one number short, a number too large, circuits
// that stop the analysis or throw the graph far off the page, and files
// laid out otherwise than the program writes them.
inline void addSampleCircuitFiles(MemoryFileSystem& files) {
  files.files["a"] = " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,";
  files.files["b"] = " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 ,";
  files.files["c"] = "1 2 3 1E39 5 6 7 8 9 10 11 12 13 14 15";
  files.files["d"] = "50000,5000,5000,300,0,12,.025,.7,200,47,47,600,100,0,0";  // RL = 0
  files.files["e"] =
      "1\r\n-2\r\n3E30\r\n-4E30\r\n5\r\n3E38\r\n7\r\n8\r\n1E-30\r\n&H10\r\n11#\r\n12%\r\n"
      "40000%\r\nabc\r\n15\x1a 16";
  files.files["f"] = " 1E+30 , 1E+30 , 1E-30 , -1E-30 , 1E+30 , 3E+38 , 0 , 0 , 1E-38 , 0 , 0 , 0 , 0 , 0 , 0 ,";
  files.files["h"] = " 1 , 1 , 1 , 1 , 1 , 1E+30 , 0 , 0 , 1 , 0 , 0 , 0 , 0 , 0 , 0 ,";
}

// One whole run: the files, the platform and the program. Type keys into
// `platform`, then call finish().
struct CheckedRun {
  MemoryFileSystem files;
  CheckedPlatform platform{files};
  Application app{platform.platform()};

  // Runs the program until it ends or its keys run out; returns everything
  // found wrong, empty when the run was sound.
  std::string finish() {
    const int status = runProgram(app);
    std::string faults;
    if (status != 0 && status != 3) faults += "exit status " + std::to_string(status) + "; ";
    if (!platform.gaveBack) faults += "the display was not given back; ";
    if (!platform.firstFault.empty()) faults += platform.firstFault + "; ";
    if (const std::string page = pageFaults(app.terminal.canvas); !page.empty()) faults += "at the end: " + page + "; ";
    if (const std::string console = consoleFaults(status, platform.console); !console.empty()) faults += console + "; ";
    if (files.openFiles != 0) faults += std::to_string(files.openFiles) + " files left open; ";
    return faults;
  }
};

}  // namespace sarvelina
