// SPDX-License-Identifier: MIT
// The puzzle file through plain POSIX calls: every operation goes to the file at once, so the
// file on disk is complete after each one.
#include "files/puzzle_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "files/file_failure.h"
#include "files/file_replace.h"
#include "files/fixed_field.h"
#include "files/posix_io.h"

namespace sw {
namespace {

std::string recordAction(const char* verb, int n) { return std::string(verb) + " record " + std::to_string(n); }

// The count rule without the 16-bit limit: the length over 60, rounded to the nearest, a half
// to even.
std::int64_t recordsForLength(std::uint64_t length_bytes) {
  std::uint64_t whole = length_bytes / kPuzzleRecordSize;
  const std::uint64_t rest = length_bytes % kPuzzleRecordSize;
  const std::uint64_t half = kPuzzleRecordSize / 2;
  if (rest > half || (rest == half && whole % 2 == 1)) ++whole;
  return static_cast<std::int64_t>(whole);
}

void checkNumber(int n, int count, const char* what) {
  if (n < 1 || n > count) {
    throw std::out_of_range(std::string(what) + ": record " + std::to_string(n) +
                            " is outside 1 to " + std::to_string(count));
  }
}

}  // namespace

PuzzleRecord PuzzleRecord::make(std::string_view category, std::string_view phrase) {
  return PuzzleRecord{padRight(category, kCategoryWidth), padRight(phrase, kPhraseWidth)};
}

std::string PuzzleRecord::bytes() const {
  // Fields handed in at another width still give exactly one record.
  return padRight(category, kCategoryWidth) + padRight(phrase, kPhraseWidth);
}

PuzzleFile::PuzzleFile(std::filesystem::path path) : path_(std::move(path)) {}

PuzzleFile::~PuzzleFile() { close(); }

std::string PuzzleFile::name() const { return path_.string(); }

bool PuzzleFile::open(PuzzleFileMode mode) {
  close();
  int fd = openWithoutWaiting(path_, O_RDWR);
  bool read_only = false;
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // Writing is refused: the game still works from a file it may only read.
    fd = openWithoutWaiting(path_, O_RDONLY);
    read_only = true;
  }
  if (fd < 0 && errno == ENOENT) {
    if (mode == PuzzleFileMode::Game) return false;
    if (isDanglingLink(path_)) throw FileFailure(name(), "create the file: it is a link to a file that does not exist", 0);
    fd = createNoFollow(path_, O_RDWR);
    // Made by another program at the same moment: open that one.
    if (fd < 0 && errno == EEXIST) fd = openWithoutWaiting(path_, O_RDWR);
    read_only = false;
    if (fd < 0) throw FileFailure(name(), "create the file", errno);
  }
  const char* const kFolder = "open the file: it is a folder, not a puzzle file";
  if (fd < 0 && errno == EISDIR) throw FileFailure(name(), kFolder, 0);
  if (fd < 0) throw FileFailure(name(), "open the file", errno);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw FileFailure(name(), kFolder, 0);
  }
  // Reading a FIFO would have the game wait on it for ever. (A device plays as the empty file
  // its size says it is.)
  if (S_ISFIFO(info.st_mode)) {
    ::close(fd);
    throw FileFailure(name(), "open the file: it is a FIFO, not a puzzle file", 0);
  }
  fd_ = fd;
  read_only_ = read_only;
  try {
    recount();
  } catch (...) {
    close();
    throw;
  }
  return true;
}

void PuzzleFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  read_only_ = false;
  count_ = 0;
  held_ = 0;
}

std::int16_t PuzzleFile::countForLength(std::uint64_t length_bytes) {
  // Record numbers are 16-bit: what lies beyond record 32767 cannot be reached.
  const std::int64_t whole = recordsForLength(length_bytes);
  return static_cast<std::int16_t>(whole > kMaxPuzzleRecords ? kMaxPuzzleRecords : whole);
}

void PuzzleFile::recount() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw FileFailure(name(), "measure the file", errno);
  count_ = countForLength(static_cast<std::uint64_t>(info.st_size));
  held_ = recordsForLength(static_cast<std::uint64_t>(info.st_size));
}

std::optional<FileLock> PuzzleFile::lockForChange() {
  if (fd_ < 0) throw std::logic_error("lock: the puzzle file " + name() + " is not open");
  std::optional<FileLock> lock = FileLock::tryExclusive(fd_, path_.c_str());
  // Another editor may have changed the file since it was last measured.
  if (lock) recount();
  return lock;
}

PuzzleRecord PuzzleFile::read(int n) {
  const std::string bytes = readBlock(n, 1);
  return PuzzleRecord{bytes.substr(0, kCategoryWidth), bytes.substr(kCategoryWidth)};
}

std::string PuzzleFile::readBlock(int first, int records) {
  if (first < 1) throw std::out_of_range("read: record " + std::to_string(first) + " is below 1");
  if (fd_ < 0) throw std::logic_error("read: the puzzle file " + name() + " is not open");
  // What the file does not hold stays as zero bytes.
  const std::string action = records == 1 ? recordAction("read", first)
                                          : "read records " + std::to_string(first) + " to " +
                                                std::to_string(first + records - 1);
  return readBytesAt(fd_, static_cast<std::uint64_t>(first - 1) * kPuzzleRecordSize,
                     static_cast<std::size_t>(records) * kPuzzleRecordSize, name(), action);
}

void PuzzleFile::writeAt(std::uint64_t offset, const std::string& bytes, const std::string& action) {
  if (fd_ < 0) throw std::logic_error(action + ": the puzzle file " + name() + " is not open");
  if (read_only_) throw FileFailure(name(), action + " (the file may only be read)", EACCES);
  if (overFull()) throw FileFailure(name(), action + " (the file holds more than 32767 records)", 0);
  writeBytesAt(fd_, offset, bytes, name(), action);
}

void PuzzleFile::write(int n, const PuzzleRecord& record) {
  checkNumber(n, count_, "write");
  writeAt(static_cast<std::uint64_t>(n - 1) * kPuzzleRecordSize, record.bytes(), recordAction("write", n));
}

void PuzzleFile::append(const PuzzleRecord& record) {
  if (count_ >= kMaxPuzzleRecords) {
    throw std::length_error("append: the puzzle file " + name() + " already holds " +
                            std::to_string(kMaxPuzzleRecords) + " records");
  }
  const int n = count_ + 1;
  const auto offset = static_cast<std::uint64_t>(count_) * kPuzzleRecordSize;
  struct stat before {};
  const bool measured = fd_ >= 0 && ::fstat(fd_, &before) == 0;
  try {
    writeAt(offset, record.bytes(), recordAction("append", n));
  } catch (const FileFailure&) {
    // A record written only in part would count as a record: cut it off again, best effort.
    if (measured && !read_only_) {
      [[maybe_unused]] const int ignored = ::ftruncate(fd_, before.st_size);
    }
    throw;
  }
  ++count_;
}

void PuzzleFile::remove(int n) {
  checkNumber(n, count_, "remove");
  if (read_only_) throw FileFailure(name(), recordAction("remove", n) + " (the file may only be read)", EACCES);
  // Cutting an over-full file would lose every record past 32767.
  if (overFull()) throw FileFailure(name(), recordAction("remove", n) + " (the file holds more than 32767 records)", 0);
  if (n != count_) write(n, read(count_));
  const auto length = static_cast<off_t>(count_ - 1) * static_cast<off_t>(kPuzzleRecordSize);
  if (::ftruncate(fd_, length) != 0) throw FileFailure(name(), recordAction("remove", n), errno);
  recount();
}

}  // namespace sw
