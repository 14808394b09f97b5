// The window backend: the page in a resizable SDL window, the keyboard from
// the window's events, the console on standard error, beeps through SDL audio.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/beeper.h"
#include "backends/shared/key_queue.h"
#include "backends/shared/page_view.h"
#include "device/canvas.h"
#include "platform/platform.h"

namespace sarvelina {

// Thrown when the window cannot be made at all.
struct WindowUnavailable {
  std::string reason;
};

class SdlPlatform : public Display, public Keyboard, public Console, public Clock {
 public:
  // Opens the window (SDL's video must be initialised); throws WindowUnavailable.
  explicit SdlPlatform(FileSystem& files);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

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

 private:
  using Time = std::chrono::steady_clock;

  struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };

  // Takes every event SDL holds now.
  void pumpEvents();
  // Waits for an event until the deadline and handles it (and any that follow).
  void waitEvents(Time::time_point deadline);
  void handle(const SDL_Event& event);
  void handleKeyDown(const SDL_KeyboardEvent& key);
  void handleText(const char* utf8);
  // The window's pixels, null if there are none of a depth it can write;
  // a new surface or page place in it is noted as holding nothing yet.
  SDL_Surface* shownSurface();
  // Scales the page's bands changed since the version shown into the
  // window; adds the window rows written to the bands.
  void scaleChangedRows(SDL_Surface& surface, std::vector<SDL_Rect>& bands);
  // Scales the page into the shown rows [from, to).
  template <typename Pixel>
  void scaleRows(SDL_Surface& surface, int from, int to, const std::array<std::uint32_t, 16>& colours);
  void toggleFullScreen();
  void savePictureOfPage();
  // Puts the window's own title back once a notice in it has been shown long enough.
  void restoreTitleIfDue();
  void copyPageText();
  // Shows the page now if it is due: something changed and the last frame
  // is at least one display refresh old.
  void showIfDue();
  // Something is new since the last frame.
  bool framePending() const;
  void render();
  void endIfClosed() const;
  Time::time_point nextFrameTime() const { return lastFrame_ + frameInterval_; }

  Platform platform_;
  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  // The window's own pixels (SDL's, valid until the window's size changes)
  // and where the page sits in them.
  SDL_Surface* surface_ = nullptr;
  ViewRect view_{};
  Beeper beeper_;

  // The page last handed to present(): the program's own, alive for the run.
  const Canvas* page_ = nullptr;
  // The page is scaled once, when it changes, into the window's pixels, and
  // only the bands the page says changed since the version shown.
  std::vector<int> pageColumnOf_;       // the page column shown at each column of the view
  std::vector<int> pageRowOf_;          // the page row shown at each row of the view
  std::vector<SDL_Rect> changedBands_;  // the window rows a frame sends
  std::uint64_t shownVersion_ = 0;      // the page's version the window's pixels show
  bool shownValid_ = false;             // the window's pixels hold some version of the page
  bool frameStale_ = true;              // the window needs drawing again (resized, exposed)
  Time::time_point lastFrame_{};
  Time::duration frameInterval_ = std::chrono::microseconds(16667);

  // When the title, now telling that F12 could not save, goes back to the program's name.
  std::optional<Time::time_point> titleRestore_;

  KeyQueue keys_;
  // A character key that became a command (Alt+A) may still deliver its
  // character as text in the very next event; that text is dropped.
  bool dropNextText_ = false;
  bool closed_ = false;
};

}  // namespace sarvelina
