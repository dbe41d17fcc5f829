// The window, its presenting and its screenshots.
#include "display/sdl/sdl_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "display/display.h"
#include "programs/harness/png_writer.h"

namespace sw {
namespace {

// Turns the console's display into a picture and puts it on the window's surface, redrawing only
// the rows that changed. `present` renders into next_, compares it with shown_, has the scaler
// translate the changed picture rows into output rows, passes them to `draw` and then swaps the
// two pictures. A mere cursor change in text mode takes a shorter path that edits shown_ in place.
// The whole_ flag overrides the savings and repaints everything, borders included, after a size
// change or a full screen switch. Screenshots work from a picture alone and need no window.
constexpr int kBaseW = 640;
constexpr int kBaseH = 480;
constexpr int kDefaultRefreshHz = 60;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// The window's pixels take 0xAARRGGBB words as they are (the alpha byte is ignored).
bool takesArgbWords(const SDL_Surface* surface) {
  const Uint32 f = surface->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

// The first and one-past-last rows where two pictures of one size differ.
void changedRows(const Picture& a, const Picture& b, int& first, int& end) {
  // The range 0 to 0 means no difference; a real one has an end of at least 1. If only rows 10 and
  // 12 differ, the result is 10 and 13, with the equal row between them included.
  first = 0;
  end = 0;
  // One row length serves both pictures, so they must have the same size. `present` ensures this
  // by skipping the comparison whenever the size changed.
  const auto row_bytes = static_cast<std::size_t>(a.width_px) * sizeof(std::uint32_t);
  const auto row = [&](const Picture& p, int y) { return p.argb.data() + static_cast<std::ptrdiff_t>(y) * p.width_px; };
  int y = 0;
  while (y < a.height_px && std::memcmp(row(a, y), row(b, y), row_bytes) == 0) ++y;
  if (y == a.height_px) return;
  first = y;
  int last = a.height_px - 1;
  while (last > first && std::memcmp(row(a, last), row(b, last), row_bytes) == 0) --last;
  end = last + 1;
}

}  // namespace

SdlScreen::SdlScreen(std::string_view title) {
  int multiple = 1;
  SDL_Rect usable{};
  // If the desktop's size cannot be read, the multiple stays 1 and the window opens at 640 x 480;
  // a multiple of 2 gives 1280 x 960.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) multiple = openingMultiple(usable.w, usable.h);
  const std::string name(title);
  window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseW * multiple,
                             kBaseH * multiple, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) throw WindowUnavailable{sdlError("cannot open a window")};
  SDL_SetWindowMinimumSize(window_, kBaseW / 4, kBaseH / 4);
}

// The surface used for drawing belongs to the window and goes with it, so it is not freed
// separately.
SdlScreen::~SdlScreen() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

int SdlScreen::refreshRateHz() const {
  SDL_DisplayMode mode{};
  // SDL reports a rate of 0 when it does not know it, and the default then stands in.
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return kDefaultRefreshHz;
}

// Returns true when it went on to draw, and false when nothing needed drawing or the picture,
// surface or area was unusable.
bool SdlScreen::present(const Display& display, const CursorLook& cursor) {
  int width_px = 0;
  int height_px = 0;
  pictureSize(display, width_px, height_px);
  if (width_px <= 0 || height_px <= 0) return false;

  // The surface goes stale when the window changes size; asking again is cheap otherwise.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  const Area area = letterbox(surface->w, surface->h);
  if (area.w <= 0 || area.h <= 0) return false;
  // Must come before configure, which overwrites the sizes compared here.
  if (!scaler_.configuredFor(width_px, height_px, area.w, area.h) || shown_.width_px != width_px ||
      shown_.height_px != height_px) {
    whole_ = true;
  }
  scaler_.configure(width_px, height_px, area.w, area.h);

  // An unchanged count rules out new text, so rendering the full picture can be skipped. Graphics
  // mode takes the full path below even when the count is the same.
  if (!whole_ && display.changeCount() == shown_change_ && display.mode() == Mode::Text) {
    // Nothing but the cursor's blink: two cells at most.
    if (cursor.shown == shown_cursor_.shown && cursor.row == shown_cursor_.row && cursor.col == shown_cursor_.col) {
      return false;
    }
    // The old cell is drawn with the new cursor state, which removes the cursor from it if it
    // moved; then its new cell is drawn.
    renderTextCell(display, cursor, shown_cursor_.row, shown_cursor_.col, shown_.argb.data(), width_px);
    renderTextCell(display, cursor, cursor.row, cursor.col, shown_.argb.data(), width_px);
    // Cursor rows count from 1 and picture rows from 0. A move from row 3 to row 5 covers picture
    // rows 2 to 5 times the cell height.
    const int first_source = (std::min(cursor.row, shown_cursor_.row) - 1) * kTextModeCellH;
    const int end_source = std::max(cursor.row, shown_cursor_.row) * kTextModeCellH;
    int first_row = 0;
    int end_row = 0;
    scaler_.outputRowsOf(first_source, end_source, first_row, end_row);
    draw(surface, area, shown_, first_row, end_row);
    shown_cursor_ = cursor;
    return true;
  }

  next_.width_px = width_px;
  next_.height_px = height_px;
  next_.argb.resize(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px));
  renderPicture(display, cursor, next_.argb.data(), width_px);
  shown_change_ = display.changeCount();
  shown_cursor_ = cursor;

