#include "backends/sdl/window_main.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <stdlib.h>

#include <cstdio>
#include <exception>

#include "backends/sdl/compose_cache.h"
#include "backends/sdl/sdl_platform.h"

namespace sarvelina {

namespace {

// SDL from SDL_Init to SDL_Quit.
class SdlSession {
 public:
  SdlSession() : ok_(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace

int windowMain(const ProgramMain program, FileSystem& files) {
  SDL_SetMainReady();
  // A teaching tool left open must not keep the screen saver away, nor turn
  // off the desktop's compositor; the page is scaled without smoothing.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window's pixels are plain memory shared with the display, not a
  // hidden graphics-driver texture behind them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Where no desktop session bus is advertised, SDL's video start would
  // have the bus library try to launch one (a new process and a wait)
  // just to find no input method or screen saver on it: say there is none.
  // A session that has a bus keeps it.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  // Reading the compose table is most of SDL's start: Xlib keeps it in a
  // cache folder where it is offered one.
  offerComposeCache(composeCacheSettingNow());
  const SdlSession sdl;
  if (!sdl.ok()) {
    std::fprintf(stderr, "sarvelina: cannot open the window: %s\n", SDL_GetError());
    return 1;
  }
  try {
    SdlPlatform window(files);
    return program(window.platform());
  } catch (const WindowUnavailable& error) {
    std::fprintf(stderr, "sarvelina: %s\n", error.reason.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sarvelina: %s\n", error.what());
  }
  return 1;
}

}  // namespace sarvelina
