/*
 * Sends text straight to the file descriptors, with no buffer in between. Both streams share
 * writeAll(); StandardOutput keeps its error and drops later text, while writeStandardError()
 * ignores the result.
 */
#include "backends/headless/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sarvelina {

namespace {

// Writes all of the text to fd; returns 0, or the error that stopped it.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing sets no errno, so EIO keeps it from passing as success or looping
    // forever.
    if (written <= 0) return written < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

StandardOutput::StandardOutput(bool wasClosed) : wasClosed_(wasClosed) {}

void StandardOutput::write(std::string_view text) {
  if (failure_ || text.empty()) return;
  if (wasClosed_) return fail(EBADF);
  if (const int error = writeAll(STDOUT_FILENO, text)) fail(error);
}

void StandardOutput::fail(int error) {
  failure_ = std::string("cannot write to standard output: ") + std::strerror(error);
}

void writeStandardError(std::string_view text) { writeAll(STDERR_FILENO, text); }

}  // namespace sarvelina
