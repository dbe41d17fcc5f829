// SPDX-License-Identifier: MIT
// The puzzles played in earlier games (see played_puzzles.h).
#include "files/played_puzzles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/file_failure.h"
#include "files/file_replace.h"
#include "files/posix_io.h"
#include "files/puzzle_file.h"

namespace sw {
namespace {

// 32767 records of six bytes each fit well below this; past it the file is no list of ours.
constexpr std::size_t kLargestFile = 1u << 20;

// Closes the descriptor when the read is done or given up.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

 private:
  int fd_;
};

constexpr const char* kRefusedLink = "use the file: it is a link, and the game keeps this file only as a file of its own";

// One place that throws, so each failure costs a call (the web page's build counts bytes).
[[noreturn]] void fail(const std::filesystem::path& path, const char* action, int error) {
  throw FileFailure(path.string(), action, error);
}

}  // namespace

std::filesystem::path playedPuzzlesPath(const std::filesystem::path& puzzle_file) {
  // By the name's text: the web page's build keeps no more of std::filesystem than it needs.
  std::string played = puzzle_file.native();
  const std::size_t slash = played.rfind('/');
  const std::size_t dot = played.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) played.resize(dot);
  return played + ".PLAYED";
}

std::vector<std::int16_t> readPlayedPuzzles(const std::filesystem::path& path, int count) {
  // Non-blocking, so a FIFO put there is refused rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP) fail(path, kRefusedLink, 0);
    fail(path, "open the file", errno);
  }
  const Descriptor closing(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(path, "measure the file", errno);
  if (!S_ISREG(info.st_mode)) fail(path, "read the file: it is not a regular file", 0);
  const auto size = static_cast<std::size_t>(info.st_size);
  const std::string bytes = readBytesAt(fd, 0, size < kLargestFile ? size : kLargestFile, path.string(), "read the file");

  // Each line a record number; anything else on a line makes it no number.
  std::vector<char> seen(static_cast<std::size_t>(count > 0 ? count : 0) + 1, 0);
  std::vector<std::int16_t> records;
  long value = 0;
  bool number = false;
  bool other = false;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    const char c = i < bytes.size() ? bytes[i] : '\n';
    if (c == '\n') {
      if (number && !other && value >= 1 && value <= count && seen[static_cast<std::size_t>(value)] == 0) {
        seen[static_cast<std::size_t>(value)] = 1;
        records.push_back(static_cast<std::int16_t>(value));
      }
      value = 0;
      number = other = false;
    } else if (c >= '0' && c <= '9' && value <= kMaxPuzzleRecords) {
      value = value * 10 + (c - '0');
      number = true;
    } else if (c != '\r' && c != ' ') {
      other = true;
    }
  }
  return records;
}

void writePlayedPuzzles(const std::filesystem::path& path, const std::vector<std::int16_t>& records) {
  struct stat info {};
  mode_t mode = newFileMode();
  if (::lstat(path.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) fail(path, kRefusedLink, 0);
    if (!S_ISREG(info.st_mode)) fail(path, "write the file: it is not a regular file", 0);
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    fail(path, "look at the file", errno);
  }
  std::string text;
  text.reserve(records.size() * 6);
  for (const std::int16_t r : records) {
    char digits[8];
    const int length = std::snprintf(digits, sizeof digits, "%d\n", static_cast<int>(r));
    text.append(digits, static_cast<std::size_t>(length));
  }
  replaceFile(path, text, mode, path.string());
}

}  // namespace sw
