// SPDX-License-Identifier: MIT
// The window as the X display knows it.
#include "console/sdl/x11_window.h"

#include <atomic>

#include <SDL_syswm.h>

namespace sw {

#if defined(SDL_VIDEO_DRIVER_X11)
}  // namespace sw
#include <X11/keysym.h>
namespace sw {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
using QueryPointer = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);
using GetModifierMapping = XModifierKeymap* (*)(Display*);
using FreeModifiermap = int (*)(XModifierKeymap*);
using KeysymToKeycode = KeyCode (*)(Display*, KeySym);

// Taken from the X library SDL loaded, so the program does not link it itself.
struct XLib {
  SetErrorHandler setErrorHandler = nullptr;
  GetWindowAttributes getWindowAttributes = nullptr;
  QueryPointer queryPointer = nullptr;
  GetModifierMapping getModifierMapping = nullptr;
  FreeModifiermap freeModifiermap = nullptr;
  KeysymToKeycode keysymToKeycode = nullptr;
  bool readsLocks() const {
    return queryPointer != nullptr && getModifierMapping != nullptr && freeModifiermap != nullptr &&
           keysymToKeycode != nullptr;
  }
};

const XLib& xlib() {
  static const XLib lib = [] {
    XLib l;
    void* so = SDL_LoadObject("libX11.so.6");  // kept loaded for the whole run
    if (so != nullptr) {
      l.setErrorHandler = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(so, "XSetErrorHandler"));
      l.getWindowAttributes = reinterpret_cast<GetWindowAttributes>(SDL_LoadFunction(so, "XGetWindowAttributes"));
      l.queryPointer = reinterpret_cast<QueryPointer>(SDL_LoadFunction(so, "XQueryPointer"));
      l.getModifierMapping = reinterpret_cast<GetModifierMapping>(SDL_LoadFunction(so, "XGetModifierMapping"));
      l.freeModifiermap = reinterpret_cast<FreeModifiermap>(SDL_LoadFunction(so, "XFreeModifiermap"));
      l.keysymToKeycode = reinterpret_cast<KeysymToKeycode>(SDL_LoadFunction(so, "XKeysymToKeycode"));
    }
    return l;
  }();
  return lib;
}

// The modifier bits the keys of `keysym` are mapped to (Num Lock and Scroll Lock have no
// fixed modifier; Caps Lock is always Lock).
unsigned int modifierOf(Display* display, const XModifierKeymap& map, KeySym keysym) {
  const KeyCode code = xlib().keysymToKeycode(display, keysym);
  if (code == 0) return 0;
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < map.max_keypermod; ++k) {
      if (map.modifiermap[modifier * map.max_keypermod + k] == code) mask |= 1U << modifier;
    }
  }
  return mask;
}

std::atomic<unsigned long> watched_window{0};
std::atomic<bool> window_destroyed{false};
ErrorHandler earlier_handler = nullptr;

// A request on the watched window that fails because the window is gone marks it destroyed
// and is otherwise ignored; every other error goes to the handler that was there before.
int onXError(Display* display, XErrorEvent* error) {
  const unsigned long window = watched_window.load();
  if (window != 0 && error->resourceid == window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    window_destroyed = true;
    return 0;
  }
  if (window_destroyed && (error->error_code == BadWindow || error->error_code == BadDrawable ||
                           error->error_code == BadGC || error->error_code == BadMatch)) {
    return 0;  // what SDL still asks of the gone window (its picture, its graphics context)
  }
  return earlier_handler != nullptr ? earlier_handler(display, error) : 0;
}

}  // namespace

X11Window::X11Window(SDL_Window* window) : window_(window) {
  if (current() != 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // DestroyNotify comes as one
}

unsigned long X11Window::current() const {
  // Asked each time: SDL may make the X window anew (for a renderer), and this costs no
  // trip to the display.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window_ == nullptr || SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  display_ = info.info.x11.display;
  watched_window = info.info.x11.window;
  return info.info.x11.window;
}

bool X11Window::realSize(int& width_px, int& height_px) const {
  const unsigned long window = current();
  if (window == 0 || window_destroyed || xlib().getWindowAttributes == nullptr) return false;
  XWindowAttributes attributes{};
  if (xlib().getWindowAttributes(static_cast<Display*>(display_), window, &attributes) == 0) return false;
  if (window_destroyed) return false;
  width_px = attributes.width;
  height_px = attributes.height;
  return true;
}

bool X11Window::lockKeys(LockKeys& locks) const {
  const unsigned long window = current();
  if (window == 0 || window_destroyed || !xlib().readsLocks()) return false;
  auto* display = static_cast<Display*>(display_);
  // The pointer's report carries the modifiers in force, locks included, wherever it is.
  Window root = 0;
  Window child = 0;
  int root_x = 0;
  int root_y = 0;
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  if (xlib().queryPointer(display, window, &root, &child, &root_x, &root_y, &x, &y, &mask) == 0 &&
      root == 0) {
    return false;
  }
  XModifierKeymap* map = xlib().getModifierMapping(display);
  if (map == nullptr || window_destroyed) {
    if (map != nullptr) xlib().freeModifiermap(map);
    return false;
  }
  const unsigned int num = modifierOf(display, *map, XK_Num_Lock);
  const unsigned int scroll = modifierOf(display, *map, XK_Scroll_Lock);
  xlib().freeModifiermap(map);
  locks.caps = (mask & LockMask) != 0;
  locks.num = num != 0 && (mask & num) != 0;
  locks.scroll = scroll != 0 && (mask & scroll) != 0;
  return true;
}

bool X11Window::destroyed() { return window_destroyed; }

void X11Window::watchErrors() {
  static bool installed = false;
  if (installed || xlib().setErrorHandler == nullptr) return;
  installed = true;
  earlier_handler = xlib().setErrorHandler(&onXError);
}


bool X11Window::destroyedBy(const SDL_Event& event) const {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watched_window.load()) window_destroyed = true;
  return window_destroyed;
}

#else  // no X display in this build of SDL

X11Window::X11Window(SDL_Window*) {}
bool X11Window::realSize(int&, int&) const { return false; }
bool X11Window::lockKeys(LockKeys&) const { return false; }
bool X11Window::destroyed() { return false; }
void X11Window::watchErrors() {}
bool X11Window::destroyedBy(const SDL_Event&) const { return false; }

#endif

}  // namespace sw
