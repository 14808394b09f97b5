// The window tells in its title, for a few seconds, that F12 could not save
// the picture: a user who started it from a menu sees no standard error.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "backends/sdl/sdl_platform.h"
#include "device/canvas.h"
#include "testing/memory_file_system.h"

namespace sarvelina {
namespace {

std::string titleOfTheWindow() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* const window = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(window);
  }
  return "(no window)";
}

void pressF12() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_SCANCODE_F12;
  event.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&event);
}

TEST(WindowTitle, TellsForAFewSecondsThatThePictureCouldNotBeSaved) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  char* const before = ::getcwd(nullptr, 0);
  {
    MemoryFileSystem files;
    SdlPlatform window(files);
    Canvas page;
    window.present(page);
    // The current folder, where pictures go, takes no files at all.
    ASSERT_EQ(::chdir("/proc"), 0);
    pressF12();
    window.discardWaiting();
    EXPECT_TRUE(titleOfTheWindow().starts_with("Sarvelina \u2014 no se pudo guardar la imagen: "))
        << titleOfTheWindow();
    const auto start = std::chrono::steady_clock::now();
    while (titleOfTheWindow() != "Sarvelina" && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      window.idle();
    }
    const auto shown = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(titleOfTheWindow(), "Sarvelina");
    EXPECT_GE(shown, std::chrono::seconds(3));
  }
  EXPECT_EQ(::chdir(before), 0);
  ::free(before);
  SDL_Quit();
}

}  // namespace
}  // namespace sarvelina
