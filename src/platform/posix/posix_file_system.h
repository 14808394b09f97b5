// Circuit files on the real disk.
#pragma once

#include "platform/files.h"

namespace sarvelina {

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override;
};

}  // namespace sarvelina
