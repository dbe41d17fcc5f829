// SPDX-License-Identifier: MIT
// The window, its presenting and its screenshots.
#include "console/sdl/sdl_screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/display.h"
#include "console/png_writer.h"

namespace sw {
namespace {

constexpr int kBaseW = 640;
constexpr int kBaseH = 480;
constexpr int kDefaultRefreshHz = 60;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// The window's pixels take 0xAARRGGBB words as they are (the alpha byte is ignored).
bool takesArgbWords(const SDL_Surface* surface) {
  const Uint32 f = surface->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

SdlScreen::SdlScreen(std::string_view title) : x11_(nullptr) {
  int multiple = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) multiple = openingMultiple(usable.w, usable.h);
  const std::string name(title);
  window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseW * multiple,
                             kBaseH * multiple, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) throw WindowUnavailable{sdlError("cannot open a window")};
  x11_ = X11Window(window_);
}

void SdlScreen::setMinimumSize() { SDL_SetWindowMinimumSize(window_, kBaseW / 4, kBaseH / 4); }

void SdlScreen::setIcon(int size, const std::vector<std::uint8_t>& rgba) {
  if (size < 1 || rgba.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4) return;
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size, size, 32,
                                                            size * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

SdlScreen::~SdlScreen() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

int SdlScreen::refreshRateHz() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return kDefaultRefreshHz;
}

bool SdlScreen::present(const Display& display, const CursorLook& cursor) {
  int width_px = 0;
  int height_px = 0;
  pictureSize(display, width_px, height_px);
  if (width_px <= 0 || height_px <= 0) return false;

  // The surface goes stale when the window changes size; asking again is cheap otherwise.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  if (whole_ || surface->w != surface_w_ || surface->h != surface_h_) {
    // SDL's idea of the size may not be the window's (full screen without a window manager).
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    int real_w = 0;
    int real_h = 0;
    const bool known = x11_.realSize(real_w, real_h) && real_w > 0 && real_h > 0;
    fit_w_ = known ? std::min(real_w, surface->w) : surface->w;
    fit_h_ = known ? std::min(real_h, surface->h) : surface->h;
  }
  const Area area = letterbox(fit_w_, fit_h_);
  if (area.w <= 0 || area.h <= 0) return false;
  if (!scaler_.configuredFor(width_px, height_px, area.w, area.h) || !shown_.continuesWith(display)) whole_ = true;
  scaler_.configure(width_px, height_px, area.w, area.h);

  rects_.clear();
  if (whole_) {
    shown_.renderAll(display, cursor);
    rects_.push_back(SDL_Rect{0, 0, area.w, area.h});
  } else {
    const bool same_cursor =
        cursor.shown == shown_cursor_.shown && cursor.row == shown_cursor_.row && cursor.col == shown_cursor_.col;
    if (display.changeCount() == shown_change_ && same_cursor) return false;
    for (const PixelRect& r : shown_.update(display, cursor)) {
      SDL_Rect out{};
      int end_row = 0;
      int end_col = 0;
      scaler_.outputRowsOf(r.y, r.y + r.h, out.y, end_row);
      scaler_.outputColsOf(r.x, r.x + r.w, out.x, end_col);
      out.w = end_col - out.x;
      out.h = end_row - out.y;
      if (out.w <= 0 || out.h <= 0) continue;
      // A band straight below one as wide joins it: one copy for the window system, not two
      // (a whole new text screen is one rectangle, not a score of bands).
      if (!rects_.empty()) {
        SDL_Rect& last = rects_.back();
        if (last.x == out.x && last.w == out.w && last.y + last.h >= out.y) {
          last.h = std::max(last.y + last.h, out.y + out.h) - last.y;
          continue;
        }
      }
      rects_.push_back(out);
    }
  }
  shown_change_ = display.changeCount();
  shown_cursor_ = cursor;
  if (rects_.empty()) return false;
  draw(surface, area);
  whole_ = false;
  return true;
}