  int first_row = 0;
  int end_row = area.h;
  if (!whole_) {
    int first_source = 0;
    int end_source = 0;
    changedRows(shown_, next_, first_source, end_source);
    // The display counted a change but the pixels came out equal, so the window is left alone.
    if (end_source == 0) {
      std::swap(shown_, next_);
      return false;
    }
    scaler_.outputRowsOf(first_source, end_source, first_row, end_row);
  }
  draw(surface, area, next_, first_row, end_row);
  // Swapping makes the new picture the reference for the next comparison and keeps the old buffer
  // for reuse, without copying pixels.
  std::swap(shown_, next_);
  // Cleared only after draw, which reads the flag to blacken the borders and to update the full
  // window.
  whole_ = false;
  return true;
}

// Rows are counted from the top of the letterboxed area, not from the top of the window.
void SdlScreen::draw(SDL_Surface* surface, const Area& area, const Picture& picture, int first_row, int end_row) {
  if (end_row <= first_row) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const SDL_Rect rows{area.x, area.y + first_row, area.w, end_row - first_row};
  if (takesArgbWords(surface)) {
    // The surface's pitch is in bytes, so the row offset is applied to a byte pointer before the
    // cast, and the column offset in pixels after it.
    auto* top_left = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(area.y) * surface->pitch) +
                     area.x;
    scaler_.scaleRows(picture.argb.data(), first_row, end_row, top_left, surface->pitch / 4);
  } else {
    // Any other pixel format: work in 0xAARRGGBB and let SDL convert the rows.
    area_buffer_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    scaler_.scaleRows(picture.argb.data(), first_row, end_row, area_buffer_.data(), area.w);
    // This surface borrows area_buffer_ without copying it, so the buffer must stay in place until
    // the blit is done; freeing the surface leaves the buffer alone.
    SDL_Surface* rows_surface = SDL_CreateRGBSurfaceWithFormatFrom(
        area_buffer_.data() + static_cast<std::ptrdiff_t>(first_row) * area.w, area.w, end_row - first_row, 32,
        area.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (rows_surface != nullptr) {
      // SDL writes the clipped rectangle back into the one it is given, so a copy protects `rows`
      // for the window update.
      SDL_Rect to = rows;
      SDL_BlitSurface(rows_surface, nullptr, surface, &to);
      SDL_FreeSurface(rows_surface);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole_) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
  }
}

void SdlScreen::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "%s\n", sdlError("cannot switch full screen").c_str());
  }
  // Set even if the switch failed, which costs only one full repaint.
  whole_ = true;
}

std::filesystem::path saveScreenshot(const Picture& picture, std::string_view name, const std::filesystem::path& dir,
                                     std::string* error) {
  constexpr int kMostShots = 9999;
  std::filesystem::path file;
  for (int n = 1; n <= kMostShots && file.empty(); ++n) {
    char number[8] = {};
    std::snprintf(number, sizeof number, "%04d", n);
    std::filesystem::path candidate = dir / (std::string(name) + "-" + number + ".png");
    std::error_code ec;
    // A name that cannot be checked counts as taken, so an unreadable directory ends in the error
    // below.
    if (!std::filesystem::exists(candidate, ec) && !ec) file = std::move(candidate);
  }
  if (file.empty()) {
    if (error != nullptr) *error = "no free screenshot name left in " + dir.string();
    return {};
  }
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.argb.size() * 3);
  for (const std::uint32_t p : picture.argb) {
    // Keeps red, green and blue and drops alpha: 0xFF102030 becomes the bytes 10, 20, 30 in
    // hexadecimal.
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  if (!writePng(file, rgb, picture.width_px, picture.height_px, error)) return {};
  return file;
}

}  // namespace sw
