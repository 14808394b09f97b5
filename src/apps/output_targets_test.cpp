// Every writer of the programs against every kind of thing a name can stand
// for: the runner's snapshot, sarvelina-solve's plot (the real program), the
// window's F12 picture and the circuit save. A regular file is replaced
// whole, a device or a pipe is written through and stays what it is,
// anything else is refused and stays; a link is followed only where the
// system's rule for sticky shared folders allows; the F12 picture never
// touches a name that is taken. Every refusal names the file asked for.
// The devices are /dev/null and /dev/full (where the test is the superuser,
// copies of them made in the scratch folder), and every name ends in ".png",
// which the plot asks of its file's name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/headless/snapshot.h"
#include "backends/posix/posix_file_system.h"
#include "device/canvas.h"
#include "entry/circuit_file.h"
#include "testing/disk_test.h"
#ifdef SARVELINA_WITH_WINDOW
#include "backends/sdl/picture_file.h"
#endif

namespace sarvelina {
namespace {

constexpr std::string_view kPng = "\x89PNG";
constexpr std::string_view kCircuit = " 1 , 2 , 3 ,";

// What a writer did to the target.
enum class Outcome {
  Written,         // the file (the one a link points to) holds the new contents
  WrittenThrough,  // a device or a pipe got the bytes and is still what it was
  Refused,         // the writer failed and the target is as it was
};

struct Writer {
  std::string name;
  // Writes the new contents to `path`; returns "" or the failure's message.
  std::function<std::string(const std::string& path)> write;
  std::string_view starts;          // how the new contents start
  bool keepsTakenNames;             // refuses any name that is taken (the F12 picture)
  bool namesTheFile;                // its messages name the file (all but the page's)
  bool asksForAnExtension = false;  // refuses a name that does not end in .png, .svg or .pdf (the plot)
};

std::string caught(const std::function<void()>& step) {
  try {
    step();
    return "";
  } catch (const std::exception& error) {
    return error.what();
  } catch (const FileFailure& failure) {
    return std::string(fileErrorMessage(failure.error));
  }
}

// sarvelina-solve --plot PATH; "" when it exits 0, else its status and error.
// The picture is kept small enough for a pipe's buffer, as the pipe target
// is read only once the writer has ended.
std::string plotWith(const std::string& path) {
  int errors[2];
  if (::pipe(errors) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ::close(errors[0]);
    ::alarm(20);  // a writer left waiting on a pipe is a failure, not a hung test
    ::execl(SARVELINA_SOLVE, "sarvelina-solve", "--size", "400x250", "--plot", path.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(errors[1]);
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(got));
  ::close(errors[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return "status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ": " + message;
}

std::vector<Writer> writers() {
  std::vector<Writer> all = {
      {"snapshot", [](const std::string& path) { return caught([&] { writeSnapshot(Canvas{}, path); }); }, kPng, false,
       true},
      {"plot", plotWith, kPng, false, true, true},
      {"circuit save",
       [](const std::string& path) {
         return caught([&] {
           PosixFileSystem files;
           const auto output = files.openForWriting(path);
           output->write(kCircuit);
           output->commit();
         });
       },
       kCircuit, false, false},
  };
#ifdef SARVELINA_WITH_WINDOW
  all.push_back({"F12 picture", [](const std::string& path) { return caught([&] { writePicture(Canvas{}, path); }); },
                 kPng, true, true});
#endif
  return all;
}

// What a name stands for, to see that a refused write left it alone.
struct Seen {
  bool exists = false;
  mode_t mode = 0;
  ino_t inode = 0;
  uid_t owner = 0;
  std::string bytes;  // of a regular file, through links
};

Seen see(const std::string& path) {
  Seen seen;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return seen;
  seen = {true, status.st_mode, status.st_ino, status.st_uid, {}};
  struct stat followed {};
  if (::stat(path.c_str(), &followed) == 0 && S_ISREG(followed.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    seen.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seen;
}

// Reads a pipe target while it is written, so that a picture bigger than
// the pipe's buffer does not keep its writer waiting.
class PipeDrain {
 public:
  explicit PipeDrain(int fd) : fd_(fd) {
    if (fd_ >= 0) reading_ = std::thread([this] { drain(); });
  }
  PipeDrain(const PipeDrain&) = delete;
  PipeDrain& operator=(const PipeDrain&) = delete;
  ~PipeDrain() { finish(); }

  // What came through, once the writer is done.
  std::string finish() {
    done_ = true;
    if (reading_.joinable()) reading_.join();
    readWhatIsThere();
    return bytes_;
  }

 private:
  // The pipe is read without waiting: until a writer opens it, it reads as ended.
  void drain() {
    while (!done_) {
      if (!readWhatIsThere()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool readWhatIsThere() {
    if (fd_ < 0) return false;
    bool got = false;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0; got = true) {
      bytes_.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  int fd_;
  std::string bytes_;
  std::atomic<bool> done_ = false;
  std::thread reading_;
};

class OutputTargetsTest : public ScratchDirectoryTest {
 protected:
  struct Target {
    std::string name;
    // Makes the target in the scratch folder; returns the path to write to.
    std::function<std::string()> make;
    Outcome outcome;              // for the writers that replace
    Outcome outcomeKeeping;       // for the F12 picture
    std::string message;          // part of the refusal of the writers that name the file
    std::string pageMessage;      // the circuit save's refusal, as the page tells it
    bool asOrdinaryUser = false;  // permission bits do not hold back the superuser
    bool pictureName = true;      // the name ends in ".png"
  };

  void TearDown() override {
    if (reader_ >= 0) ::close(reader_);
    ScratchDirectoryTest::TearDown();
  }

  // Runs every writer on a fresh target of each kind and checks the outcome.
  void check(const std::vector<Target>& targets) {
    for (const Writer& writer : writers()) {
      for (const Target& target : targets) {
        const std::string cell = writer.name + " x " + target.name;
        ScratchDirectoryTest::TearDown();  // opens the folders the last cell closed
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        const std::string path = target.make();
        const Seen before = see(path);
        const std::vector<std::string> names = allNames();
        PipeDrain drain(reader_);
        const std::string failure = target.asOrdinaryUser && runningAsSuperuser()
                                        ? inChildAsOrdinaryUser([&] { return "done:" + writer.write(path); }).substr(5)
                                        : writer.write(path);
        const std::string piped = drain.finish();
        const bool badName = writer.asksForAnExtension && !target.pictureName;
        const Outcome expected = badName                  ? Outcome::Refused
                                 : writer.keepsTakenNames ? target.outcomeKeeping
                                                          : target.outcome;
        const Seen after = see(path);
        switch (expected) {
          case Outcome::Written:
            EXPECT_EQ(failure, "") << cell;
            EXPECT_TRUE(after.bytes.starts_with(writer.starts)) << cell;
            if (before.exists) {
              EXPECT_EQ(after.mode, before.mode) << cell;
              EXPECT_EQ(after.owner, before.owner) << cell;
            }
            break;
          case Outcome::WrittenThrough:
            EXPECT_EQ(failure, "") << cell;
            EXPECT_EQ(after.mode, before.mode) << cell;
            EXPECT_EQ(after.inode, before.inode) << cell;
            if (reader_ >= 0) {
              EXPECT_TRUE(piped.starts_with(writer.starts)) << cell;
            }
            break;
          case Outcome::Refused: {
            EXPECT_NE(failure, "") << cell;
            // The F12 picture does not look at what has the name.
            const std::string& part = badName                                   ? "the picture's name must end in"
                                      : !writer.namesTheFile                    ? target.pageMessage
                                      : writer.keepsTakenNames && before.exists ? "File exists"
                                                                                : target.message;
            EXPECT_NE(failure.find(part), std::string::npos) << cell << ": " << failure;
            if (writer.namesTheFile) {
              EXPECT_NE(failure.find(path), std::string::npos) << cell << ": " << failure;
            }
            EXPECT_EQ(after.exists, before.exists) << cell;
            EXPECT_EQ(after.mode, before.mode) << cell;
            EXPECT_EQ(after.inode, before.inode) << cell;
            EXPECT_EQ(after.bytes, before.bytes) << cell;
            break;
          }
        }
        // Nothing is left beside the target: at most the file a write created.
        std::vector<std::string> now = allNames();
        if (!before.exists && expected == Outcome::Written)
          std::erase(now, fs::path(path).lexically_relative(dir_).string());
        EXPECT_EQ(now, names) << cell;
        if (reader_ >= 0) ::close(std::exchange(reader_, -1));
        std::cout << cell << ": " << (failure.empty() ? "written" : failure) << "\n";
      }
    }
  }

  // Every name under the scratch folder, so that no temporary file can stay unseen.
  std::vector<std::string> allNames() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(dir_, fs::directory_options::skip_permission_denied, ignored), end;
         it != end; it.increment(ignored)) {
      names.push_back(it->path().lexically_relative(dir_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string regularFile(const std::string& name, mode_t mode) const {
    writeRaw(path(name), "old contents, longer than the new circuit file's");
    ::chmod(path(name).c_str(), mode);
    return path(name);
  }

  int reader_ = -1;  // the reading end of a pipe target
};

TEST_F(OutputTargetsTest, EveryWriterOnEveryKindOfTarget) {
  const std::vector<Target> targets = {
      {"regular file", [&] { return regularFile("old.png", 0640); }, Outcome::Written, Outcome::Refused, "", ""},
      {"missing", [&] { return path("new.png"); }, Outcome::Written, Outcome::Written, "", ""},
      {"null device", [&] { return memoryDevice("null", "null.png"); }, Outcome::WrittenThrough, Outcome::Refused, "",
       ""},
      {"link x.png to /dev/null",
       [&] {
         fs::create_symlink("/dev/null", dir_ / "x.png");
         return path("x.png");
       },
       Outcome::WrittenThrough, Outcome::Refused, "", ""},
      // By its own name, which the plot refuses before it writes anything.
      {"/dev/null", [] { return std::string("/dev/null"); }, Outcome::WrittenThrough, Outcome::Refused, "", "", false,
       false},
      {"full device", [&] { return memoryDevice("full", "full.png"); }, Outcome::Refused, Outcome::Refused,
       "No space left on device", "Disk full"},
      {"FIFO with a reader",
       [&] {
         ::mkfifo(path("pipe.png").c_str(), 0666);
         reader_ = ::open(path("pipe.png").c_str(), O_RDONLY | O_NONBLOCK);
         return path("pipe.png");
       },
       Outcome::WrittenThrough, Outcome::Refused, "", ""},
      {"FIFO without a reader",
       [&] {
         ::mkfifo(path("pipe.png").c_str(), 0666);
         return path("pipe.png");
       },
       Outcome::Refused, Outcome::Refused, "the pipe has no reader", "Disk not ready"},
      {"directory",
       [&] {
         fs::create_directory(dir_ / "folder.png");
         return path("folder.png");
       },
       Outcome::Refused, Outcome::Refused, "Is a directory", "Path/File access error"},
      {"socket",
       [&] {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, path("socket.png").c_str(), sizeof address.sun_path - 1);
         ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
         ::close(fd);
         return path("socket.png");
       },
       Outcome::Refused, Outcome::Refused, "not a file, a device or a pipe", "Path/File access error"},
      {"own link",
       [&] {
         regularFile("aimed.png", 0600);
         fs::create_symlink("aimed.png", dir_ / "link.png");
         return path("link.png");
       },
       Outcome::Written, Outcome::Refused, "", ""},
      {"own link in a sticky shared folder",
       [&] {
         regularFile("aimed.png", 0600);
         fs::create_directory(dir_ / "shared");
         ::chmod(path("shared").c_str(), 01777);
         fs::create_symlink("../aimed.png", dir_ / "shared/link.png");
         return path("shared/link.png");
       },
       Outcome::Written, Outcome::Refused, "", ""},
      {"link loop",
       [&] {
         fs::create_symlink("loop.png", dir_ / "loop.png");
         return path("loop.png");
       },
       Outcome::Refused, Outcome::Refused, "Too many levels of symbolic links", "Path not found"},
      {"read-only file",
       [&] {
         regularFile("locked.png", 0444);
         handToOrdinaryUser({"", "locked.png"});
         return path("locked.png");
       },
       Outcome::Refused, Outcome::Refused, "Permission denied", "Path/File access error", true},
      {"file in a read-only folder",
       [&] {
         fs::create_directory(dir_ / "closed");
         regularFile("closed/in.png", 0644);
         handToOrdinaryUser({"", "closed", "closed/in.png"});
         ::chmod(path("closed").c_str(), 0555);
         return path("closed/in.png");
       },
       Outcome::Written, Outcome::Refused, "", "", true},
      {"new file in a read-only folder",
       [&] {
         fs::create_directory(dir_ / "closed");
         handToOrdinaryUser({"", "closed"});
         ::chmod(path("closed").c_str(), 0555);
         return path("closed/new.png");
       },
       Outcome::Refused, Outcome::Refused, "Permission denied", "Path/File access error", true},
  };
  check(targets);
}

// Cells that need the superuser: a link another user planted in a sticky
// shared folder, an owner kept that is not the writer.
TEST_F(OutputTargetsTest, ForeignLinksAndOwnersNeedTheSuperuser) {
  if (!runningAsSuperuser()) GTEST_SKIP() << "needs the superuser (chown to nobody, a link owned by nobody)";
  const std::vector<Target> targets = {
      {"someone else's file",
       [&] {
         regularFile("theirs.png", 0604);
         handToOrdinaryUser({"theirs.png"});
         return path("theirs.png");
       },
       Outcome::Written, Outcome::Refused, "", ""},
      // The victim's file sits in a folder only its owner may enter; the link
      // to it in the shared folder is nobody's.
      {"foreign link in a sticky shared folder",
       [&] {
         fs::create_directory(dir_ / "private");
         regularFile("private/victim.png", 0600);
         ::chmod(path("private").c_str(), 0700);
         fs::create_directory(dir_ / "shared");
         ::chmod(path("shared").c_str(), 01777);
         fs::create_symlink(path("private/victim.png"), dir_ / "shared/planted.png");
         EXPECT_EQ(::lchown(path("shared/planted.png").c_str(), kNobody, kNobody), 0);
         return path("shared/planted.png");
       },
       Outcome::Refused, Outcome::Refused, "Permission denied", "Permission denied"},
      // The folder's owner may leave links there for anyone.
      {"the shared folder's owner's link",
       [&] {
         regularFile("aimed.png", 0644);
         fs::create_directory(dir_ / "shared");
         ::chmod(path("shared").c_str(), 01777);
         EXPECT_EQ(::chown(path("shared").c_str(), kNobody, kNobody), 0);
         fs::create_symlink("../aimed.png", dir_ / "shared/link.png");
         EXPECT_EQ(::lchown(path("shared/link.png").c_str(), kNobody, kNobody), 0);
         return path("shared/link.png");
       },
       Outcome::Written, Outcome::Refused, "", ""},
  };
  check(targets);
}

// Standard output named as a file (through a link with the name the plot
// asks for): the picture follows the report down the pipe.
TEST(PlotToStandardOutput, GoesDownThePipeAfterTheReport) {
  const ScratchDirectory dir;
  fs::create_symlink("/dev/stdout", dir.file("out.png"));
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::alarm(20);
    ::execl(SARVELINA_SOLVE, "sarvelina-solve", "--format", "csv", "--plot", dir.file("out.png").c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::size_t picture = bytes.find(kPng);
  ASSERT_NE(picture, std::string::npos);
  EXPECT_GT(picture, 0u);  // the report came first
  EXPECT_NE(bytes.find("IEND", picture), std::string::npos);
}

}  // namespace
}  // namespace sarvelina
