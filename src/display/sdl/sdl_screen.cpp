// The window, its presenting and its screenshots.
#include "display/sdl/sdl_screen.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "display/display.h"
#include "programs/harness/png_writer.h"

namespace sw {
namespace {

constexpr int kBaseW = 640;
constexpr int kBaseH = 480;
constexpr int kDefaultRefreshHz = 60;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

SdlScreen::SdlScreen(std::string_view title) {
  int multiple = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) multiple = openingMultiple(usable.w, usable.h);
  const std::string name(title);
  window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseW * multiple,
                             kBaseH * multiple, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) throw WindowUnavailable{sdlError("cannot open a window")};
  SDL_SetWindowMinimumSize(window_, kBaseW / 4, kBaseH / 4);
  // No vsync: frames are paced by the back end, and a blocking present must not hold keys up.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    const std::string message = sdlError("cannot draw in the window");
    SDL_DestroyWindow(window_);
    throw WindowUnavailable{message};
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    targets_supported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    max_texture_px_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

SdlScreen::~SdlScreen() {
  dropTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlScreen::dropTextures() {
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  picture_ = nullptr;
  enlarged_ = nullptr;
  picture_w_px_ = picture_h_px_ = enlarged_w_px_ = enlarged_h_px_ = 0;
}

int SdlScreen::refreshRateHz() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return kDefaultRefreshHz;
}

bool SdlScreen::ensurePictureTexture(int width_px, int height_px) {
  if (picture_ != nullptr && picture_w_px_ == width_px && picture_h_px_ == height_px) return true;
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_px, height_px);
  picture_w_px_ = picture_ != nullptr ? width_px : 0;
  picture_h_px_ = picture_ != nullptr ? height_px : 0;
  return picture_ != nullptr;
}

bool SdlScreen::ensureEnlargedTexture(int width_px, int height_px) {
  if (!targets_supported_) return false;
  if (enlarged_ != nullptr && enlarged_w_px_ == width_px && enlarged_h_px_ == height_px) return true;
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_px, height_px);
  enlarged_w_px_ = enlarged_ != nullptr ? width_px : 0;
  enlarged_h_px_ = enlarged_ != nullptr ? height_px : 0;
  if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  return enlarged_ != nullptr;
}

void SdlScreen::present(const Display& display, const CursorLook& cursor) {
  int width_px = 0;
  int height_px = 0;
  pictureSize(display, width_px, height_px);
  if (width_px <= 0 || height_px <= 0 || !ensurePictureTexture(width_px, height_px)) return;

  void* pixels = nullptr;
  int pitch_bytes = 0;
  if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch_bytes) != 0) return;
  renderPicture(display, cursor, static_cast<std::uint32_t*>(pixels),
                pitch_bytes / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(picture_);

  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const Area area = letterbox(out_w, out_h);
  const SDL_Rect dest{area.x, area.y, area.w, area.h};
  const ScaleSteps steps = scaleSteps(width_px, height_px, area.w, area.h, max_texture_px_);

  SDL_Texture* source = picture_;
  if (steps.exact || (steps.x == 1 && steps.y == 1)) {
    // One pass: a whole-number enlargement needs no smoothing, a reduction does.
    SDL_SetTextureScaleMode(picture_, steps.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  } else if (ensureEnlargedTexture(width_px * steps.x, height_px * steps.y)) {
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer_, enlarged_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    source = enlarged_;
  } else {
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, source, nullptr, &dest);
  SDL_RenderPresent(renderer_);
}

void SdlScreen::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "%s\n", sdlError("cannot switch full screen").c_str());
  }
}

std::filesystem::path saveScreenshot(const Picture& picture, std::string_view name, const std::filesystem::path& dir,
                                     std::string* error) {
  constexpr int kMostShots = 9999;
  std::filesystem::path file;
  for (int n = 1; n <= kMostShots; ++n) {
    char number[8] = {};
    std::snprintf(number, sizeof number, "%04d", n);
    std::filesystem::path candidate = dir / (std::string(name) + "-" + number + ".png");
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec) && !ec) {
      file = std::move(candidate);
      break;
    }
  }
  if (file.empty()) {
    if (error != nullptr) *error = "no free screenshot name left in " + dir.string();
    return {};
  }
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.argb.size() * 3);
  for (const std::uint32_t p : picture.argb) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  if (!writePng(file, rgb, picture.width_px, picture.height_px, error)) return {};
  return file;
}

}  // namespace sw
