#pragma once
// SPDX-License-Identifier: MIT
// The top-ten list in CHAMP.DAT (26-byte records: a 20-byte name and a 6-byte score text).

#include <array>
#include <filesystem>
#include <string>

namespace sw {

inline constexpr std::size_t kChampNameWidth = 20;
inline constexpr std::size_t kChampScoreWidth = 6;
inline constexpr std::size_t kChampRecordSize = kChampNameWidth + kChampScoreWidth;
inline constexpr int kChampEntries = 11;  // ten places and the latest game's entry
inline constexpr const char* kChampFileName = "CHAMP.DAT";

struct ChampionRecord {
  std::string name;   // 20 bytes
  std::string score;  // 6 bytes
};

// The score text of a total: its plain printed form right-aligned in 6 bytes. Totals of
// 100000 and more are stored as their six digits; beyond 999999, as 999999.
std::string scoreText(float total);
// The value of a score text: its number read as a decimal, 0 when it holds none.
double scoreValue(const std::string& score);
// Sorts eleven entries best first by byte-wise score comparison, with a gap sort that is not
// stable: the order it leaves equal scores in is the list's order.
void sortChampions(std::array<ChampionRecord, kChampEntries>& entries);

// Writes `latest` as the latest game's entry (record 11) and, when its score's value is not
// 0, the eleven entries sorted as records 1 to 10; every other byte of the file stays. The
// file is changed as one whole under its lock (a temporary file beside it, renamed over it),
// so after a kill it holds the old list or the new one. A missing file is created, never
// through a link; a link the player made to an existing file is followed and its target
// replaced. Returns the ten places as the file then holds them; throws FileFailure.
std::array<ChampionRecord, 10> enterChampion(const std::filesystem::path& path, const ChampionRecord& latest);
// The ten places as the file holds them, the file left untouched (a missing one reads as ten
// empty places). Throws FileFailure.
std::array<ChampionRecord, 10> readChampions(const std::filesystem::path& path);

}  // namespace sw
