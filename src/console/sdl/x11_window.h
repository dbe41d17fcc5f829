#pragma once
// SPDX-License-Identifier: MIT
// What SDL does not tell of a window on an X display: its real size (without a window
// manager a switch to full screen leaves the window as it was, while SDL takes it for the
// whole screen), and whether another program destroyed it (the X errors that follow would
// otherwise end the program), and the lock keys as the X server holds them (SDL learns them
// only once the window has the keyboard focus). On any other display it does nothing.

#include <SDL.h>

namespace sw {

class X11Window {
 public:
  // Puts in the handler of X errors, before SDL opens the display: SDL restores the handler
  // it found when it closes the display, and the errors its last requests on a destroyed
  // window cause come in only then.
  static void watchErrors();
  // Watches `window` for the rest of the run (one window per program).
  explicit X11Window(SDL_Window* window);

  // The window's size on the X display; false where that is not known.
  bool realSize(int& width_px, int& height_px) const;
  // The real Caps, Num and Scroll Lock keys, asked of the X server (they are the same for
  // every window, focused or not); false where that cannot be asked.
  struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
  };
  bool lockKeys(LockKeys& locks) const;
  // The window was destroyed from outside: an X event said so, or an X request failed on it.
  static bool destroyed();
  // Looks at one SDL event; true when it tells that the window was destroyed.
  bool destroyedBy(const SDL_Event& event) const;

 private:
  // The X window SDL now has for it (0: none), also watched for errors.
  unsigned long current() const;

  SDL_Window* window_ = nullptr;
  mutable void* display_ = nullptr;  // the X connection SDL opened
};

}  // namespace sw
