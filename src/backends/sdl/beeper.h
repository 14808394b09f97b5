// The refusal beep: a short tone through SDL audio. The sound device is
// opened when a beep comes and let go soon after; where none opens, beeps
// are silent. Sound never makes the program fail.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace sarvelina {

class Beeper {
 public:
  using Time = std::chrono::steady_clock;

  Beeper() = default;
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void beep();
  // Lets the sound device go once the last tone has played and no beep has
  // come for a little while: even a silent open device keeps a thread
  // feeding it, and an idle program should keep nothing awake.
  void settle();
  // The device is open: settle() wants to be called again soon.
  bool active() const { return device_ != 0; }

 private:
  bool open();
  void close();

  bool unavailable_ = false;  // no device opened once; beeps stay silent
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  std::vector<std::int16_t> tone_;
  Time::time_point lastBeep_{};
};

}  // namespace sarvelina
