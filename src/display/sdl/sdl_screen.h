#pragma once
// The window and what it shows: the shown screen enlarged to 4:3 as on a monitor of its day,
// sharp (whole-number enlargement without smoothing, then smoothed down to the window),
// centred with black borders.

#include <filesystem>
#include <string>
#include <string_view>

#include <SDL.h>

#include "display/sdl/picture.h"

namespace sw {

class Display;

// The window cannot be made (no display, no renderer).
struct WindowUnavailable {
  std::string message;
};

class SdlScreen {
 public:
  explicit SdlScreen(std::string_view title);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  void present(const Display& display, const CursorLook& cursor);
  void toggleFullscreen();
  // The render targets were lost (a device reset): make them again at the next present.
  void dropTextures();
  int refreshRateHz() const;

 private:
  bool ensurePictureTexture(int width_px, int height_px);
  bool ensureEnlargedTexture(int width_px, int height_px);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;   // the native picture, rewritten at each present
  SDL_Texture* enlarged_ = nullptr;  // the picture enlarged by whole numbers
  int picture_w_px_ = 0;
  int picture_h_px_ = 0;
  int enlarged_w_px_ = 0;
  int enlarged_h_px_ = 0;
  int max_texture_px_ = 0;
  bool targets_supported_ = false;
};

// Saves the picture at its native size as NAME-0001.png (the first number not yet taken) in
// `dir`. Returns the file written, or an empty path and *error.
std::filesystem::path saveScreenshot(const Picture& picture, std::string_view name,
                                     const std::filesystem::path& dir, std::string* error);

}  // namespace sw
