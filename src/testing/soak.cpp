// The soak: a million random keys through the whole program (the screens,
// the value entry form, the file menu with its saves and loads, the stops),
// started again each time it ends, with its files in memory. The program's
// resident memory is read every 10,000 keys; once the first 10,000 have set
// it up, it must not grow by more than 1 MB.
//
// Usage: sarvelina-soak [KEYS]   (10^6 by default; exit 1 when memory grew)
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/platform.h"
#include "platform/program_end.h"
#include "program/run_program.h"
#include "testing/checked_run.h"
#include "testing/monkey.h"

namespace sarvelina {
namespace {

constexpr std::uint64_t kCheckEvery = 10'000;
constexpr long kAllowedGrowth = 1024 * 1024;

double megabytes(long bytes) { return static_cast<double>(bytes) / 1048576.0; }

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// The sample files under their own names; any other name a save or a load
// types is folded onto one more file, so that random names cannot pile up
// files in memory (which would be the test's growth, not the program's).
class FoldedFileSystem : public FileSystem {
 public:
  explicit FoldedFileSystem(MemoryFileSystem& files) : files_(files) {
    for (const auto& [name, contents] : files.files) names_.insert(name);
  }
  std::unique_ptr<InputFile> openForReading(const std::string& path) override {
    ++loads;
    return files_.openForReading(folded(path));
  }
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override {
    ++saves;
    return files_.openForWriting(folded(path));
  }
  unsigned loads = 0;  // loads and saves tried, whether or not they succeeded
  unsigned saves = 0;

 private:
  std::string folded(const std::string& path) const { return path.empty() || names_.contains(path) ? path : "otro"; }
  MemoryFileSystem& files_;
  std::set<std::string> names_;
};

// A user who never stops typing: every look at the keyboard finds a key.
class SoakPlatform : public Display, public Keyboard, public Console, public Clock {
 public:
  SoakPlatform(FileSystem& files, std::uint64_t keys) : platform_{*this, *this, *this, *this, files}, keys_(keys) {}

  Platform& platform() { return platform_; }
  bool done() const { return typed_ >= keys_; }
  std::uint64_t typed() const { return typed_; }

  void present(const Canvas&) override {}
  void giveBack(const Canvas&) override {}
  KeyEvent take() override {
    if (done()) throw ProgramEnd{3};
    ++typed_;
    if (typed_ % kCheckEvery == 0) check();
    const MonkeyKey key = monkey_.key();
    switch (key.kind) {
      case MonkeyKey::Kind::Break:
        return {KeyEvent::Kind::Break, {}};
      case MonkeyKey::Kind::Extended:
        return {KeyEvent::Kind::Key, std::string{'\0', static_cast<char>(key.code)}};
      case MonkeyKey::Kind::Character:
        break;
    }
    return {KeyEvent::Kind::Key, std::string(1, static_cast<char>(key.code))};
  }
  void discardWaiting() override {}
  void idle() override {}
  void write(std::string_view) override {}
  void beep() override {}
  void pause(int) override {}

  long baseline = 0;
  long largestGrowth = 0;

 private:
  void check() {
    const long resident = residentBytes();
    if (typed_ == kCheckEvery) baseline = resident;
    largestGrowth = std::max(largestGrowth, resident - baseline);
    if (typed_ == kCheckEvery || typed_ == 10 * kCheckEvery || typed_ == 100 * kCheckEvery || typed_ == keys_) {
      std::printf("after %9llu keys: resident %7.2f MB (%+.3f MB since 10^4 keys)\n",
                  static_cast<unsigned long long>(typed_), megabytes(resident), megabytes(resident - baseline));
      std::fflush(stdout);
    }
  }

  Platform platform_;
  std::uint64_t keys_;
  std::uint64_t typed_ = 0;
  Monkey monkey_{19700101};
};

}  // namespace
}  // namespace sarvelina

int main(int argc, char** argv) {
  using namespace sarvelina;
  const std::uint64_t keys = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
  MemoryFileSystem memory;
  addSampleCircuitFiles(memory);
  FoldedFileSystem files(memory);
  SoakPlatform soak(files, keys);
  unsigned runs = 0;
  while (!soak.done()) {
    // A fault now and then, as the monkey has them, and none the rest of the time.
    memory.openError.reset();
    memory.writeError.reset();
    memory.commitError.reset();
    setDiskFault(memory, runs);
    runProgram(soak.platform());
    ++runs;
  }
  std::printf("%u runs of the program, %u loads and %u saves tried, %d saves made\n", runs, files.loads, files.saves,
              memory.commits);
  std::printf("largest growth after 10^4 keys %.3f MB (allowed 1 MB)\n", megabytes(soak.largestGrowth));
  if (soak.largestGrowth > kAllowedGrowth) {
    std::printf("FAIL: the program's memory grew\n");
    return 1;
  }
  return 0;
}
