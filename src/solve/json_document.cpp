#include "solve/json_document.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "solve/report.h"

namespace sarvelina::solve {

namespace {

// A stream into memory that the sink writes as it would write a file.
class MemoryStream {
 public:
  MemoryStream() : file_(open_memstream(&data_, &size_)) {}
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  ~MemoryStream() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() const { return file_; }
  std::string text() {
    std::fflush(file_);
    return data_ == nullptr ? std::string() : std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace

std::string jsonDocument(const CircuitValues& values) {
  Solution solution;
  try {
    solution = solveCircuit(values);
  } catch (const StepFailure& failure) {
    // Step names and the stop messages are plain ASCII words.
    return "{\"error\":{\"step\":\"" + failure.step() + "\",\"message\":\"" + failure.message() + "\"}}\n";
  }
  MemoryStream stream;
  if (stream.file() == nullptr) return "{\"error\":{\"step\":\"\",\"message\":\"Out of memory\"}}\n";
  OutputSink out(stream.file());
  makeJsonReport(out)->solution(solution);
  out.flush();
  return stream.text();
}

}  // namespace sarvelina::solve
