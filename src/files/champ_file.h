#pragma once
// CHAMP.DAT changed as one whole: under its lock, the new list is written to a temporary file
// beside it and renamed over it, so after a kill at any moment the file holds either the old
// list or the new one.

#include <filesystem>
#include <string>

#include "files/top_ten.h"

namespace sw {

// Writes `entry` as record 11 and, when its score's value is not 0, the eleven entries sorted
// as records 1 to 10; every other byte of the file stays. A missing file is created (never
// through a link); a link the player made to an existing file is followed, and its target is
// replaced. Returns records 1 to 10 as they now stand. Throws FileFailure.
std::string enterChampion(const std::filesystem::path& path, const ChampionRecord& entry);

}  // namespace sw
