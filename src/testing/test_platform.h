// The test twin of the platform: keys typed ahead into a queue, console text
// collected, the display and the clock doing nothing. When the program waits
// for a key and none is left (nor any typed "later"), idle() ends the run
// with status 3, as the runner does when its script is used up, so no test
// can hang.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "device/canvas.h"
#include "device/font.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/program_end.h"

namespace sarvelina {

// A file system with no files: every open fails as "File not found".
class NoFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string&) override { throw FileFailure{FileError::NotFound}; }
  std::unique_ptr<OutputFile> openForWriting(const std::string&) override { throw FileFailure{FileError::AccessError}; }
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
  // Keys the user types only once the program waits with nothing left to
  // take: they survive a discard of the keys waiting before.
  void typeLater(std::string_view keys) {
    for (const char c : keys) later_.push_back(KeyEvent{KeyEvent::Kind::Key, std::string(1, c)});
  }
  void typeBreakLater() { later_.push_back(KeyEvent{KeyEvent::Kind::Break, {}}); }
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
    if (!queue_.empty()) return;
    if (!later_.empty()) {
      queue_.insert(queue_.end(), later_.begin(), later_.end());
      later_.clear();
      return;
    }
    if (idleLooksLeft > 0) {
      --idleLooksLeft;
      return;
    }
    throw ProgramEnd{3};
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
  // Looks that may find the queue empty and go on before the run ends, for
  // tests of a poll that finds nothing.
  int idleLooksLeft = 0;

 private:
  NoFileSystem noFiles_;
  std::deque<KeyEvent> queue_;
  std::deque<KeyEvent> later_;
  Platform platform_;
};

// One text row of the page read back through the font, trailing blanks
// dropped; a cell whose ink matches no glyph reads as '?'.
inline std::string pageRow(const Canvas& canvas, int row) {
  auto matches = [&](int column, std::uint8_t code) {
    const Glyph& shape = glyph(code);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool ink = canvas.pixel((column - 1) * 8 + x, (row - 1) * 8 + y) != 0;
        if (ink != (((shape[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0)) return false;
      }
    return true;
  };
  std::string text;
  for (int column = 1; column <= kTextColumns; ++column) {
    char found = '?';
    if (matches(column, ' ')) {
      found = ' ';
    } else {
      for (int code = 0; code < 256; ++code)
        if (matches(column, static_cast<std::uint8_t>(code))) {
          found = static_cast<char>(code);
          break;
        }
    }
    text.push_back(found);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace sarvelina
