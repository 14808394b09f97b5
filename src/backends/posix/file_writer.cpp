#include "backends/posix/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "backends/posix/in_place_output_file.h"
#include "backends/posix/posix_io.h"

namespace sarvelina {

namespace {

// What is gathered before it goes to the temporary file.
constexpr std::size_t kBufferSize = 16 * 1024;

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

[[noreturn]] void failWithReason(FileError error, int systemError) {
  fail(error, systemError, std::strerror(systemError));
}

std::string lastComponentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string readLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) failErrno(errno);
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

// The system's rule for links in sticky world-writable folders (such as
// /tmp): such a link is followed only by its owner, or when the folder's
// owner made it. This program follows links by itself, so it keeps the
// rule itself, whatever the system is set to.
void refuseForeignLink(const std::string& link, const struct stat& status) {
  struct stat folder {};
  if (::stat(directoryOf(link).c_str(), &folder) != 0) return;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  if (!shared || status.st_uid == ::geteuid() || status.st_uid == folder.st_uid) return;
  fail(FileError::PermissionDenied, EACCES,
       "Permission denied (a link another user made in a shared folder is not followed)");
}

// The file a name finally stands for once its symbolic links are followed,
// so that a save replaces the file a link points to and keeps the link.
std::string followLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      // Nothing has the name (yet): a new file. Anything else may hide a link.
      if (errno == ENOENT || errno == ENOTDIR) return path;
      failErrno(errno);
    }
    if (!S_ISLNK(status.st_mode)) return path;
    refuseForeignLink(path, status);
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

// The new contents go to a temporary file beside the old one; commit
// flushes them and moves the temporary file into the old one's place.
class ReplacingOutputFile : public OutputFile {
 public:
  ReplacingOutputFile(std::unique_ptr<TemporaryFile> temporary, std::string target, Existing existing)
      : temporary_(std::move(temporary)), target_(std::move(target)), existing_(existing) {}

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
      temporary_->moveTo(target_, existing_);
    });
    syncDirectory(directoryOf(target_));
  }

 private:
  // Any failure removes the temporary file before it is reported.
  template <typename Step>
  void guard(Step step) {
    if (temporary_->fd() < 0) fail(FileError::AccessError, EBADF, "an earlier step failed");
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
  Existing existing_;
  std::string pending_;
};

// Devices and pipes hold no contents to keep: the bytes are gathered and
// written to the descriptor opened for them at commit.
class DeviceOutputFile : public OutputFile {
 public:
  explicit DeviceOutputFile(Descriptor fd) : fd_(std::move(fd)) {}

  void write(std::string_view bytes) override { pending_.append(bytes); }

  void commit() override {
    writeAll(fd_.get(), pending_);
    syncToDisk(fd_.get());
    if (const int error = fd_.close(); error != 0) failErrno(error);
  }

 private:
  Descriptor fd_;
  std::string pending_;
};

// A file that does not exist yet, made whole beside where it goes.
std::unique_ptr<OutputFile> openNewFile(const std::string& target, Existing existing) {
  // A name ending in "/" can only be a directory, never a new file.
  if (lastComponentOf(target).empty()) fail(FileError::AccessError, EISDIR, "a name ending in \"/\" is a folder's");
  const std::string directory = directoryOf(target);
  if (!isDirectory(directory)) fail(FileError::PathNotFound, ENOENT, "the folder " + directory + " does not exist");
  // Created as the user's defaults (umask) say.
  auto temporary = std::make_unique<TemporaryFile>();
  if (const int error = temporary->create(directory, 0666); error != 0) failErrno(error);
  clearLeftovers(directory);
  return std::make_unique<ReplacingOutputFile>(std::move(temporary), target, existing);
}

// A device or a pipe, opened without waiting: a pipe nobody reads would
// keep the program waiting for ever.
std::unique_ptr<OutputFile> openDevice(Descriptor fd) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) failErrno(errno);
  return std::make_unique<DeviceOutputFile>(std::move(fd));
}

// An existing regular file, replaced by a new one with its owner and mode.
std::unique_ptr<OutputFile> openReplacement(const std::string& path, const std::string& target,
                                            const struct stat& opened) {
  struct stat old {};
  // The name the links led to is not the file the system opened (a link
  // such as /dev/stdout into /proc, to a file since removed): the file
  // itself is written over.
  const bool named = ::lstat(target.c_str(), &old) == 0;
  if (!named && errno != ENOENT) failErrno(errno);
  if (!named || !sameFile(old, opened)) return std::make_unique<InPlaceOutputFile>(path);
  const std::string directory = directoryOf(target);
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
  return std::make_unique<ReplacingOutputFile>(std::move(temporary), target, Existing::Replace);
}

}  // namespace

std::unique_ptr<OutputFile> openOutputFile(const std::string& path, Existing existing) {
  checkFileName(path);
  if (existing == Existing::Keep) {
    // Nothing under the name is touched or followed, not even a dangling link.
    struct stat taken {};
    if (::lstat(path.c_str(), &taken) == 0) failWithReason(FileError::AccessError, EEXIST);
    if (errno != ENOENT) failErrno(errno);
    return openNewFile(path, existing);
  }
  const std::string target = followLinks(path);
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    if (errno != ENOENT) failErrno(errno);
    return openNewFile(target, existing);
  }
  if (S_ISDIR(named.st_mode)) failWithReason(FileError::AccessError, EISDIR);
  if (!S_ISREG(named.st_mode) && !S_ISCHR(named.st_mode) && !S_ISBLK(named.st_mode) && !S_ISFIFO(named.st_mode)) {
    fail(FileError::AccessError, 0, "not a file, a device or a pipe");
  }
  // Opened for writing without changing it, to refuse at once what could
  // not be written (a read-only file, a write-protected disk).
  Descriptor fd(openRetrying(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENXIO && S_ISFIFO(named.st_mode)) fail(FileError::NotReady, ENXIO, "the pipe has no reader");
    failErrno(errno);
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) failErrno(errno);
  if (!S_ISREG(opened.st_mode)) return openDevice(std::move(fd));
  return openReplacement(path, target, opened);
}

WriteError::WriteError(std::string_view subject, const std::string& path, FileError error, int systemError,
                       std::string reason)
    : std::runtime_error("cannot write the " + std::string(subject) + " " + path + ": " + reason),
      error_(error),
      systemError_(systemError),
      reason_(std::move(reason)) {}

void writeFile(const std::string& path, std::string_view bytes, std::string_view subject, Existing existing) {
  try {
    const std::unique_ptr<OutputFile> output = openOutputFile(path, existing);
    output->write(bytes);
    output->commit();
  } catch (const SystemFileFailure& failure) {
    throw WriteError(subject, path, failure.error, failure.systemError, failure.reason);
  } catch (const FileFailure& failure) {
    throw WriteError(subject, path, failure.error, 0, "it cannot be written");
  }
}

}  // namespace sarvelina
