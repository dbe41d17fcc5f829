// SPDX-License-Identifier: MIT
// The least SDL program a key-to-sound figure is held against: a window, a sound device opened
// at the start (44100 Hz, 16-bit mono, a buffer of BUFFER samples, 512 by default), and at
// each key press a 523 Hz square wave of a third of a second, started by the device's next
// callback. Nothing else stands between the key and the sound.
//   sdl_sound_floor [BUFFER]
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRate = 44100;
constexpr double kHz = 523;
constexpr int kToneSamples = kRate / 3;
std::atomic<int> left{0};
int phase = 0;

void fill(void*, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<Sint16*>(stream);
  const int samples = bytes / 2;
  int due = left.load();
  for (int i = 0; i < samples; ++i) {
    if (due > 0) {
      out[i] = (phase * 2 * kHz / kRate) < 1 ? 6553 : -6553;
      phase = (phase + 1) % static_cast<int>(kRate / kHz);
      --due;
    } else {
      out[i] = 0;
    }
  }
  left.store(due);
}

}  // namespace

int main(int argc, char** argv) {
  const int buffer = argc > 1 ? std::atoi(argv[1]) : 512;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "sdl_sound_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("FLOOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(buffer);
  want.callback = fill;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (window == nullptr || device == 0) {
    std::fprintf(stderr, "sdl_sound_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(SDL_GetWindowSurface(window), nullptr, 0);
  SDL_UpdateWindowSurface(window);
  SDL_PauseAudioDevice(device, 0);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) left.store(kToneSamples);
  }
  SDL_CloseAudioDevice(device);
  SDL_Quit();
  return 0;
}
