/*
 * Plays one precomputed tone through SDL's audio queue. The first beep opens the device and builds
 * the samples for the rate obtained; each accepted beep queues a copy of them and starts playback,
 * and settle, called again later, pauses the device once the queue is empty.
 */
#include "platform/sdl/beeper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sarvelina {

namespace {

constexpr int kToneHertz = 800;
constexpr int kToneMilliseconds = 150;
constexpr int kRampMilliseconds = 5;     // soft edges, so the tone does not click
constexpr int kSilenceMilliseconds = 60;  // played out before the device is stopped
constexpr double kAmplitude = 6000.0;

std::vector<std::int16_t> makeTone(int rate) {
  const int toneSamples = rate * kToneMilliseconds / 1000;
  const int rampSamples = rate * kRampMilliseconds / 1000;
  // The vector starts zeroed, so the part after the tone is silence: at 22050 Hz, 3307 tone
  // samples and 1323 silent ones.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(toneSamples + rate * kSilenceMilliseconds / 1000));
  for (int i = 0; i < toneSamples; ++i) {
    const int edge = std::min(i, toneSamples - 1 - i);
    const double envelope = edge < rampSamples ? static_cast<double>(edge) / rampSamples : 1.0;
    const double phase = 2.0 * std::numbers::pi * kToneHertz * i / rate;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(kAmplitude * envelope * std::sin(phase));
  }
  return samples;
}

}  // namespace

Beeper::~Beeper() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Beeper::open() {
  // Set first, so that a failed open is not tried again at the next beep.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  initialised_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = 22050;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  SDL_AudioSpec obtained{};
  // Only the rate may differ from the request, so the samples can stay 16-bit mono and makeTone
  // takes the obtained rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return;
  tone_ = makeTone(obtained.freq);
}

void Beeper::beep() {
  if (!tried_) open();
  if (device_ == 0) return;
  const auto toneBytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  // Beeps asked for faster than they play merge instead of piling up.
  if (SDL_GetQueuedAudioSize(device_) > toneBytes / 2) return;
  if (SDL_QueueAudio(device_, tone_.data(), toneBytes) != 0) return;
  SDL_PauseAudioDevice(device_, 0);
  playing_ = true;
}

void Beeper::settle() {
  if (!playing_ || SDL_GetQueuedAudioSize(device_) != 0) return;
  SDL_PauseAudioDevice(device_, 1);
  playing_ = false;
}

}  // namespace sarvelina
