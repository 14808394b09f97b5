// Circuit files on the real disk.
//
// Reading goes through a fixed buffer. Writing never touches the old file
// until the new contents are safely on the disk: they go into a temporary
// file beside it, are flushed, and are then renamed into its place, so a
// save that fails part-way (a full disk, a lost medium) or is killed leaves
// the old file whole. Where no new file may be made beside it, the file is
// written over in place and put back as it was if that fails. A name that
// is a symbolic link replaces the file the link points to.
#pragma once

#include "platform/files.h"

namespace sarvelina {

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override;
};

}  // namespace sarvelina
