// Circuit files in the browser's own storage. The page's script keeps them
// in IndexedDB, read in full while the program starts: the first file the
// program opens waits for them, the first page does not. Every save is
// written back at once, so a reload finds it. A browser that refuses storage
// keeps them for the tab only, and the page says so.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace sarvelina {

class BrowserFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override;

 private:
  // Waits, the first time, until the stored files have been read (or storage was refused).
  void waitForStorage();
  bool loaded_ = false;
};

}  // namespace sarvelina
