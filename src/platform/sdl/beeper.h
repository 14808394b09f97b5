// The refusal beep: a short tone through SDL audio. The sound device is
// opened at the first beep; where none opens, beeps are silent. Sound never
// makes the program fail.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sarvelina {

class Beeper {
 public:
  Beeper() = default;
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void beep();
  // Stops the device once the tone has played, so that an idle program
  // keeps no sound thread awake.
  void settle();
  bool playing() const { return playing_; }

 private:
  void open();

  bool tried_ = false;
  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> tone_;
  bool playing_ = false;
};

}  // namespace sarvelina
