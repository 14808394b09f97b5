// The headless backend: keys come from a script, the page goes out as PNG
// snapshots, console text is collected, and nothing ever waits.
//
// The keys up to the script's first event are waiting when the program
// starts. Each time the program looks at the keyboard and finds nothing
// waiting, the script moves on to its next event:
// - a snapshot writes DIR/NAME.png from the page as it stands, then the keys
//   up to the following event are typed, all at once;
// - a break is handed to the program, and the keys after it are typed at
//   once, so a stop that discards waiting keys discards them;
// - the end of the script stops the program (status 3).
// When the display is given back, DIR/end.png is written.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "backends/headless/script.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace sarvelina {

// The exit status when the script is used up before the program ends.
inline constexpr int kScriptUsedUp = 3;
// The exit status when a snapshot could not be written.
inline constexpr int kRunnerFailed = 1;

class ScriptedPlatform : public Display, public Keyboard, public Console, public Clock {
 public:
  ScriptedPlatform(Script script, std::string outDir, FileSystem& files);
  ScriptedPlatform(const ScriptedPlatform&) = delete;
  ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

  Platform& platform() { return platform_; }

  // Display
  void present(const Canvas& page) override;
  void giveBack(const Canvas& page) override;
  // Keyboard
  KeyEvent take() override;
  void discardWaiting() override;
  void idle() override {}
  // Console
  void write(std::string_view text) override { output_.append(text); }
  void beep() override {}
  // Clock: no user watches, so pauses cost nothing.
  void pause(int) override {}

  const std::string& output() const { return output_; }
  std::size_t keysWaiting() const { return waiting_.size(); }
  // Set when a snapshot could not be written; the program was stopped then.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void typeUpToNextEvent();
  void snapshot(const std::string& name, const Canvas& page);

  Script script_;
  std::size_t next_ = 0;  // the first script item not yet typed or handled
  std::deque<std::string> waiting_;
  std::string outDir_;
  const Canvas* page_ = nullptr;
  std::string output_;
  std::optional<std::string> failure_;
  Platform platform_;
};

}  // namespace sarvelina
