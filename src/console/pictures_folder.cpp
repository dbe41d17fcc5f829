// SPDX-License-Identifier: MIT
#include "console/pictures_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace sw {
namespace {

// A user-dirs.dirs file is a few lines; a larger one is not read.
constexpr std::size_t kLongestFile = 64 * 1024;

// The file's text when it is a regular file (never waiting on a FIFO or a device).
std::optional<std::string> readRegularFile(const std::filesystem::path& path) {
  // The type is checked on the open descriptor, so the file tested is the file read even if the
  // path is replaced meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // Set before the loop, so an empty file gives an empty text, not nullopt.
    text.emplace();
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // A failed read drops what was gathered, so a cut-off text is not parsed.
        text.reset();
        break;
      }
      if (n == 0) break;
      text->append(buffer, static_cast<std::size_t>(n));
      // Checked after each append: exactly 64 KiB is kept, one byte more drops the whole text.
      if (text->size() > kLongestFile) {
        text.reset();
        break;
      }
    }
  }
  ::close(fd);
  return text;
}

bool isFolder(const std::filesystem::path& path) {
  // With the error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::optional<std::filesystem::path> picturesDirOf(std::string_view user_dirs, const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  while (!user_dirs.empty()) {
    const std::size_t end = user_dirs.find('\n');
    std::string_view line = user_dirs.substr(0, end);
    // A last line without a newline leaves an empty view, which ends the loop.
    user_dirs = end == std::string_view::npos ? std::string_view{} : user_dirs.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // A backslash yields the next character as it is, so `a\"b` becomes `a"b` and that quote
      // does not close the value.
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    // An unclosed value is skipped and leaves an earlier result standing.
    if (!closed) continue;
    // Stays empty for a closed value in another form, such as `Pictures`, which then cancels an
    // earlier result.
    std::filesystem::path path;
    if (value == "$HOME" || value == "$HOME/") {
      path.clear();  // the home folder itself: no pictures folder
    } else if (value.starts_with("$HOME/")) {
      // Six characters go: `$HOME/Pictures` with home `/home/u` gives `/home/u/Pictures`.
      path = home / value.substr(6);
    } else if (value.starts_with("/")) {
      path = value;
    }
    // The last line of the key counts, as the shell reading the file would have it.
    found = path.empty() ? std::nullopt : std::optional<std::filesystem::path>(path);
  }
  return found;
}

std::filesystem::path picturesFolder(const char* home, const char* xdg_config_home,
                                     const std::filesystem::path& fallback) {
  // An empty HOME fails here too, its first character being the terminator.
  if (home == nullptr || home[0] != '/') return fallback;
  const std::filesystem::path home_dir(home);
  const std::filesystem::path config = xdg_config_home != nullptr && xdg_config_home[0] == '/'
                                           ? std::filesystem::path(xdg_config_home)
                                           : home_dir / ".config";
  if (const auto text = readRegularFile(config / "user-dirs.dirs")) {
    // A configured folder that does not exist falls through to the next choice.
    if (const auto dir = picturesDirOf(*text, home_dir); dir && isFolder(*dir)) return *dir;
  }
  if (isFolder(home_dir / "Pictures")) return home_dir / "Pictures";
  return fallback;
}

}  // namespace sw
