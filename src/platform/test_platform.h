// The test twin of the platform: keys typed ahead into a queue, console text
// collected, the display and the clock doing nothing. When the program waits
// for a key and none is left, idle() ends the run with status 3, as the
// runner does when its script is used up, so no test can hang.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/platform.h"
#include "present/program_end.h"

namespace sarvelina {

// A file system with no files: every open fails as "File not found".
class NoFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string&) override {
    throw FileFailure{FileError::NotFound};
  }
  std::unique_ptr<OutputFile> openForWriting(const std::string&) override {
    throw FileFailure{FileError::AccessError};
  }
};

class TestPlatform : public Display, public Keyboard, public Console, public Clock {
 public:
  TestPlatform() : TestPlatform(noFiles_) {}
  explicit TestPlatform(FileSystem& files) : platform_{*this, *this, *this, *this, files} {}
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  Platform& platform() { return platform_; }

  // Each byte is one key press of that character code.
  void type(std::string_view keys) {
    for (const char c : keys) queue_.push_back(KeyEvent{KeyEvent::Kind::Key, std::string(1, c)});
  }
  // An extended key: code 0 and the scan code.
  void typeExtended(int scanCode) {
    queue_.push_back(KeyEvent{KeyEvent::Kind::Key, std::string{'\0', static_cast<char>(scanCode)}});
  }
  void typeBreak() { queue_.push_back(KeyEvent{KeyEvent::Kind::Break, {}}); }
  std::size_t keysWaiting() const { return queue_.size(); }

  // Display
  void present(const Canvas&) override { ++presents; }
  void giveBack(const Canvas&) override { gaveBack = true; }
  // Keyboard
  KeyEvent take() override {
    if (queue_.empty()) return {};
    KeyEvent event = queue_.front();
    queue_.pop_front();
    return event;
  }
  void discardWaiting() override {
    ++discards;
    queue_.clear();
  }
  void idle() override {
    if (queue_.empty()) throw ProgramEnd{3};
  }
  // Console
  void write(std::string_view text) override { console.append(text); }
  void beep() override { ++beeps; }
  // Clock
  void pause(int milliseconds) override { pausedMilliseconds += milliseconds; }

  std::string console;
  int beeps = 0;
  int presents = 0;
  int discards = 0;
  int pausedMilliseconds = 0;
  bool gaveBack = false;

 private:
  NoFileSystem noFiles_;
  std::deque<KeyEvent> queue_;
  Platform platform_;
};

}  // namespace sarvelina
