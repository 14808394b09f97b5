// Sequential circuit files, named by a path the user types. The program sees
// files only through this interface, so tests can stand a failing disk in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace sarvelina {

// What went wrong with a file operation, in the program's own terms.
enum class FileError {
  NotFound,          // load: no file has the name
  PathNotFound,      // a directory in the name does not exist
  EmptyName,         // the name is empty
  BadName,           // the file system does not accept the name
  AccessError,       // cannot be opened as asked (a directory, a read-only file)
  PermissionDenied,  // locked by another program, or write-protected
  DiskFull,          // no room left
  NotReady,          // no medium
  MediaError,        // damaged medium
};

// Thrown by the file operations below.
struct FileFailure {
  FileError error;
};

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Returns the next byte (0-255), or -1 at the end of the file; throws
  // FileFailure. Implementations buffer, so byte-wise reading is cheap.
  virtual int readByte() = 0;
  // Fills `into` with the next bytes, up to `size` of them, and returns how
  // many; 0 only at the end of the file; throws FileFailure. A real file
  // reads a whole block at once; the default goes byte by byte.
  virtual std::size_t read(char* into, std::size_t size) {
    std::size_t count = 0;
    for (int c = 0; count < size && (c = readByte()) >= 0; ++count) into[count] = static_cast<char>(c);
    return count;
  }
};

// A file being written. Nothing reaches the name until commit succeeds: a
// save that fails part-way leaves the file that was there before as it was.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Appends bytes to the new contents; throws FileFailure.
  virtual void write(std::string_view bytes) = 0;
  // Puts the whole new contents in place of the old file; throws FileFailure.
  // A file dropped without commit, or whose commit failed, leaves the old
  // contents as they were and no trace of the new ones.
  virtual void commit() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Returns the existing file opened for reading; throws FileFailure.
  virtual std::unique_ptr<InputFile> openForReading(const std::string& path) = 0;
  // Returns a new file that creates or replaces the named one on commit;
  // throws FileFailure. A name that could not be written (a directory, a
  // read-only file, a missing directory) is refused here, before anything
  // is written.
  virtual std::unique_ptr<OutputFile> openForWriting(const std::string& path) = 0;
};

}  // namespace sarvelina
