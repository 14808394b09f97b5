/*
 * Hands the kept text to the stdio stream and then flushes that stream too, so a refused write
 * surfaces here as OutputFailure.
 */
#include "solve/output_sink.h"

#include <cerrno>
#include <cstring>

namespace sarvelina::solve {

void OutputSink::flush() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    throw OutputFailure(std::string("cannot write the output: ") + std::strerror(errno));
  }
  buffer_.clear();
  if (std::fflush(file_) != 0) throw OutputFailure(std::string("cannot write the output: ") + std::strerror(errno));
}

}  // namespace sarvelina::solve
