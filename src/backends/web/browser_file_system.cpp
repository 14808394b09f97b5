#include "backends/web/browser_file_system.h"

#include <emscripten.h>

namespace sarvelina {

namespace {

EM_ASYNC_JS(void, pageMountStorage, (), { await Module.page.mountStorage(); });
// Writes the folder back to the browser's storage and lists its files again.
EM_ASYNC_JS(void, pagePersist, (), { await Module.page.persist(); });

class PersistedOutputFile : public OutputFile {
 public:
  explicit PersistedOutputFile(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
  void write(std::string_view bytes) override { file_->write(bytes); }
  void commit() override {
    file_->commit();
    pagePersist();
  }

 private:
  std::unique_ptr<OutputFile> file_;
};

}  // namespace

void mountBrowserStorage() { pageMountStorage(); }

std::unique_ptr<InputFile> BrowserFileSystem::openForReading(const std::string& path) {
  return folder_.openForReading(path);
}

std::unique_ptr<OutputFile> BrowserFileSystem::openForWriting(const std::string& path) {
  return std::make_unique<PersistedOutputFile>(folder_.openForWriting(path));
}

}  // namespace sarvelina
