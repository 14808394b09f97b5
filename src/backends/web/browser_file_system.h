// Circuit files in the browser's own storage. The files live in a folder of
// the in-memory file system that is kept in IndexedDB: filled from it before
// the program starts, and written back at every save, so a reload finds them.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace sarvelina {

// Mounts the stored folder, fills it from the browser's storage and makes it
// the current folder; waits for the storage. A browser that refuses storage
// leaves the folder in memory, and the page says so.
void mountBrowserStorage();

// Files as the folder below holds them, each save written back to the
// browser's storage once it is in place.
class BrowserFileSystem : public FileSystem {
 public:
  explicit BrowserFileSystem(FileSystem& folder) : folder_(folder) {}
  std::unique_ptr<InputFile> openForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override;

 private:
  FileSystem& folder_;
};

}  // namespace sarvelina
