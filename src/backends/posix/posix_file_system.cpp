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

#include "backends/posix/file_writer.h"
#include "backends/posix/posix_io.h"

namespace sarvelina {

namespace {

constexpr std::size_t kBufferSize = 16 * 1024;

// ENOENT does not say whether the file or a directory on the way to it is
// missing; the two have different messages.
FileError whatIsMissing(const std::string& path) {
  return isDirectory(directoryOf(path)) ? FileError::NotFound : FileError::PathNotFound;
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

}  // namespace

std::unique_ptr<InputFile> PosixFileSystem::openForReading(const std::string& path) {
  checkFileName(path);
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

std::unique_ptr<OutputFile> PosixFileSystem::openForWriting(const std::string& path) { return openOutputFile(path); }

}  // namespace sarvelina
