// STUB
#include "platform/posix/posix_file_system.h"

namespace sarvelina {

// Every path gives NotFound here, and openForWriting gives AccessError; neither call ever returns
// a file object.
std::unique_ptr<InputFile> PosixFileSystem::openForReading(const std::string&) {
  throw FileFailure{FileError::NotFound};
}
std::unique_ptr<OutputFile> PosixFileSystem::openForWriting(const std::string&) {
  throw FileFailure{FileError::AccessError};
}

}  // namespace sarvelina
