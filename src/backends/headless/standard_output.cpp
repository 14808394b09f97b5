#include "backends/headless/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sarvelina {

StandardOutput::StandardOutput(bool wasClosed) : wasClosed_(wasClosed) {}

void StandardOutput::write(std::string_view text) {
  if (failure_ || text.empty()) return;
  if (wasClosed_) return fail(EBADF);
  while (!text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(written < 0 ? errno : EIO);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void StandardOutput::fail(int error) {
  failure_ = std::string("cannot write to standard output: ") + std::strerror(error);
}

}  // namespace sarvelina
