#include "backends/posix/in_place_output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "backends/posix/posix_io.h"

namespace sarvelina {

namespace {

// Old files up to this size are kept whole. Of a bigger one (a disk image
// picked by mistake) only the part the new bytes cover is kept, which is
// all a failed write can damage; if the flush after the cut fails, its end
// comes back as zeros.
constexpr std::size_t kKeepWhole = 64 * 1024 * 1024;

// Best effort: the failure being reported matters more than one here.
void restore(int fd, const std::string& old, off_t oldLength) {
  try {
    writeAll(fd, old, 0);
    resize(fd, oldLength);
    syncToDisk(fd);
  } catch (const FileFailure&) {
  }
}

}  // namespace

void InPlaceOutputFile::commit() {
  Descriptor fd(openRetrying(target_, O_RDWR | O_NOCTTY | O_CLOEXEC));
  // A file that may be written but not read still gets saved, only without
  // its old bytes to put back.
  const bool readable = fd.get() >= 0;
  if (!readable && errno == EACCES) fd = Descriptor(openRetrying(target_, O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) failErrno(errno);
  // Another instance saving over the same file waits for this one to finish.
  while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
  }

  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) failErrno(errno);
  const off_t oldLength = status.st_size;
  const std::size_t oldSize = static_cast<std::size_t>(oldLength);
  const std::string old =
      readable ? readFrom(fd.get(), 0, oldSize <= kKeepWhole ? oldSize : std::min(oldSize, pending_.size()))
               : std::string();
  // Shorter contents go out padded with blanks to the old length, in the
  // same write, so that a kill before the cut leaves the new contents and
  // blanks, never the old file's tail: the readers of every file written
  // here skip what follows the contents.
  const std::string padded =
      pending_.size() < oldSize ? pending_ + std::string(oldSize - pending_.size(), ' ') : std::string();
  try {
    writeAll(fd.get(), padded.empty() ? pending_ : padded, 0);
    if (pending_.size() < oldSize) resize(fd.get(), static_cast<off_t>(pending_.size()));
    syncToDisk(fd.get());
  } catch (const FileFailure&) {
    if (readable) restore(fd.get(), old, oldLength);
    throw;
  }
  // The contents are on the disk once the flush succeeded; a failure the
  // close reports after it cannot take them back, and telling it would
  // report a save that happened as one that did not.
}

}  // namespace sarvelina
