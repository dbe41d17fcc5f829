#pragma once
// SPDX-License-Identifier: MIT
// The window and what it shows: the shown screen fitted to 4:3 as on a monitor of its day,
// sharp, centred with black borders. Only the rectangles that changed since the last frame
// are worked out again and sent to the window, so a blinking cursor, a typed letter or a
// turn of the wheel is cheap.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "console/picture/picture.h"
#include "console/picture/picture_scaler.h"
#include "console/picture/shown_picture.h"
#include "console/sdl/x11_window.h"

namespace sw {

class Display;

// The window cannot be made (no display).
struct WindowUnavailable {
  std::string message;
};

class SdlScreen {
 public:
  explicit SdlScreen(std::string_view title);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Shows the display's screen; returns false when nothing visible had changed.
  bool present(const Display& display, const CursorLook& cursor);
  // The window's contents were spoilt or resized: the next present draws everything.
  void invalidate() { whole_ = true; }
  void toggleFullscreen();
  // The window's icon: `size` x `size` pixels, 4 bytes each (red, green, blue, alpha), row by
  // row. A picture of any other length is ignored.
  void setIcon(int size, const std::vector<std::uint8_t>& rgba);
  // The smallest size the player may make the window (a quarter of the picture's), set once
  // the window shows its first picture: the window system is asked several questions for it.
  void setMinimumSize();
  int refreshRateHz() const;
  // The picture last shown, at its native size.
  const IndexedPicture& shownPicture() const { return shown_.picture(); }
  SDL_Window* window() const { return window_; }
  // The window was destroyed by another program (`event` may be the news of it).
  bool destroyedBy(const SDL_Event& event) const { return x11_.destroyedBy(event); }
  static bool destroyed() { return X11Window::destroyed(); }
  // The real lock keys where the window system tells them without the keyboard focus.
  bool lockKeys(X11Window::LockKeys& locks) const { return x11_.lockKeys(locks); }
  // The seconds the last present spent handing its pixels to the window system (for measuring).
  double lastCopySeconds() const { return copy_seconds_; }

 private:
  // Scales this frame's rectangles of the area from the shown picture into the window and
  // sends them; everything, borders included, when `whole_` (and the whole window, when
  // they are the whole area).
  void draw(SDL_Surface* surface, const Area& area);

  SDL_Window* window_ = nullptr;
  X11Window x11_;
  // The size the picture is fitted to: the window's real size where the display tells it,
  // found again whenever the whole window is drawn.
  int fit_w_ = 0;
  int fit_h_ = 0;
  int surface_w_ = 0;  // the window surface's size when fit_w_, fit_h_ were found
  int surface_h_ = 0;
  ShownPicture shown_;  // the picture now in the window
  std::uint64_t shown_change_ = 0;  // the display's change count when shown_ was brought up to date
  CursorLook shown_cursor_;
  PictureScaler scaler_;
  std::vector<std::uint32_t> area_buffer_;  // when the window's pixels are not 32-bit RGB
  std::vector<SDL_Rect> rects_;  // this frame's rectangles of the area
  bool whole_ = true;
  double copy_seconds_ = 0;
};

// The picture in the shape the player sees it, 4:3: as it is when it already has that
// shape (640 x 480), else enlarged to 1280 x 960 as the window enlarges it.
Picture pictureAsSeen(const IndexedPicture& native);

// Saves the picture as NAME-0001.png (the first number not yet taken) in `dir`, as a new
// file (never through a link). Returns the file written, or an empty path and *error.
std::filesystem::path saveScreenshot(const Picture& picture, std::string_view name,
                                     const std::filesystem::path& dir, std::string* error);

}  // namespace sw
