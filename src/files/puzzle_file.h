#pragma once
// SPDX-License-Identifier: MIT
// The puzzle file: 60-byte records without header, a 20-byte category and a 40-byte phrase,
// space-padded. Every write goes straight to the file.

#include <cstdint>
#include <filesystem>
#include <string>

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
  // empty. Any other failure throws FileFailure.
  bool open(PuzzleFileMode mode);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  bool readOnly() const { return read_only_; }

  std::int16_t count() const { return count_; }
  // Record n (1-based); what lies beyond the end of the file reads as zero bytes.
  PuzzleRecord read(int n);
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
};

}  // namespace sw
