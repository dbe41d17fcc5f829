#pragma once
// SPDX-License-Identifier: MIT
// SDL's audio devices may not be opened or closed from two threads at once (the tones open
// theirs on the game's thread, spoken play on its own): both hold this lock to do it.

#include <mutex>

namespace sw {

inline std::mutex& sdlAudioDeviceLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace sw
