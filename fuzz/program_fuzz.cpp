// The whole program driven by arbitrary keys, with its files in memory
// (never the real disk). Whatever is typed, the program must end by key 9
// (status 0) or be found waiting when the keys run out (status 3), without
// a crash or undefined behaviour, with the page sound at every look at the
// keyboard (text cursor on the grid, every pixel and colour 0-15) and with
// no stop but those the program can come to.
//
// The input: the first byte picks a disk fault (most values none), every
// other byte is one key press of that character code, except 0: "0 s" is
// the extended key with scan code s, and "0 0" (or a 0 at the end) is
// Ctrl+Break.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/files.h"
#include "testing/checked_run.h"

namespace sarvelina {
namespace {

constexpr int kFileErrors = static_cast<int>(FileError::MediaError) + 1;

void setDiskFault(MemoryFileSystem& files, std::uint8_t choice) {
  const auto error = static_cast<FileError>((choice & 0x0F) % kFileErrors);
  switch (choice >> 4) {
    case 10:
    case 11:
      files.openError = error;
      break;
    case 12:
    case 13:
      files.writeError = error;
      files.writeLimit = (choice & 0x0F) * 8u;
      break;
    case 14:
    case 15:
      files.commitError = error;
      break;
    default:
      break;
  }
}

void typeKeys(TestPlatform& platform, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      platform.type(std::string(1, static_cast<char>(data[i])));
    } else if (i + 1 < size && data[i + 1] != 0) {
      platform.typeExtended(data[++i]);
    } else {
      platform.typeBreak();
      ++i;
    }
  }
}

}  // namespace
}  // namespace sarvelina

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sarvelina;
  if (size == 0) return 0;
  CheckedRun run;
  addSampleCircuitFiles(run.files);
  setDiskFault(run.files, data[0]);
  typeKeys(run.platform, data + 1, size - 1);
  const std::string faults = run.finish();
  if (!faults.empty()) fuzz::fail(faults);
  return 0;
}
