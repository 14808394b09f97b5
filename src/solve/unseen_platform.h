// A platform for pages that are drawn and never shown: nothing waits,
// types or prints. The pictures draw the program's own screens on it.
#pragma once

#include <memory>

#include "application/application.h"
#include "platform/platform.h"

namespace sarvelina::solve {

class UnseenPlatform : public Display, public Keyboard, public Console, public Clock {
 public:
  explicit UnseenPlatform(FileSystem& files) : platform_{*this, *this, *this, *this, files} {}
  UnseenPlatform(const UnseenPlatform&) = delete;
  UnseenPlatform& operator=(const UnseenPlatform&) = delete;
  Platform& platform() { return platform_; }

  void present(const Canvas&) override {}
  void giveBack(const Canvas&) override {}
  KeyEvent take() override { return {}; }
  void discardWaiting() override {}
  void idle() override {}
  void write(std::string_view) override {}
  void beep() override {}
  void pause(int) override {}

 private:
  Platform platform_;
};

}  // namespace sarvelina::solve
