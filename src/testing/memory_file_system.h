// A file system held in memory, for tests: files are a map from name to
// contents, and faults can be set to stand in for a failing disk.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace sarvelina {

class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;

  // Faults: an open that fails; writes that fail once the new contents
  // would grow beyond writeLimit bytes; a commit that fails.
  std::optional<FileError> openError;
  std::optional<FileError> writeError;
  std::size_t writeLimit = std::numeric_limits<std::size_t>::max();
  std::optional<FileError> commitError;

  int openFiles = 0;  // files opened and not yet dropped
  int commits = 0;    // commits that succeeded

  std::unique_ptr<InputFile> openForReading(const std::string& path) override {
    check(path);
    const auto found = files.find(path);
    if (found == files.end()) throw FileFailure{FileError::NotFound};
    return std::make_unique<Input>(*this, found->second);
  }

  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override {
    check(path);
    return std::make_unique<Output>(*this, path);
  }

 private:
  void check(const std::string& path) const {
    if (path.empty()) throw FileFailure{FileError::EmptyName};
    if (openError) throw FileFailure{*openError};
  }

  class Input : public InputFile {
   public:
    Input(MemoryFileSystem& owner, std::string contents) : owner_(owner), contents_(std::move(contents)) {
      ++owner_.openFiles;
    }
    ~Input() override { --owner_.openFiles; }
    int readByte() override {
      if (next_ == contents_.size()) return -1;
      return static_cast<unsigned char>(contents_[next_++]);
    }
    std::size_t read(char* into, std::size_t size) override {
      const std::size_t count = contents_.copy(into, size, next_);
      next_ += count;
      return count;
    }

   private:
    MemoryFileSystem& owner_;
    std::string contents_;
    std::size_t next_ = 0;
  };

  class Output : public OutputFile {
   public:
    Output(MemoryFileSystem& owner, std::string path) : owner_(owner), path_(std::move(path)) { ++owner_.openFiles; }
    ~Output() override { --owner_.openFiles; }
    void write(std::string_view bytes) override {
      if (owner_.writeError && contents_.size() + bytes.size() > owner_.writeLimit) {
        throw FileFailure{*owner_.writeError};
      }
      contents_.append(bytes);
    }
    void commit() override {
      if (owner_.commitError) throw FileFailure{*owner_.commitError};
      owner_.files[path_] = contents_;
      ++owner_.commits;
    }

   private:
    MemoryFileSystem& owner_;
    std::string path_;
    std::string contents_;
  };
};

}  // namespace sarvelina
