// SPDX-License-Identifier: MIT
// The puzzles played in earlier games (see played_puzzles.h).
#include "files/played_puzzles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_failure.h"
#include "files/file_replace.h"
#include "files/posix_io.h"

namespace sw {
namespace {

// 32767 records of six bytes each fit well below this; past it the file is no list of ours.
constexpr std::size_t kLargestFile = 1u << 20;

constexpr const char* kRefusedLink = "use the file: it is a link, and the game keeps this file only as a file of its own";

}  // namespace

std::filesystem::path playedPuzzlesPath(const std::filesystem::path& puzzle_file) {
  std::filesystem::path played = puzzle_file;
  played.replace_extension(".PLAYED");
  return played;
}

std::vector<std::int16_t> readPlayedPuzzles(const std::filesystem::path& path, int count) {
  const std::string name = path.string();
  // Non-blocking, so a FIFO put there is refused rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP) throw FileFailure(name, kRefusedLink, 0);
    throw FileFailure(name, "open the file", errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    throw FileFailure(name, "measure the file", error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw FileFailure(name, "read the file: it is not a regular file", 0);
  }
  const std::size_t size = static_cast<std::size_t>(info.st_size) < kLargestFile ? static_cast<std::size_t>(info.st_size) : kLargestFile;
  std::string bytes;
  try {
    bytes = readBytesAt(fd, 0, size, name, "read the file");
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);

  std::vector<bool> seen(static_cast<std::size_t>(count > 0 ? count : 0) + 1, false);
  std::vector<std::int16_t> records;
  long value = 0;
  bool digits = false, other = false;
  const auto take = [&] {
    if (digits && !other && value >= 1 && value <= count && !seen[static_cast<std::size_t>(value)]) {
      seen[static_cast<std::size_t>(value)] = true;
      records.push_back(static_cast<std::int16_t>(value));
    }
    value = 0;
    digits = other = false;
  };
  for (const char c : bytes) {
    if (c == '\n') {
      take();
    } else if (c >= '0' && c <= '9' && value <= 32767) {
      value = value * 10 + (c - '0');
      digits = true;
    } else if (c != '\r' && c != ' ') {
      other = true;
    }
  }
  take();
  return records;
}

void writePlayedPuzzles(const std::filesystem::path& path, const std::vector<std::int16_t>& records) {
  const std::string name = path.string();
  struct stat info {};
  mode_t mode = newFileMode();
  if (::lstat(path.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) throw FileFailure(name, kRefusedLink, 0);
    if (!S_ISREG(info.st_mode)) throw FileFailure(name, "write the file: it is not a regular file", 0);
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw FileFailure(name, "look at the file", errno);
  }
  std::string text;
  text.reserve(records.size() * 6);
  for (const std::int16_t r : records) text += std::to_string(r) + "\n";
  replaceFile(path, text, mode, name);
}

}  // namespace sw
