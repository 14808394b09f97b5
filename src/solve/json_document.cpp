/*
 * Runs one circuit through solveStage and the JSON report into a memory stream and hands back the
 * bytes as a string; a StepFailure is caught and becomes the report's error text.
 */
#include "solve/json_document.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "solve/lesson.h"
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
    // The stream brings data_ and size_ up to date on a flush or a close, so they are read only
    // after this.
    std::fflush(file_);
    return data_ == nullptr ? std::string() : std::string(data_, size_);
  }

 private:
  // Declared before file_, so that these initialisers run before open_memstream is given the two
  // addresses.
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace

std::string jsonDocument(const CircuitValues& values) {
  MemoryStream stream;
  if (stream.file() == nullptr) return "{\"error\":{\"step\":\"\",\"message\":\"Out of memory\"}}\n";
  OutputSink out(stream.file());
  const std::unique_ptr<Report> report = makeJsonReport(out);
  try {
    report->solution(solveStage(values, LessonOptions{}));
  } catch (const StepFailure& failure) {
    report->failure(failure, std::nullopt);
  }
  out.flush();
  return stream.text();
}

}  // namespace sarvelina::solve
