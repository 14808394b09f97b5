#include "backends/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "backends/posix/in_place_output_file.h"
#include "backends/posix/posix_io.h"
#include "backends/posix/temporary_file.h"

namespace sarvelina {

namespace {

constexpr std::size_t kBufferSize = 16 * 1024;
// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

void checkName(const std::string& path) {
  if (path.empty()) fail(FileError::EmptyName);
  if (path.find('\0') != std::string::npos) fail(FileError::BadName);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string lastComponentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// ENOENT does not say whether the file or a directory on the way to it is
// missing; the two have different messages.
FileError whatIsMissing(const std::string& path) {
  return isDirectory(directoryOf(path)) ? FileError::NotFound : FileError::PathNotFound;
}

std::string readLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) failErrno(errno);
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

// The file a name finally stands for once its symbolic links are followed,
// so that a save replaces the file a link points to and keeps the link.
std::string followLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    const std::string link = readLink(path);
    path = link.starts_with('/') ? link : directoryOf(path) + "/" + link;
  }
  failErrno(ELOOP);
}

// Makes the rename itself durable. Best effort: the new file is complete
// either way, and not every file system lets a directory be synchronised.
void syncDirectory(const std::string& directory) {
  const Descriptor fd(openRetrying(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(Descriptor fd) : fd_(std::move(fd)), buffer_(kBufferSize) {}

  int readByte() override {
    if (next_ == end_ && !refill()) return -1;
    return buffer_[next_++];
  }

  // What is buffered first, then straight from the file into the caller's block.
  std::size_t read(char* into, std::size_t size) override {
    if (next_ < end_) {
      const std::size_t count = std::min(size, end_ - next_);
      std::memcpy(into, buffer_.data() + next_, count);
      next_ += count;
      return count;
    }
    return ended_ ? 0 : readSome(into, size);
  }

 private:
  bool refill() {
    if (ended_) return false;
    next_ = 0;
    end_ = readSome(buffer_.data(), buffer_.size());
    return end_ > 0;
  }

  // One read(2), retried after a signal; 0 at the end of the file.
  std::size_t readSome(void* into, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), into, size);
      if (got >= 0) {
        ended_ = got == 0;
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) failErrno(errno);
    }
  }

  Descriptor fd_;
  std::vector<std::uint8_t> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

// The new contents go to a temporary file beside the old one; commit
// flushes them and moves the temporary file into the old one's place.
class ReplacingOutputFile : public OutputFile {
 public:
  ReplacingOutputFile(std::unique_ptr<TemporaryFile> temporary, std::string target)
      : temporary_(std::move(temporary)), target_(std::move(target)) {}

  void write(std::string_view bytes) override {
    guard([&] {
      pending_.append(bytes);
      if (pending_.size() >= kBufferSize) flush();
    });
  }

  void commit() override {
    guard([&] {
      flush();
      syncToDisk(temporary_->fd());
      temporary_->moveTo(target_);
    });
    syncDirectory(directoryOf(target_));
  }

 private:
  // Any failure removes the temporary file before it is reported.
  template <typename Step>
  void guard(Step step) {
    if (temporary_->fd() < 0) fail(FileError::AccessError);
    try {
      step();
    } catch (const FileFailure&) {
      temporary_->discard();
      throw;
    }
  }

  void flush() {
    writeAll(temporary_->fd(), pending_);
    pending_.clear();
  }

  std::unique_ptr<TemporaryFile> temporary_;
  std::string target_;
  std::string pending_;
};

// Devices and pipes hold no contents to keep: the bytes are gathered and
// written to them at commit.
class DeviceOutputFile : public OutputFile {
 public:
  explicit DeviceOutputFile(std::string target) : target_(std::move(target)) {}

  void write(std::string_view bytes) override { pending_.append(bytes); }

  void commit() override {
    Descriptor fd(openRetrying(target_, O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) failErrno(errno);
    writeAll(fd.get(), pending_);
    syncToDisk(fd.get());
    if (const int error = fd.close(); error != 0) failErrno(error);
  }

 private:
  std::string target_;
  std::string pending_;
};

// Opens the existing file for writing without changing it, to refuse at
// once what could not be written (a read-only file, a write-protected disk).
void checkWritable(const std::string& target) {
  Descriptor probe(openRetrying(target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (probe.get() < 0) failErrno(errno);
}

}  // namespace

std::unique_ptr<InputFile> PosixFileSystem::openForReading(const std::string& path) {
  checkName(path);
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe.
  Descriptor fd(openRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ENOENT) fail(whatIsMissing(path));
    failErrno(error);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) failErrno(errno);
  // Only a regular file has an end: a directory cannot be read as a file,
  // and a pipe or a device could keep a load waiting or reading for ever.
  if (!S_ISREG(status.st_mode)) fail(FileError::AccessError);
  return std::make_unique<PosixInputFile>(std::move(fd));
}

std::unique_ptr<OutputFile> PosixFileSystem::openForWriting(const std::string& path) {
  checkName(path);
  const std::string target = followLinks(path);
  const std::string directory = directoryOf(target);

  struct stat old {};
  if (::lstat(target.c_str(), &old) != 0) {
    const int error = errno;
    if (error != ENOENT) failErrno(error);
    // A name ending in "/" can only be a directory, never a new file.
    if (lastComponentOf(target).empty()) fail(FileError::AccessError);
    if (!isDirectory(directory)) fail(FileError::PathNotFound);
    // A new file: created as the user's defaults (umask) say.
    auto temporary = std::make_unique<TemporaryFile>();
    if (const int createError = temporary->create(directory, 0666); createError != 0) failErrno(createError);
    clearLeftovers(directory);
    return std::make_unique<ReplacingOutputFile>(std::move(temporary), target);
  }

  if (S_ISDIR(old.st_mode)) fail(FileError::AccessError);
  checkWritable(target);
  if (!S_ISREG(old.st_mode)) return std::make_unique<DeviceOutputFile>(target);

  // Private until it carries the old file's owner and permissions.
  auto temporary = std::make_unique<TemporaryFile>();
  const int error = temporary->create(directory, 0600);
  // The file may be written but nothing may be added beside it.
  if (error == EACCES || error == EPERM) return std::make_unique<InPlaceOutputFile>(target);
  if (error != 0) failErrno(error);
  // The owner first: changing it clears the set-id bits that the mode then restores.
  // Only a privileged user may give the file away; otherwise it stays the saver's.
  [[maybe_unused]] const int owned = ::fchown(temporary->fd(), old.st_uid, old.st_gid);
  if (::fchmod(temporary->fd(), old.st_mode & 07777) != 0) failErrno(errno);
  clearLeftovers(directory);
  return std::make_unique<ReplacingOutputFile>(std::move(temporary), target);
}

}  // namespace sarvelina
