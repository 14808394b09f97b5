// Saving over a file that cannot be replaced by a new one: a writable file in
// a directory that accepts no new files.
#pragma once

#include <string>

#include "platform/files.h"

namespace sarvelina {

// The new bytes are gathered and written over the old ones at commit, never
// truncating first: the old bytes are read and kept, the new ones written
// from the start in one call (padded with blanks to the old length), the
// file cut to the new length and flushed. Any failure puts the old bytes
// and length back before it is reported; a kill between the write and the
// cut leaves the new bytes followed by blanks, never by old ones.
class InPlaceOutputFile : public OutputFile {
 public:
  explicit InPlaceOutputFile(std::string target) : target_(std::move(target)) {}

  void write(std::string_view bytes) override { pending_.append(bytes); }
  void commit() override;

 private:
  std::string target_;
  std::string pending_;
};

}  // namespace sarvelina
