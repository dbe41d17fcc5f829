// SPDX-License-Identifier: MIT
// SDL's audio functions, forwarded to SDL's library once it is loaded (see the header).
// Without a sound device, or without the library, they answer as SDL does when there is
// no audio: the subsystem does not start and no device opens.
#include "console/terminal/terminal_sound_loader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {
namespace {

// Decides from the environment and the file system whether sound is plausible, and only then opens
// SDL's library and forwards audio calls to it. Each SDL function defined below asks sdlFunction
// for the real one on its first call; that goes through sdlLibrary, which consults
// soundDevicePlausible once. Both the library handle and each looked-up pointer are kept in
// statics, so the first answer holds for the rest of the process. A null pointer at any stage ends
// in the forwarder's own failure value.
bool exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

// A playback device of the kernel's sound drivers: /dev/snd/pcmC<card>D<device>p.
bool playbackDevice(const std::string& dev_dir) {
  DIR* dir = opendir((dev_dir + "/snd").c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    // The last letter gives the direction: pcmC0D0p is for playback and counts, pcmC0D0c is for
    // capture and does not.
    if (name.substr(0, 4) == "pcmC" && !name.empty() && name.back() == 'p') found = true;
  }
  closedir(dir);
  return found;
}

void* sdlLibrary() {
  // A null result is kept too, so a device plugged in later is not noticed. RTLD_LOCAL keeps the
  // library's symbols out of the global scope, where the same names are already defined by the
  // forwarders below.
  static void* const handle = soundDevicePlausible() ? dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
  return handle;
}

}  // namespace

// F is a plain function type such as int(SwUint32), so F* is the pointer to call. It is null when
// the library is not loaded or lacks the name.
template <class F>
F* sdlFunction(const char* name) {
  void* const library = sdlLibrary();
  return library != nullptr ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
}

bool soundDevicePlausible(const char* sdl_audiodriver, const char* pulse_server, const std::string& runtime_dir,
                          const std::string& dev_dir) {
  // A driver named here settles the answer before any server or device is looked at: "dummy" gives
  // false even with PULSE_SERVER set, and "alsa" gives true without checking for a card. The
  // comparison is exact, so a list of several drivers matches none. An empty value counts as
  // unset.
  if (sdl_audiodriver != nullptr && *sdl_audiodriver != '\0') {
    const std::string_view driver = sdl_audiodriver;
    for (const std::string_view real : {"pulseaudio", "pipewire", "alsa", "jack", "sndio", "dsp", "nas", "esd", "arts"}) {
      if (driver == real) return true;
    }
    return false;  // dummy, disk, none or no driver SDL has
  }
  // A named server may be on another machine, so no local socket is required.
  if (pulse_server != nullptr && *pulse_server != '\0') return true;
  if (!runtime_dir.empty() && (exists(runtime_dir + "/pulse/native") || exists(runtime_dir + "/pipewire-0"))) return true;
  return playbackDevice(dev_dir) || exists(dev_dir + "/dsp");
}

bool soundDevicePlausible() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string runtime_dir = runtime != nullptr ? runtime : "";
  // The usual per-user directory stands in for an unset or empty variable: user id 1000 gives
  // /run/user/1000.
  if (runtime_dir.empty()) runtime_dir = "/run/user/" + std::to_string(getuid());
  return soundDevicePlausible(std::getenv("SDL_AUDIODRIVER"), std::getenv("PULSE_SERVER"), runtime_dir, "/dev");
}

// RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
// load it.
bool sdlAudioLoaded() { return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr; }

}  // namespace sw

#ifdef SW_TERMINAL_SOUND
// The SDL functions the sound code calls, with SDL's own signatures (SDL_AudioDeviceID and
// Uint32 are 32-bit unsigned numbers; the wanted audio format is passed through).
extern "C" {
// Left incomplete, as the specs are only passed on by pointer.
struct SDL_AudioSpec;
using SwUint32 = std::uint32_t;

int SDL_InitSubSystem(SwUint32 flags) {
  static auto* const f = sw::sdlFunction<int(SwUint32)>("SDL_InitSubSystem");
  return f != nullptr ? f(flags) : -1;
}
void SDL_QuitSubSystem(SwUint32 flags) {
  static auto* const f = sw::sdlFunction<void(SwUint32)>("SDL_QuitSubSystem");
  if (f != nullptr) f(flags);
}
const char* SDL_GetCurrentAudioDriver() {
  static auto* const f = sw::sdlFunction<const char*()>("SDL_GetCurrentAudioDriver");
  return f != nullptr ? f() : nullptr;
}
const char* SDL_GetError() {
  static auto* const f = sw::sdlFunction<const char*()>("SDL_GetError");
  return f != nullptr ? f() : "no sound device";
}
SwUint32 SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                             int allowed_changes) {
  static auto* const f =
      sw::sdlFunction<SwUint32(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int)>("SDL_OpenAudioDevice");
  // SDL's device ids for opened devices start above 0, so 0 tells the caller that none opened.
  return f != nullptr ? f(device, iscapture, desired, obtained, allowed_changes) : 0;
}
void SDL_CloseAudioDevice(SwUint32 dev) {
  static auto* const f = sw::sdlFunction<void(SwUint32)>("SDL_CloseAudioDevice");
  if (f != nullptr) f(dev);
}
void SDL_PauseAudioDevice(SwUint32 dev, int pause_on) {
  static auto* const f = sw::sdlFunction<void(SwUint32, int)>("SDL_PauseAudioDevice");
  if (f != nullptr) f(dev, pause_on);
}
void SDL_LockAudioDevice(SwUint32 dev) {
  static auto* const f = sw::sdlFunction<void(SwUint32)>("SDL_LockAudioDevice");
  if (f != nullptr) f(dev);
}
void SDL_UnlockAudioDevice(SwUint32 dev) {
  static auto* const f = sw::sdlFunction<void(SwUint32)>("SDL_UnlockAudioDevice");
  if (f != nullptr) f(dev);
}
int SDL_QueueAudio(SwUint32 dev, const void* data, SwUint32 len) {
  static auto* const f = sw::sdlFunction<int(SwUint32, const void*, SwUint32)>("SDL_QueueAudio");
  return f != nullptr ? f(dev, data, len) : -1;
}
SwUint32 SDL_GetQueuedAudioSize(SwUint32 dev) {
  static auto* const f = sw::sdlFunction<SwUint32(SwUint32)>("SDL_GetQueuedAudioSize");
  // With no library nothing is ever queued, so a caller waiting for the queue to drain sees it
  // empty at once.
  return f != nullptr ? f(dev) : 0;
}
void SDL_ClearQueuedAudio(SwUint32 dev) {
  static auto* const f = sw::sdlFunction<void(SwUint32)>("SDL_ClearQueuedAudio");
  if (f != nullptr) f(dev);
}
void SDL_TLSCleanup() {
  static auto* const f = sw::sdlFunction<void()>("SDL_TLSCleanup");
  if (f != nullptr) f();
}
}
#endif
