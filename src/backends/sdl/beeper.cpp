#include "backends/sdl/beeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace sarvelina {

namespace {

constexpr int kToneHertz = 800;
constexpr int kToneMilliseconds = 150;
constexpr int kRampMilliseconds = 5;      // soft edges, so the tone does not click
constexpr int kSilenceMilliseconds = 60;  // played out before the device is stopped
constexpr double kAmplitude = 6000.0;
constexpr std::chrono::seconds kLinger{2};

std::vector<std::int16_t> makeTone(int rate) {
  const int toneSamples = rate * kToneMilliseconds / 1000;
  const int rampSamples = rate * kRampMilliseconds / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(toneSamples + rate * kSilenceMilliseconds / 1000));
  for (int i = 0; i < toneSamples; ++i) {
    const int edge = std::min(i, toneSamples - 1 - i);
    const double envelope = edge < rampSamples ? static_cast<double>(edge) / rampSamples : 1.0;
    const double phase = 2.0 * std::numbers::pi * kToneHertz * i / rate;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(kAmplitude * envelope * std::sin(phase));
  }
  return samples;
}

// Sound libraries tell standard error at length why there is no sound
// device. Standard error carries the program's own texts, and a machine
// without sound is normal here, so it is closed to them while the device is
// looked for.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

Beeper::~Beeper() { close(); }

bool Beeper::open() {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 22050;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (obtained.freq != rate_) {
    rate_ = obtained.freq;
    tone_ = makeTone(rate_);
  }
  return true;
}

void Beeper::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void Beeper::beep() {
  if (unavailable_) return;
  if (device_ == 0 && !open()) {
    unavailable_ = true;
    return;
  }
  lastBeep_ = Time::now();
  const auto toneBytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  // Beeps asked for faster than they play merge instead of piling up.
  if (SDL_GetQueuedAudioSize(device_) > toneBytes / 2) return;
  if (SDL_QueueAudio(device_, tone_.data(), toneBytes) != 0) return;
  SDL_PauseAudioDevice(device_, 0);
}

void Beeper::settle() {
  if (device_ == 0 || SDL_GetQueuedAudioSize(device_) != 0) return;
  // Kept open a moment after the tone, so a burst of beeps opens it once.
  if (Time::now() - lastBeep_ < kLinger) return;
  close();
}

}  // namespace sarvelina
