// SPDX-License-Identifier: MIT
#include "console/png_writer.h"

#include <png.h>

namespace sw {
namespace {

// Writes through `write`, which hands the filled-in image to libpng's file or stream writer.
template <typename Write>
bool writeWith(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb, int width,
               int height, std::string* error, Write write) {
  // Returns false itself, so a caller can report and leave in one statement.
  const auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "cannot write " + file.string() + ": " + why;
    return false;
  };
  // libpng receives a bare pointer without a length, so a short buffer would be read past its end.
  // A 640 x 480 picture needs exactly 921600 bytes. The signs are tested first because a negative
  // size would turn huge in the casts.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    return fail("the picture has no pixels");
  }
  // Zeroed before use, as libpng expects; the version must be set as well.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  if (write(&image) == 0) {
    const std::string why = image.message[0] != '\0' ? image.message : "write failed";
    png_image_free(&image);
    return fail(why);
  }
  return true;
}

}  // namespace

bool writePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb, int width,
              int height, std::string* error) {
  return writeWith(file, rgb, width, height, error, [&](png_image* image) {
    // The zeros mean no conversion to 8 bits and rows packed without padding; RGB pixels need no
    // colour map, hence the null.
    return png_image_write_to_file(image, file.c_str(), 0, rgb.data(), 0, nullptr);
  });
}

bool writePng(std::FILE* out, const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb,
              int width, int height, std::string* error) {
  return writeWith(file, rgb, width, height, error, [&](png_image* image) {
    // Here the path serves only for the error message.
    return png_image_write_to_stdio(image, out, 0, rgb.data(), 0, nullptr);
  });
}

}  // namespace sw
