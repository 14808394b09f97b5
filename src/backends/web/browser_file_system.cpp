#include "backends/web/browser_file_system.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "backends/web/stored_name.h"

namespace sarvelina {

namespace {

// JavaScript, not C++: left as written.
// clang-format off
EM_ASYNC_JS(void, pageLoadStorage, (), { await Module.page.storageLoaded; });
// The file's size in bytes, or -1 when no file has the name.
EM_JS(double, pageFileSize, (const char* name), {
  const file = Module.page.file(UTF8ToString(name));
  return file ? file.length : -1;
});
// Copies up to `size` bytes from `offset` on; returns how many.
EM_JS(int, pageReadFile, (const char* name, double offset, std::uint8_t* out, int size), {
  const part = Module.page.file(UTF8ToString(name)).subarray(offset, offset + size);
  HEAPU8.set(part, out);
  return part.length;
});
// Puts the whole file in place of the old one and writes it back to the storage.
EM_ASYNC_JS(void, pageStoreFile, (const char* name, const std::uint8_t* bytes, int size), {
  await Module.page.storeFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

// Reads through a fixed buffer, so a big file costs no more memory than a small one.
class StoredInputFile : public InputFile {
 public:
  explicit StoredInputFile(std::string name) : name_(std::move(name)) {}
  int readByte() override {
    if (next_ == filled_) {
      filled_ = pageReadFile(name_.c_str(), offset_, buffer_.data(), static_cast<int>(buffer_.size()));
      offset_ += filled_;
      next_ = 0;
      if (filled_ == 0) return -1;
    }
    return buffer_[static_cast<std::size_t>(next_++)];
  }
  // What the buffer still holds, then straight from the stored file.
  std::size_t read(char* into, std::size_t size) override {
    std::size_t count = 0;
    while (count < size && next_ < filled_) {
      into[count++] = static_cast<char>(buffer_[static_cast<std::size_t>(next_++)]);
    }
    if (count < size) {
      const int wanted = static_cast<int>(std::min<std::size_t>(size - count, INT_MAX));
      const int got = pageReadFile(name_.c_str(), offset_, reinterpret_cast<std::uint8_t*>(into + count), wanted);
      offset_ += got;
      count += static_cast<std::size_t>(got);
    }
    return count;
  }

 private:
  std::string name_;
  double offset_ = 0;
  std::array<std::uint8_t, 4096> buffer_{};
  int filled_ = 0;
  int next_ = 0;
};

// Nothing reaches the stored file until commit: a save that fails part-way
// leaves the old contents as they were.
class StoredOutputFile : public OutputFile {
 public:
  explicit StoredOutputFile(std::string name) : name_(std::move(name)) {}
  void write(std::string_view bytes) override { contents_.append(bytes); }
  void commit() override {
    pageStoreFile(name_.c_str(), reinterpret_cast<const std::uint8_t*>(contents_.data()),
                  static_cast<int>(contents_.size()));
  }

 private:
  std::string name_;
  std::string contents_;
};

}  // namespace

void BrowserFileSystem::waitForStorage() {
  if (loaded_) return;
  pageLoadStorage();
  loaded_ = true;
}

std::unique_ptr<InputFile> BrowserFileSystem::openForReading(const std::string& path) {
  waitForStorage();
  std::string name = storedName(path);
  if (pageFileSize(name.c_str()) < 0) throw FileFailure{FileError::NotFound};
  return std::make_unique<StoredInputFile>(std::move(name));
}

std::unique_ptr<OutputFile> BrowserFileSystem::openForWriting(const std::string& path) {
  waitForStorage();
  return std::make_unique<StoredOutputFile>(storedName(path));
}

}  // namespace sarvelina
