// Standard output in large blocks, so that a sweep of a million rows costs
// a few hundred writes; a write the system refuses throws OutputFailure.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sarvelina::solve {

class OutputFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputSink {
 public:
  explicit OutputSink(std::FILE* file) : file_(file) { buffer_.reserve(kBlock + 4096); }
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  OutputSink& operator<<(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kBlock) flush();
    return *this;
  }
  OutputSink& operator<<(char c) {
    buffer_.push_back(c);
    return *this;
  }
  // Writes what is kept; throws OutputFailure.
  void flush();

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::FILE* file_;
  std::string buffer_;
};

}  // namespace sarvelina::solve
