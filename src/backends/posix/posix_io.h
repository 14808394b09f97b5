// The few system calls every file operation here is built from, with their
// retries after signals and their failures turned into FileFailure.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace sarvelina {

// The program's name for a failure the system reported as an errno value.
FileError fileErrorFromErrno(int error);

// A FileFailure that also carries the system's own account of it, for the
// messages told outside the page, which name the file and the reason.
struct SystemFileFailure : FileFailure {
  int systemError = 0;  // the errno value, 0 when the program itself refused
  std::string reason;   // what went wrong, in a few words
};

[[noreturn]] void fail(FileError error);
[[noreturn]] void fail(FileError error, int systemError, std::string reason);
[[noreturn]] void failErrno(int error);

// Owns one open descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  void reset();
  // Closes and returns what close found (0, or an errno value): on some
  // file systems a failed write only shows here.
  int close();

 private:
  int fd_;
};

// open(2), retried after a signal; returns the descriptor or -1 with errno set.
int openRetrying(const std::string& path, int flags, mode_t mode = 0);

// Writes every byte, at the file's position or at `offset`; throws FileFailure.
void writeAll(int fd, std::string_view bytes, std::optional<off_t> offset = std::nullopt);

// Reads from `offset` to the end of the file, at most `limit` bytes; throws FileFailure.
std::string readFrom(int fd, off_t offset, std::size_t limit);

// Cuts or extends the file to `length` bytes; throws FileFailure.
void resize(int fd, off_t length);

// Refuses an empty name and one with a NUL in it; throws FileFailure.
void checkFileName(const std::string& path);

// The folder a path's last name is in ("." for a bare name).
std::string directoryOf(const std::string& path);

bool isDirectory(const std::string& path);

// Flushes the file to the disk; throws FileFailure. Files that cannot be
// synchronised at all (pipes, devices) return at once.
void syncToDisk(int fd);

}  // namespace sarvelina
