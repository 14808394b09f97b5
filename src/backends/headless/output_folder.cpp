#include "backends/headless/output_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sarvelina {

namespace {

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument(what); }

std::string reason(int error) { return std::strerror(error); }

[[noreturn]] void refuseNewFiles(const std::string& path, int error) {
  refuse("the output folder " + path + " does not accept new files: " + reason(error));
}

}  // namespace

void checkOutputFolder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT) refuse("the output folder " + path + " does not exist");
    refuse("the output folder " + path + " cannot be reached: " + reason(error));
  }
  if (!S_ISDIR(info.st_mode)) refuse("the output path " + path + " is not a folder");
    // Permission bits cannot tell: root passes them, and a read-only mount or
    // a folder such as /proc refuses files whatever they say. So a file is
    // made there: one without a name where the folder's file system allows
    // it, so that nothing can be left behind; else a named one, removed at once.
#ifdef O_TMPFILE
  const int unnamed = ::open(path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::close(unnamed);
    return;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) refuseNewFiles(path, errno);
#endif
  std::string probe = path + "/.sarvelina-script-XXXXXX";
  const int named = ::mkstemp(probe.data());
  if (named < 0) refuseNewFiles(path, errno);
  ::close(named);
  ::unlink(probe.c_str());
}

}  // namespace sarvelina
