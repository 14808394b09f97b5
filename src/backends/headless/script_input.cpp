#include "backends/headless/script_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sarvelina {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
  throw std::invalid_argument(what + ": " + std::strerror(error));
}

// Reads to the end of fd. The length of a pipe is known only at its end,
// and one buffer grown as it fills would hold its old and its new copy at
// each growth; so the bytes come in blocks, joined once at the end, each
// block let go as soon as it is copied. The peak is the text and one block.
std::string readAll(int fd, const std::string& source) {
  constexpr std::size_t kBlock = 1 << 20;
  std::vector<std::string> blocks;
  std::size_t total = 0;
  for (;;) {
    // The block's room is taken but not written, and it grows by what is
    // read, so that a short script costs no zeroing of a whole block.
    std::string block;
    block.reserve(kBlock);
    std::array<char, 1 << 16> chunk;
    while (block.size() < kBlock) {
      const ssize_t got = ::read(fd, chunk.data(), std::min(chunk.size(), kBlock - block.size()));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail("cannot read the script " + source, errno);
      if (got == 0) break;
      block.append(chunk.data(), static_cast<std::size_t>(got));
    }
    const std::size_t filled = block.size();
    total += filled;
    if (filled > 0) blocks.push_back(std::move(block));
    if (filled < kBlock) break;
  }
  if (blocks.size() == 1) return std::move(blocks.front());
  std::string text;
  text.reserve(total);
  for (std::string& block : blocks) {
    text += block;
    std::string().swap(block);
  }
  return text;
}

// An open file descriptor, closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string readScriptText(const std::string& path, bool standardInputClosed) {
  if (path == "-") {
    const std::string source = "from standard input";
    if (standardInputClosed) fail("cannot read the script " + source, EBADF);
    return readAll(STDIN_FILENO, source);
  }
  const OpenFile file(path);
  if (file.fd() < 0) fail("cannot open the script " + path, errno);
  return readAll(file.fd(), path);
}

}  // namespace sarvelina
