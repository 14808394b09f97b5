// The browser backend: the page in a <canvas>, the keyboard from the page's
// keydown events, console text to the browser's console, beeps through Web
// Audio. Every wait (a key, a pause, the write-back of a save) gives the
// browser its thread back through Asyncify and resumes when the event it
// waits for arrives, so an idle page costs nothing.
//
// The page's script (shell/page.js) owns the canvas and the controls and
// calls the functions web_main.cpp exports; everything the program reads
// goes through the platform's own queue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/shared/key_map.h"
#include "backends/shared/key_queue.h"
#include "backends/web/circuit_watch.h"
#include "backends/web/page_input.h"
#include "platform/platform.h"

namespace sarvelina {

class Canvas;

// What the page's script does with a key press after the program has seen it.
enum class KeyOutcome : int {
  Ignored = 0,     // nothing for the program: the browser may act on it
  Taken = 1,       // the program has it (a key or the break)
  FullScreen = 2,  // Alt+Enter: the script toggles full screen
  Picture = 3,     // F12: the script saves a picture of the page
  CopyText = 4,    // Ctrl+Insert: the script copies the page's text
};

class WebPlatform : public Display, public Keyboard, public Console, public Clock {
 public:
  explicit WebPlatform(FileSystem& files);
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  Platform& platform() { return platform_; }

  // Display
  void present(const Canvas& page) override;
  void giveBack(const Canvas& page) override;
  // Keyboard
  KeyEvent take() override;
  void discardWaiting() override;
  void idle() override;
  // Console
  void write(std::string_view text) override;
  void beep() override;
  // Clock
  void pause(int milliseconds) override;

  // From the page: one keydown, described in the key table's terms, with
  // the text the browser says it types (UTF-8, empty for none).
  KeyOutcome keyDown(const KeyPress& press, std::string_view text);
  // The "Ctrl+Break" control.
  void breakPressed() { keys_.pressBreak(); }
  // The restart control: a running program ends at its next wait.
  void restartRequested() { restart_ = true; }
  // Called between runs: whether a restart was asked for; the next run
  // starts with nothing waiting and draws its first page in full.
  bool takeRestart();

  // The program's circuit, read at each wait for a key and handed to the
  // page's analysis panel when it has changed.
  void followCircuit(CircuitReader read) { circuit_ = CircuitWatch(read); }

  // The page as shown at 640 x 480, RGBA bytes, for F12's picture.
  const std::vector<std::uint8_t>& shownPicture();

 private:
  void endIfRestarting();
  // Hands the page's text to the live region when it has changed.
  void showText(const Canvas& page);

  Platform platform_;
  // The page in RGBA bytes as the canvas takes them; drawn only when the
  // page has changed since the last drawing.
  std::vector<std::uint8_t> frame_;
  std::vector<std::uint8_t> picture_;
  std::uint64_t drawnVersion_ = 0;
  bool drawn_ = false;
  std::string shownText_;
  PageInput input_ = PageInput::Key;

  KeyQueue keys_;
  bool restart_ = false;
  CircuitWatch circuit_{nullptr};
};

}  // namespace sarvelina
