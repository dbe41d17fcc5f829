// SPDX-License-Identifier: MIT
// wheel_icons: writes the icons of the desktop entries, each edition's own wheel drawn as the
// game draws it, as FOLDER/<size>x<size>/apps/<program>.png at the usual sizes (a build step).
//   wheel_icons FOLDER

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "edition/edition.h"
#include "game/wheel_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wheel_icons FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  struct Icon {
    const sw::Edition* edition;
    const char* program;
  };
  for (const Icon icon : {Icon{&sw::spinwordEdition(), "spinword"}, Icon{&sw::turnwordEdition(), "turnword"}}) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
      const auto rgba = sw::wheelIcon(*icon.edition, size);
      const std::string side = std::to_string(size);
      const std::filesystem::path dir = folder / (side + "x" + side) / "apps";
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      const std::filesystem::path file = dir / (std::string(icon.program) + ".png");
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      image.width = static_cast<png_uint_32>(size);
      image.height = static_cast<png_uint_32>(size);
      image.format = PNG_FORMAT_RGBA;
      if (png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "wheel_icons: cannot write %s: %s\n", file.c_str(), image.message);
        png_image_free(&image);
        return 1;
      }
    }
  }
  return 0;
}
