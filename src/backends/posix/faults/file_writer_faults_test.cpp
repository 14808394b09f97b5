// The file writer on the real disk with each of its system calls failing in
// turn, and with its process killed before each in turn: the target is left
// with its old contents or its new ones, never mixed, a target that is not a
// regular file is never replaced, and nothing stays beside it once the next
// write has run.
//
// The calls are caught by the functions below, which stand in front of the
// C library's in this program; they do nothing until a child arms them.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/posix/file_writer.h"
#include "testing/disk_test.h"

namespace {

struct Injection {
  bool armed = false;
  long calls = 0;               // calls seen since the arming
  long failAt = -1;             // the call that fails
  long killAt = -1;             // the call before which the process kills itself
  std::string* seen = nullptr;  // the names of the calls, in order
};

Injection injection;

// Whether the call is to fail; errno is set then.
bool failHere(const char* name, int error = EIO) {
  if (!injection.armed) return false;
  const long call = injection.calls++;
  if (injection.seen != nullptr) *injection.seen += std::string(name) + " ";
  if (call == injection.killAt) ::raise(SIGKILL);
  if (call != injection.failAt) return false;
  errno = error;
  return true;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The calls the writer is built from. A write fails as a full disk would.
extern "C" {

// The mode an open passes only when it creates a file.
#define SARVELINA_MODE_OF(flags)                                    \
  mode_t mode = 0;                                                  \
  if (((flags)&O_CREAT) != 0 || ((flags)&O_TMPFILE) == O_TMPFILE) { \
    va_list arguments;                                              \
    va_start(arguments, flags);                                     \
    mode = static_cast<mode_t>(va_arg(arguments, int));             \
    va_end(arguments);                                              \
  }

int open(const char* path, int flags, ...) {
  SARVELINA_MODE_OF(flags)
  if (failHere("open")) return -1;
  static const auto real = next<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
  SARVELINA_MODE_OF(flags)
  if (failHere("openat")) return -1;
  static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
  return real(directory, path, flags, mode);
}

#define SARVELINA_INTERCEPT(result, name, error, parameters, arguments) \
  result name parameters {                                              \
    if (failHere(#name, error)) return -1;                              \
    static const auto real = next<result(*) parameters>(#name);         \
    return real arguments;                                              \
  }

SARVELINA_INTERCEPT(ssize_t, write, ENOSPC, (int fd, const void* bytes, size_t size), (fd, bytes, size))
SARVELINA_INTERCEPT(ssize_t, pwrite, ENOSPC, (int fd, const void* bytes, size_t size, off_t at), (fd, bytes, size, at))
SARVELINA_INTERCEPT(int, fsync, EIO, (int fd), (fd))
SARVELINA_INTERCEPT(int, ftruncate, EIO, (int fd, off_t length), (fd, length))
SARVELINA_INTERCEPT(int, rename, EIO, (const char* from, const char* to), (from, to))
SARVELINA_INTERCEPT(int, link, EIO, (const char* from, const char* to), (from, to))
SARVELINA_INTERCEPT(int, linkat, EIO, (int fromDirectory, const char* from, int toDirectory, const char* to, int flags),
                    (fromDirectory, from, toDirectory, to, flags))
SARVELINA_INTERCEPT(int, unlink, EIO, (const char* path), (path))
SARVELINA_INTERCEPT(int, unlinkat, EIO, (int directory, const char* path, int flags), (directory, path, flags))
SARVELINA_INTERCEPT(int, fchown, EPERM, (int fd, uid_t owner, gid_t group), (fd, owner, group))
SARVELINA_INTERCEPT(int, fchmod, EPERM, (int fd, mode_t mode), (fd, mode))
SARVELINA_INTERCEPT(int, flock, ENOLCK, (int fd, int operation), (fd, operation))
SARVELINA_INTERCEPT(int, fstat, EIO, (int fd, struct stat* status), (fd, status))
SARVELINA_INTERCEPT(int, fstatat, EIO, (int directory, const char* path, struct stat* status, int flags),
                    (directory, path, status, flags))
SARVELINA_INTERCEPT(int, stat, EIO, (const char* path, struct stat* status), (path, status))
SARVELINA_INTERCEPT(int, lstat, EIO, (const char* path, struct stat* status), (path, status))
SARVELINA_INTERCEPT(int, close, EIO, (int fd), (fd))
SARVELINA_INTERCEPT(ssize_t, readlink, EIO, (const char* path, char* into, size_t size), (path, into, size))

int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  const long argument = va_arg(arguments, long);
  va_end(arguments);
  if (failHere("fcntl")) return -1;
  static const auto real = next<int (*)(int, int, ...)>("fcntl");
  return real(fd, command, argument);
}

}  // extern "C"

namespace sarvelina {
namespace {

const std::string kOld(300, 'o');
const std::string kNew = " 1 , 2 , 3 , 4 , 5 ,";  // shorter, so that the in-place path cuts the file

// Exit statuses of a child.
constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kNoUser = 3;

struct Target {
  const char* name;
  // Makes the target afresh with its old contents; returns the path to write.
  std::function<std::string()> make;
  bool regular;          // else it must stay what it is
  bool inPlace = false;  // written over where it is, by an ordinary user
};

// Runs `step` in a child, as an ordinary user if asked; returns its exit
// status, or minus the signal that ended it.
int inChild(bool asOrdinaryUser, const std::function<int()>& step) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (asOrdinaryUser && !becomeOrdinaryUser()) ::_exit(kNoUser);
    ::_exit(step());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

int writeNew(const std::string& path) {
  try {
    writeFile(path, kNew, "file");
    return kWritten;
  } catch (const WriteError&) {
    return kFailed;
  }
}

class FileWriterFaultsTest : public ScratchDirectoryTest {
 protected:
  // The calls one whole write makes, in order.
  std::vector<std::string> callsOfAWrite(const Target& target) {
    const std::string path = target.make();
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    const int status = inChild(target.inPlace, [&] {
      std::string seen;
      injection = {true, 0, -1, -1, &seen};
      const int written = writeNew(path);
      injection.armed = false;
      [[maybe_unused]] const ssize_t sent = ::write(ends[1], seen.data(), seen.size());
      return written;
    });
    ::close(ends[1]);
    std::string names;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
      names.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    EXPECT_EQ(status, kWritten) << target.name;
    std::vector<std::string> calls;
    std::istringstream words(names);
    for (std::string word; words >> word;) calls.push_back(word);
    return calls;
  }

  // Every name under the scratch folder.
  std::vector<std::string> allNames() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(dir_, fs::directory_options::skip_permission_denied, ignored), end;
         it != end; it.increment(ignored)) {
      if (it->path().filename() != "probe") names.push_back(it->path().lexically_relative(dir_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  struct Tally {
    int failed = 0;    // the injected failure was reported
    int absorbed = 0;  // the write came through all the same (a best-effort step)
    int old = 0;
    int fresh = 0;
    int padded = 0;             // in place, killed between the padded write and the cut
    int leftBeside = 0;         // a temporary file right after, cleared by the next write
    std::string absorbedCalls;  // the names of those calls
  };

  // Fails, or kills, each call of a write in turn.
  Tally inject(const Target& target, bool kill, const std::vector<std::string>& calls) {
    Tally tally;
    for (std::size_t call = 0; call < calls.size(); ++call) {
      const std::string what =
          std::string(target.name) + (kill ? ", killed before call " : ", failing call ") + std::to_string(call);
      const std::string path = target.make();
      struct stat before {};
      ::lstat(path.c_str(), &before);
      const std::vector<std::string> names = allNames();
      const int status = inChild(target.inPlace, [&] {
        injection = {true, 0, kill ? -1 : static_cast<long>(call), kill ? static_cast<long>(call) : -1, nullptr};
        return writeNew(path);
      });
      if (status == kNoUser) {
        ADD_FAILURE() << "cannot become an ordinary user";
        return tally;
      }
      struct stat after {};
      ::lstat(path.c_str(), &after);
      if (!target.regular) {
        EXPECT_EQ(after.st_ino, before.st_ino) << what;
        EXPECT_EQ(after.st_mode, before.st_mode) << what;
      } else {
        const std::string result = readRaw(path);
        if (result == kOld) {
          ++tally.old;
        } else if (result == kNew) {
          ++tally.fresh;
        } else if (target.inPlace && kill && result == kNew + std::string(kOld.size() - kNew.size(), ' ')) {
          ++tally.padded;
        } else {
          ADD_FAILURE() << what << ": the file holds " << result.size() << " mixed bytes";
        }
        if (!kill) {
          EXPECT_EQ(result, status == kWritten ? kNew : kOld) << what << " (status " << status << ")";
        }
      }
      if (!kill) (status == kWritten ? tally.absorbed : tally.failed) += 1;
      if (!kill && status == kWritten) tally.absorbedCalls += calls[call] + " ";
      if (allNames() != names) {
        ++tally.leftBeside;
        inChild(target.inPlace, [&] { return writeNew(path); });
        EXPECT_EQ(allNames(), names) << what << ": the next write did not clear what was left";
      }
    }
    return tally;
  }

  void run(const Target& target) {
    const std::vector<std::string> calls = callsOfAWrite(target);
    ASSERT_FALSE(calls.empty());
    std::string list;
    for (const std::string& call : calls) list += call + " ";
    std::cout << target.name << ": " << calls.size() << " calls: " << list << "\n";
    const Tally failures = inject(target, false, calls);
    std::cout << "  each failing: reported " << failures.failed << ", absorbed " << failures.absorbed
              << " (the write whole all the same: " << failures.absorbedCalls << "), temporary file left "
              << failures.leftBeside << "\n";
    const Tally kills = inject(target, true, calls);
    if (target.regular) {
      std::cout << "  killed before each: old " << kills.old << ", new " << kills.fresh << ", padded " << kills.padded
                << ", temporary file left " << kills.leftBeside << " (all cleared by the next write)\n";
    } else {
      std::cout << "  killed before each: still what it was every time\n";
    }
    if (target.regular && !target.inPlace) {
      // The contents are on the disk before they take the old file's place.
      const auto flush = std::find(calls.begin(), calls.end(), "fsync");
      const auto rename = std::find(calls.begin(), calls.end(), "rename");
      EXPECT_TRUE(flush < rename && rename != calls.end()) << list;
    }
  }

  // An empty scratch folder, so that what a failed write left is seen.
  void freshFolder() {
    ScratchDirectoryTest::TearDown();  // opens the folders the last run closed
    fs::remove_all(dir_);
    fs::create_directory(dir_);
  }

  std::string oldFile(const std::string& name) {
    freshFolder();
    writeRaw(path(name), kOld);
    return path(name);
  }

  int reader_ = -1;
};

TEST_F(FileWriterFaultsTest, ReplacingAFile) {
  run({"replacing a file", [&] { return oldFile("c.txt"); }, true});
}

TEST_F(FileWriterFaultsTest, MakingANewFile) {
  const Target target{"making a new file",
                      [&] {
                        freshFolder();
                        return path("new.txt");
                      },
                      false};
  const std::vector<std::string> calls = callsOfAWrite(target);
  std::cout << target.name << ": " << calls.size() << " calls\n";
  // Whatever fails, the name holds nothing or the whole file.
  for (const bool kill : {false, true}) {
    for (std::size_t call = 0; call < calls.size(); ++call) {
      const std::string path = target.make();
      const int status = inChild(false, [&] {
        injection = {true, 0, kill ? -1 : static_cast<long>(call), kill ? static_cast<long>(call) : -1, nullptr};
        return writeNew(path);
      });
      const bool there = fs::exists(path);
      if (there) {
        EXPECT_EQ(readRaw(path), kNew) << call;
      }
      if (!kill) {
        EXPECT_EQ(there, status == kWritten) << call;
      }
    }
  }
}

TEST_F(FileWriterFaultsTest, WritingInPlaceInAFolderThatTakesNoNewFiles) {
  const auto make = [&] {
    freshFolder();
    fs::create_directory(dir_ / "closed");
    writeRaw(path("closed/c.txt"), kOld);
    handToOrdinaryUser({"", "closed", "closed/c.txt"});
    ::chmod(path("closed").c_str(), 0555);
    return path("closed/c.txt");
  };
  make();
  const std::string closed = inChildAsOrdinaryUser([&]() -> std::string {
    const int fd = ::open(path("closed/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return "";
    ::close(fd);
    ::unlink(path("closed/probe").c_str());
    return "the folder still takes new files";
  });
  if (!closed.empty()) GTEST_SKIP() << "No ordinary user to write in place as (" << closed << ")";
  run({"writing in place", make, true, true});
}

TEST_F(FileWriterFaultsTest, APipeStaysAPipe) {
  run({"a pipe with a reader",
       [&] {
         if (reader_ >= 0) ::close(reader_);
         freshFolder();
         ::mkfifo(path("pipe").c_str(), 0600);
         reader_ = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
         return path("pipe");
       },
       false});
  ::close(reader_);
}

TEST_F(FileWriterFaultsTest, ADeviceStaysADevice) {
  run({"/dev/null",
       [&] {
         freshFolder();
         return memoryDevice("null", "null");
       },
       false});
}

}  // namespace
}  // namespace sarvelina
