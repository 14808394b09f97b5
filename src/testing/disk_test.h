// Test support for code that works on the real disk: a scratch directory
// for each test, raw reads and writes that bypass the code under test, and
// a way to run checks as an ordinary user, whom permission bits hold back
// as they do not hold back the superuser.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "testing/scratch_directory.h"

namespace sarvelina {

namespace fs = std::filesystem;

// The user a superuser's test child becomes.
constexpr uid_t kNobody = 65534;

inline bool runningAsSuperuser() { return ::geteuid() == 0; }

// Gives up the superuser's rights, in a child process; false if that failed.
inline bool becomeOrdinaryUser() { return !runningAsSuperuser() || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0); }

// Runs `checks` in a child process as an ordinary user and returns what it
// returned: empty for success, else what went wrong.
inline std::string inChildAsOrdinaryUser(const std::function<std::string()>& checks) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(pipeEnds[0]);
    const std::string verdict = becomeOrdinaryUser() ? checks() : "cannot become an ordinary user";
    [[maybe_unused]] const ssize_t sent = ::write(pipeEnds[1], verdict.data(), verdict.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string verdict;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    verdict.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return verdict + " (the child died)";
  return verdict;
}

class ScratchDirectoryTest : public ::testing::Test {
 protected:
  // Directories a test closed are opened again, so that an ordinary user
  // can remove what is in them.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
      if (entry.is_directory(ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }

  std::string path(std::string_view name) const { return (dir_ / name).string(); }

  // Lets the ordinary user a superuser's child becomes own these names.
  void handToOrdinaryUser(const std::vector<std::string>& names) const {
    if (!runningAsSuperuser()) return;
    for (const std::string& name : names) ASSERT_EQ(::chown(path(name).c_str(), kNobody, kNobody), 0) << name;
  }

  // A memory device such as /dev/null or /dev/full ("null" or "full") under
  // `name` in the scratch folder: where the test is the superuser, a device
  // made there, so that a writer that went wrong could not replace the
  // system's own; else a link to the system's.
  std::string memoryDevice(const std::string& device, const std::string& name) const {
    const std::string system = "/dev/" + device;
    const std::string made = path(name);
    struct stat status {};
    if (runningAsSuperuser() && ::stat(system.c_str(), &status) == 0 &&
        ::mknod(made.c_str(), S_IFCHR | 0666, status.st_rdev) == 0) {
      // A folder on a file system mounted without devices cannot open it.
      const int fd = ::open(made.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) {
        ::close(fd);
        return made;
      }
      ::unlink(made.c_str());
    }
    fs::create_symlink(system, made);
    return made;
  }

  static void writeRaw(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string readRaw(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Names in a directory of the scratch one, so a test can see that no
  // temporary file stayed.
  std::vector<std::string> entries(std::string_view subdirectory = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / subdirectory))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDirectory scratch_;
  const fs::path dir_ = scratch_.path();
};

}  // namespace sarvelina
