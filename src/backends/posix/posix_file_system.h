// Circuit files on the real disk.
//
// Reading goes through a fixed buffer and takes regular files only.
// Writing is the program's one file writer (file_writer.h): the old file
// is untouched until the new contents are safely on the disk, so a save
// that fails part-way (a full disk, a lost medium) or is killed leaves the
// old file whole.
#pragma once

#include "platform/files.h"

namespace sarvelina {

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override;
};

}  // namespace sarvelina
