// The file a save writes beside the one it replaces.
//
// Where the file system allows it the file has no name until it is whole,
// so a save killed while writing leaves nothing behind. It is locked for as
// long as it is open; a killed save's lock goes with its process, which is
// how the next save tells a leftover from a file another running instance
// is writing at that moment.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "backends/posix/posix_io.h"

namespace sarvelina {

enum class Naming { NamelessWherePossible, Named };
// Whether the finished file may take the place of a file of the same name.
enum class Existing { Replace, Keep };

class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { discard(); }

  // Creates the file in `directory` with `mode` (less the umask), locked.
  // Returns 0, or the errno value of the failure.
  int create(const std::string& directory, mode_t mode, Naming naming = Naming::NamelessWherePossible);
  int fd() const { return fd_.get(); }
  // Gives the finished file the name `target`, replacing whatever had it
  // (or, with Existing::Keep, failing with EEXIST if anything has it);
  // throws FileFailure, and then the file is gone.
  void moveTo(const std::string& target, Existing existing = Existing::Replace);
  // Removes the file unless it has been moved; closes it.
  void discard();

 private:
  Descriptor fd_;
  std::string directory_;
  std::string path_;  // empty while the file has no name
};

// Whether `name` is one a temporary file is given.
bool isTemporaryName(std::string_view name);

// Removes the temporary files that saves killed before they finished left in
// `directory`, never one that a running save holds.
// Best effort: a leftover that cannot be removed stays.
void clearLeftovers(const std::string& directory);

}  // namespace sarvelina
