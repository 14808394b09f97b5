// Circuit files on the real disk.
//
// Reading goes through a fixed buffer. Writing never touches the old file
// until the new contents are safely on the disk: they go into a temporary
// file beside it, are flushed, and are then renamed into its place, so a
// save that fails part-way (a full disk, a lost medium) leaves the old file
// whole. A name that is a symbolic link replaces the file the link points to.
#pragma once

#include "platform/files.h"

namespace sarvelina {

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override;
};

// The program's name for a failure the system reported as an errno value.
FileError fileErrorFromErrno(int error);

}  // namespace sarvelina
