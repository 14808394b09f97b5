// The headless backend: keys come from a script, the page goes out as PNG
// snapshots, console text goes to the console it is given, and nothing ever
// waits.
//
// The keys up to the script's first event are waiting when the program
// starts. Each time the program looks at the keyboard and finds nothing
// waiting, the script moves on to its next event:
// - a snapshot writes DIR/NAME.png from the page as it stands ({text NAME}
//   DIR/NAME.txt, the page's text, at the same moment), then the keys
//   up to the following event are typed, all at once;
// - a break is handed to the program, and the keys after it are typed at
//   once, so a stop that discards waiting keys discards them;
// - the end of the script stops the program (status 3).
// When the display is given back, DIR/end.png is written.
//
// The script is read item by item as the run goes, so a run holds no more
// than the script's text, whatever its length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "backends/headless/script.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace sarvelina {

// The exit status when the script is used up before the program ends.
inline constexpr int kScriptUsedUp = 3;
// The exit status when a snapshot could not be written.
inline constexpr int kRunnerFailed = 1;

// Console text kept in memory, for callers that want it as one string.
class CollectedConsole : public Console {
 public:
  void write(std::string_view text) override { text_.append(text); }
  void beep() override {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class ScriptedPlatform : public Display, public Keyboard, public Clock {
 public:
  ScriptedPlatform(Script script, std::string outDir, FileSystem& files, Console& console);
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
  // Clock: no user watches, so pauses cost nothing.
  void pause(int) override {}

  // The keys typed ahead that the program has not taken yet.
  std::size_t keysWaiting() const;
  // Set when a snapshot could not be written; the program was stopped then.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void advance() { next_ = reader_.next(); }
  void output(const ScriptItem& item, const Canvas& page);
  void snapshot(const std::string& name, const Canvas& page);
  void writeText(const std::string& name, const Canvas& page);

  // The keys from next_ up to the script's next event are the ones typed
  // ahead: an event is handled only once every key before it is taken.
  Script script_;
  ScriptReader reader_;
  std::optional<ScriptItem> next_;  // the first item not yet taken or handled; none at the end
  std::string outDir_;
  const Canvas* page_ = nullptr;
  std::optional<std::string> failure_;
  Platform platform_;
};

}  // namespace sarvelina
