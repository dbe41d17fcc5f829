#pragma once
// SPDX-License-Identifier: MIT
// The puzzle file: 60-byte records without header, a 20-byte category and a 40-byte phrase,
// space-padded. Every write goes straight to the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "files/file_lock.h"

namespace sw {

inline constexpr std::size_t kCategoryWidth = 20;
inline constexpr std::size_t kPhraseWidth = 40;
inline constexpr std::size_t kPuzzleRecordSize = kCategoryWidth + kPhraseWidth;
inline constexpr int kMaxPuzzleRecords = 32767;

struct PuzzleRecord {
  std::string category;  // always 20 bytes
  std::string phrase;    // always 40 bytes

  // A record from texts by the store rule.
  static PuzzleRecord make(std::string_view category, std::string_view phrase);
  std::string bytes() const;  // the 60 bytes as stored
};

enum class PuzzleFileMode { Game, Editor };

class PuzzleFile {
 public:
  explicit PuzzleFile(std::filesystem::path path);
  ~PuzzleFile();
  PuzzleFile(const PuzzleFile&) = delete;
  PuzzleFile& operator=(const PuzzleFile&) = delete;

  // Opens the file for reading and writing (reading only when writing is refused). In mode
  // Game a missing file gives false and nothing is created; in mode Editor it is created
  // empty, never through a link. Any other failure (a folder, a link to nothing) throws
  // FileFailure.
  bool open(PuzzleFileMode mode);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  bool readOnly() const { return read_only_; }

  std::int16_t count() const { return count_; }
  // More records than 16-bit numbers reach: the file is played from its first 32767 records
  // and never changed.
  bool overFull() const { return held_ > kMaxPuzzleRecords; }
  // The records the file holds by the count rule, without the 16-bit limit.
  std::int64_t heldRecords() const { return held_; }

  // The lock for one change, taken by the editor before it scans for a duplicate or changes
  // the file: while it is held no other editor changes the file, and the count is taken again
  // from the file's length. Nothing when another editor holds it.
  std::optional<FileLock> lockForChange();
  // Record n (1-based); what lies beyond the end of the file reads as zero bytes.
  PuzzleRecord read(int n);
  // The bytes of records `first` to `first + records - 1` in one read, zero bytes for what the
  // file does not hold (for scans that look at every record).
  std::string readBlock(int first, int records);
  void write(int n, const PuzzleRecord& record);
  void append(const PuzzleRecord& record);
  // The last record moves into the hole and the file is cut by one record.
  void remove(int n);

  const std::filesystem::path& path() const { return path_; }
  // The count for a file length: length / 60 rounded to the nearest, a half to even.
  static std::int16_t countForLength(std::uint64_t length_bytes);

 private:
  void writeAt(std::uint64_t offset, const std::string& bytes, const std::string& action);
  void recount();
  std::string name() const;

  std::filesystem::path path_;
  int fd_ = -1;
  bool read_only_ = false;
  std::int16_t count_ = 0;
  std::int64_t held_ = 0;
};

}  // namespace sw
