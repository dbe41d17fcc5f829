// SPDX-License-Identifier: MIT
#include "console/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sw {
namespace {

// Writes through `write`, which hands the filled-in image to libpng's file or stream writer.
template <typename Write>
bool writeWith(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb, int width,
               int height, std::string* error, Write write) {
  const auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "cannot write " + file.string() + ": " + why;
    return false;
  };
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    return fail("the picture has no pixels");
  }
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
  // A picture replaces a file of that name but is never written through a link.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int why = errno;
    if (error != nullptr) {
      *error = "cannot write " + file.string() + ": " +
               (why == ELOOP ? std::string("it is a link; name the file itself") : std::strerror(why));
    }
    return false;
  }
  std::FILE* out = ::fdopen(fd, "wb");
  if (out == nullptr) {
    ::close(fd);
    if (error != nullptr) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  bool written = writePng(out, file, rgb, width, height, error);
  if (std::fclose(out) != 0 && written) {
    written = false;
    if (error != nullptr) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
  }
  return written;
}

bool writePng(std::FILE* out, const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb,
              int width, int height, std::string* error) {
  return writeWith(file, rgb, width, height, error, [&](png_image* image) {
    return png_image_write_to_stdio(image, out, 0, rgb.data(), 0, nullptr);
  });
}

}  // namespace sw
