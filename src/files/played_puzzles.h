#pragma once
// SPDX-License-Identifier: MIT
// The puzzles played in earlier games, kept beside the puzzle file when the player asks for
// fewer repeats: the record numbers in the order played, one a line, in a file named after
// the puzzle file (SPINWORD.PLAYED for SPINWORD.DAT), so two games sharing a folder keep
// their own.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sw {

// The file of the records played from `puzzle_file`, in the same folder.
std::filesystem::path playedPuzzlesPath(const std::filesystem::path& puzzle_file);

// The records played, each once, in the order first played, without those past `count` (the
// owner deleted puzzles) and lines that are no record number. A missing file holds none. A
// link, or anything but a regular file, is refused: FileFailure, as is a failed read.
std::vector<std::int16_t> readPlayedPuzzles(const std::filesystem::path& path, int count);

// Replaces the file with `records`, as CHAMP.DAT is replaced: a temporary file in the same
// folder (created with O_CREAT | O_EXCL | O_NOFOLLOW), written to disk and renamed over it,
// so a kill leaves the old list or the new one. A link or another kind of file standing there
// is refused, never written through. Throws FileFailure.
void writePlayedPuzzles(const std::filesystem::path& path, const std::vector<std::int16_t>& records);

}  // namespace sw
