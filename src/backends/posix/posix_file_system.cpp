#include "backends/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace sarvelina {

namespace {

constexpr std::size_t kBufferSize = 16 * 1024;
// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
constexpr int kTemporaryNameAttempts = 100;

[[noreturn]] void fail(FileError error) { throw FileFailure{error}; }
[[noreturn]] void failErrno(int error) { fail(fileErrorFromErrno(error)); }

// Owns one open descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  // Closes and reports what close found (0, or an errno value): on some
  // file systems a failed write only shows here.
  int close() {
    const int fd = std::exchange(fd_, -1);
    if (fd < 0 || ::close(fd) == 0) return 0;
    return errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

int openRetrying(const std::string& path, int flags, mode_t mode = 0) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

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

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      failErrno(errno);
    }
    // A write that takes nothing and reports nothing has run out of room.
    if (written == 0) fail(FileError::DiskFull);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Flushes the file to the disk. Some files cannot be synchronised at all
// (EINVAL: pipes, devices, a few file systems); for them there is nothing to wait for.
void syncToDisk(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == ENOTSUP) return;
    failErrno(errno);
  }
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
    while (!ended_ && size > 0) {
      const ssize_t got = ::read(fd_.get(), into, size);
      if (got < 0) {
        if (errno == EINTR) continue;
        failErrno(errno);
      }
      ended_ = got == 0;
      return static_cast<std::size_t>(got);
    }
    return 0;
  }

 private:
  bool refill() {
    if (ended_) return false;
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buffer_.data(), buffer_.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        failErrno(errno);
      }
      next_ = 0;
      end_ = static_cast<std::size_t>(got);
      ended_ = got == 0;
      return !ended_;
    }
  }

  Descriptor fd_;
  std::vector<std::uint8_t> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

// The new contents go to a temporary file beside the old one; commit
// flushes them and renames the temporary file into the old one's place.
class ReplacingOutputFile : public OutputFile {
 public:
  ReplacingOutputFile(Descriptor fd, std::string temporaryPath, std::string target)
      : fd_(std::move(fd)), temporaryPath_(std::move(temporaryPath)), target_(std::move(target)) {}
  ReplacingOutputFile(const ReplacingOutputFile&) = delete;
  ReplacingOutputFile& operator=(const ReplacingOutputFile&) = delete;
  ~ReplacingOutputFile() override { discard(); }

  void write(std::string_view bytes) override {
    guard([&] {
      pending_.append(bytes);
      if (pending_.size() >= kBufferSize) flush();
    });
  }

  void commit() override {
    guard([&] {
      flush();
      syncToDisk(fd_.get());
      if (const int error = fd_.close(); error != 0) failErrno(error);
      if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) failErrno(errno);
      temporaryPath_.clear();
    });
    syncDirectory(directoryOf(target_));
  }

 private:
  // Any failure removes the temporary file before it is reported.
  template <typename Step>
  void guard(Step step) {
    if (temporaryPath_.empty()) fail(FileError::AccessError);
    try {
      step();
    } catch (const FileFailure&) {
      discard();
      throw;
    }
  }

  void flush() {
    writeAll(fd_.get(), pending_);
    pending_.clear();
  }

  void discard() {
    fd_.reset();
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }

  Descriptor fd_;
  std::string temporaryPath_;  // empty once renamed or removed
  std::string target_;
  std::string pending_;
};

// For names that cannot be replaced by a rename: devices and pipes (they
// hold no contents to keep), and a writable file in a directory where no
// new file may be created. The bytes are gathered first and written only at
// commit, so the old contents are cut short as late as possible.
class InPlaceOutputFile : public OutputFile {
 public:
  explicit InPlaceOutputFile(std::string target) : target_(std::move(target)) {}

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

struct TemporaryFile {
  Descriptor fd;
  std::string path;
  int error = 0;  // errno of the failed creation, 0 on success
};

// A new, unique file in the given directory, created exclusively so that it
// can never be someone else's file or a link planted under the name.
TemporaryFile createTemporaryFile(const std::string& directory, mode_t mode) {
  std::random_device entropy;
  std::mt19937_64 generator((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^
                            static_cast<std::uint64_t>(::getpid()));
  static constexpr char kDigits[] = "0123456789abcdef";
  TemporaryFile temporary;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::uint64_t bits = generator();
    std::string path = directory + "/.sarvelina-";
    for (int digit = 0; digit < 12; ++digit, bits >>= 4) path += kDigits[bits & 15];
    path += ".tmp";
    const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporary.fd = Descriptor(fd);
      temporary.path = std::move(path);
      temporary.error = 0;
      return temporary;
    }
    temporary.error = errno;
    if (temporary.error != EEXIST) return temporary;
  }
  return temporary;
}

// Opens the existing file for writing without changing it, to refuse at
// once what could not be written (a read-only file, a write-protected disk).
void checkWritable(const std::string& target) {
  Descriptor probe(openRetrying(target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (probe.get() < 0) failErrno(errno);
}

}  // namespace

FileError fileErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return FileError::NotFound;
    case ENOTDIR:
    case ELOOP:
      return FileError::PathNotFound;
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
      return FileError::BadName;
    case EROFS:
    case ETXTBSY:
    case EPERM:
    case EBUSY:
    case EAGAIN:
      return FileError::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileError::DiskFull;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
      return FileError::NotReady;
    case EIO:
    case EUCLEAN:
    case EBADMSG:
    case EREMOTEIO:
      return FileError::MediaError;
    default:
      // EISDIR, EACCES, EMFILE, ENFILE, ENOMEM and anything else: the name
      // could not be opened the way it was asked for.
      return FileError::AccessError;
  }
}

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
    TemporaryFile temporary = createTemporaryFile(directory, 0666);
    if (temporary.error != 0) failErrno(temporary.error);
    return std::make_unique<ReplacingOutputFile>(std::move(temporary.fd), std::move(temporary.path), target);
  }

  if (S_ISDIR(old.st_mode)) fail(FileError::AccessError);
  checkWritable(target);
  if (!S_ISREG(old.st_mode)) return std::make_unique<InPlaceOutputFile>(target);

  // Private until it carries the old file's owner and permissions.
  TemporaryFile temporary = createTemporaryFile(directory, 0600);
  if (temporary.error == EACCES || temporary.error == EPERM) {
    // The file may be written but nothing may be added beside it.
    return std::make_unique<InPlaceOutputFile>(target);
  }
  if (temporary.error != 0) failErrno(temporary.error);
  // The owner first: changing it clears the set-id bits that the mode then restores.
  // Only a privileged user may give the file away; otherwise it stays the saver's.
  [[maybe_unused]] const int owned = ::fchown(temporary.fd.get(), old.st_uid, old.st_gid);
  if (::fchmod(temporary.fd.get(), old.st_mode & 07777) != 0) {
    const int error = errno;
    ::unlink(temporary.path.c_str());
    failErrno(error);
  }
  return std::make_unique<ReplacingOutputFile>(std::move(temporary.fd), std::move(temporary.path), target);
}

}  // namespace sarvelina
