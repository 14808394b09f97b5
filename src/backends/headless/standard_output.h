// Standard output as the runner's console: the program's text goes out as
// it is written. A write that fails (a full disk, a stream that was never
// open, a reader that went away) does not stop the run, since the snapshots
// still matter: the first failure is kept for the runner to report at the
// end, and the text after it is dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace sarvelina {

class StandardOutput : public Console {
 public:
  // wasClosed: standard output was not open when the runner started, so
  // its number now holds something else and nothing may be written to it.
  explicit StandardOutput(bool wasClosed);

  void write(std::string_view text) override;
  void beep() override {}

  // What went wrong with the first write that failed.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void fail(int error);

  bool wasClosed_;
  std::optional<std::string> failure_;
};

// Writes the whole text to standard error, as the runner's messages go;
// a failure there has nowhere left to be told, so it is dropped.
void writeStandardError(std::string_view text);

}  // namespace sarvelina
