#include "backends/headless/output_folder.h"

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

}  // namespace

void checkOutputFolder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT) refuse("the output folder " + path + " does not exist");
    refuse("the output folder " + path + " cannot be reached: " + reason(error));
  }
  if (!S_ISDIR(info.st_mode)) refuse("the output path " + path + " is not a folder");
  // Permission bits cannot tell: root passes them, a read-only mount or a
  // folder such as /proc refuses files whatever they say. So a probe file
  // is made and removed at once.
  std::string probe = path + "/.sarvelina-script-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) refuse("the output folder " + path + " does not accept new files: " + reason(errno));
  ::close(fd);
  ::unlink(probe.c_str());
}

}  // namespace sarvelina
