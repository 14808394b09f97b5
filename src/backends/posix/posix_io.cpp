/*
 * Turns single system calls into operations that either finish or report why not. Reads and writes
 * go on after short transfers, and calls interrupted by a signal are repeated. Most failures pass
 * through failErrno, which throws the program's error together with the errno value and its text;
 * opening and closing return theirs, so that the caller can decide.
 */
#include "backends/posix/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace sarvelina {

// ENOENT also arises when a folder on the way is missing. The number alone cannot show that, so a
// caller that needs PathNotFound there must check the folder itself.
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

void fail(FileError error) { throw FileFailure{error}; }

// Thrown as the derived type, so a handler for FileFailure catches it and one for
// SystemFileFailure can still read the reason.
void fail(FileError error, int systemError, std::string reason) {
  SystemFileFailure failure;
  failure.error = error;
  failure.systemError = systemError;
  failure.reason = std::move(reason);
  throw failure;
}

void failErrno(int error) { fail(fileErrorFromErrno(error), error, std::strerror(error)); }

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  // Without this check, moving a descriptor onto itself would close it.
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Descriptor::reset() {
  // The member is cleared as the number is passed on, so a later reset cannot close a descriptor
  // that has since been given the same number.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

int Descriptor::close() {
  const int fd = std::exchange(fd_, -1);
  if (fd < 0 || ::close(fd) == 0) return 0;
  // On Linux the descriptor is already released after EINTR, so this counts as closed and is not
  // retried.
  return errno == EINTR ? 0 : errno;
}

int openRetrying(const std::string& path, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

void writeAll(int fd, std::string_view bytes, std::optional<off_t> offset) {
  while (!bytes.empty()) {
    const ssize_t written =
        offset ? ::pwrite(fd, bytes.data(), bytes.size(), *offset) : ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      failErrno(errno);
    }
    // A write that takes nothing and reports nothing has run out of room.
    if (written == 0) failErrno(ENOSPC);
    // If 60 of 100 bytes were taken, 40 remain and an offset of 0 becomes 60. Without an offset
    // the system moves the file position itself.
    bytes.remove_prefix(static_cast<std::size_t>(written));
    if (offset) *offset += written;
  }
}

std::string readFrom(int fd, off_t offset, std::size_t limit) {
  std::string bytes;
  char buffer[16 * 1024];
  while (bytes.size() < limit) {
    // With a limit of 20000, full reads ask for 16384 bytes and then 3616. A short read is not the
    // end; only 0 is.
    const std::size_t wanted = std::min(sizeof buffer, limit - bytes.size());
    const ssize_t got = ::pread(fd, buffer, wanted, offset + static_cast<off_t>(bytes.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      failErrno(errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void resize(int fd, off_t length) {
  while (::ftruncate(fd, length) != 0) {
    if (errno != EINTR) failErrno(errno);
  }
}

void checkFileName(const std::string& path) {
  if (path.empty()) fail(FileError::EmptyName, 0, "the name is empty");
  // The system would stop at the NUL and open a file of a shorter name.
  if (path.find('\0') != std::string::npos) fail(FileError::BadName, EINVAL, "the name holds a NUL byte");
}

std::string directoryOf(const std::string& path) {
  // "/c.txt" gives "/", "a/b" gives "a", and "sub/" gives "sub", since the part after the last
  // slash is empty.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  // Follows symbolic links; a path that cannot be examined counts as no directory.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void syncToDisk(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // EINVAL: pipes, devices, a few file systems; there is nothing to wait for.
    if (errno == EINVAL || errno == ENOTSUP) return;
    failErrno(errno);
  }
}

}  // namespace sarvelina
