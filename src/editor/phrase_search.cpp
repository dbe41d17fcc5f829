// SPDX-License-Identifier: MIT
#include "editor/phrase_search.h"

#include <algorithm>
#include <string>

namespace sw {
namespace {

// Records read at once: one system call for 60 KB instead of one per 60-byte record. Nothing
// is kept after the scan, so a change made by another program is seen by the next one.
constexpr int kBlockRecords = 1024;

}  // namespace

std::int16_t findPhrase(PuzzleFile& file, std::string_view padded_phrase, PuzzleRecord* last_read) {
  const int count = file.count();
  for (int first = 1; first <= count; first += kBlockRecords) {
    const int records = std::min(kBlockRecords, count - first + 1);
    const std::string block = file.readBlock(first, records);
    const std::string_view bytes(block);
    for (int i = 0; i < records; ++i) {
      const std::string_view record = bytes.substr(static_cast<std::size_t>(i) * kPuzzleRecordSize, kPuzzleRecordSize);
      const bool equal = record.substr(kCategoryWidth) == padded_phrase;
      if (equal || first + i == count) {
        if (last_read != nullptr) {
          *last_read = PuzzleRecord{std::string(record.substr(0, kCategoryWidth)),
                                    std::string(record.substr(kCategoryWidth))};
        }
        if (equal) return static_cast<std::int16_t>(first + i);
      }
    }
  }
  return 0;
}

}  // namespace sw