void SdlScreen::draw(SDL_Surface* surface, const Area& area) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole_) {
    // The borders around the area black; the area itself is drawn whole below.
    const SDL_Rect borders[4] = {{0, 0, surface->w, area.y},
                                 {0, area.y + area.h, surface->w, surface->h - area.y - area.h},
                                 {0, area.y, area.x, area.h},
                                 {area.x + area.w, area.y, surface->w - area.x - area.w, area.h}};
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& border : borders) {
      if (border.w > 0 && border.h > 0) SDL_FillRect(surface, &border, black);
    }
  }
  const IndexedPicture& picture = shown_.picture();
  const std::uint8_t* source = picture.index.data();
  const bool direct = takesArgbWords(surface);
  if (!direct) area_buffer_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  for (const SDL_Rect& r : rects_) {
    if (direct) {
      auto* top_left = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                        static_cast<std::ptrdiff_t>(area.y) * surface->pitch) +
                       area.x;
      scaler_.scaleRect(source, picture.colours, r.y, r.y + r.h, r.x, r.x + r.w, top_left, surface->pitch / 4);
      continue;
    }
    // Any other pixel format: work in 0xAARRGGBB and let SDL convert the rectangle.
    scaler_.scaleRect(source, picture.colours, r.y, r.y + r.h, r.x, r.x + r.w, area_buffer_.data(), area.w);
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
        area_buffer_.data() + static_cast<std::ptrdiff_t>(r.y) * area.w + r.x, r.w, r.h, 32, area.w * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (part != nullptr) {
      SDL_Rect to{area.x + r.x, area.y + r.y, r.w, r.h};
      SDL_BlitSurface(part, nullptr, surface, &to);
      SDL_FreeSurface(part);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const auto copy_start = std::chrono::steady_clock::now();
  // The whole area changed (a new text screen): the window system takes all the window's
  // pixels at once for less than the area's by rectangle.
  const bool all_area = rects_.size() == 1 && rects_[0].w == area.w && rects_[0].h == area.h;
  if (whole_ || all_area) {
    SDL_UpdateWindowSurface(window_);
  } else {
    for (SDL_Rect& r : rects_) {
      r.x += area.x;
      r.y += area.y;
    }
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
  copy_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - copy_start).count();
}

void SdlScreen::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "%s\n", sdlError("cannot switch full screen").c_str());
  }
  whole_ = true;
}

Picture pictureAsSeen(const IndexedPicture& native) {
  if (native.widthPx * 3 == native.heightPx * 4 || native.widthPx <= 0 || native.heightPx <= 0) return coloured(native);
  // Twice 640 x 480: each text cell or pixel row stays at least two rows high, so the
  // smoothing that makes up the odd fraction blurs no more than the window does.
  Picture out;
  out.widthPx = 2 * kBaseW;
  out.heightPx = 2 * kBaseH;
  out.argb.assign(static_cast<std::size_t>(out.widthPx) * static_cast<std::size_t>(out.heightPx), 0);
  PictureScaler scaler;
  scaler.configure(native.widthPx, native.heightPx, out.widthPx, out.heightPx);
  scaler.scaleRows(native.index.data(), native.colours, 0, out.heightPx, out.argb.data(), out.widthPx);
  return out;
}

std::filesystem::path saveScreenshot(const Picture& picture, std::string_view name, const std::filesystem::path& dir,
                                     std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return std::filesystem::path{};
  };
  if (picture.widthPx <= 0 || picture.heightPx <= 0) return fail("the picture has no pixels");
  constexpr int kMostShots = 9999;
  std::filesystem::path file;
  int fd = -1;
  // Made new, never through a link: a name that is taken in any way, a dangling link
  // included, passes to the next number.
  for (int n = 1; n <= kMostShots && fd < 0; ++n) {
    char number[8] = {};
    std::snprintf(number, sizeof number, "%04d", n);
    file = dir / (std::string(name) + "-" + number + ".png");
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return fail("cannot create " + file.string() + ": " + std::strerror(errno));
  }
  if (fd < 0) return fail("no free screenshot name left in " + dir.string());
  std::FILE* out = ::fdopen(fd, "wb");
  if (out == nullptr) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(file.c_str());
    return fail("cannot write " + file.string() + ": " + why);
  }
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.argb.size() * 3);
  for (const std::uint32_t p : picture.argb) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  std::string why;
  const bool written = writePng(out, file, rgb, picture.widthPx, picture.heightPx, &why);
  const bool flushed = std::fflush(out) == 0;
  if (written && !flushed) why = "cannot write " + file.string() + ": " + std::strerror(errno);
  const bool closed = std::fclose(out) == 0;
  if (written && flushed && !closed) why = "cannot write " + file.string() + ": " + std::strerror(errno);
  if (!written || !flushed || !closed) {
    ::unlink(file.c_str());
    return fail(why);
  }
  return file;
}

}  // namespace sw
