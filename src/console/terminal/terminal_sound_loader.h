#pragma once
// SPDX-License-Identifier: MIT
// SDL's audio output for the terminal game, loaded only where a sound device may be: the
// terminal programs are not linked with SDL, and the few SDL audio functions the sound
// code calls are defined here to open SDL's library the first time one is called. On a
// machine with no sound device no audio library is loaded at all.

#include <string>

namespace sw {

// Whether a sound device may be there, by what SDL would look for, without loading it: a
// real audio driver asked for in `sdl_audiodriver` (SDL_AUDIODRIVER; SDL's silent stand-ins
// and "none" are no device), else a sound server's socket (`pulse_server` is PULSE_SERVER,
// `runtime_dir` XDG_RUNTIME_DIR) or a playback device under `dev_dir` (/dev).
bool soundDevicePlausible(const char* sdl_audiodriver, const char* pulse_server, const std::string& runtime_dir,
                          const std::string& dev_dir);
// The same for this process's environment.
bool soundDevicePlausible();
// Whether SDL's audio library has been loaded (for the tests).
bool sdlAudioLoaded();

}  // namespace sw
