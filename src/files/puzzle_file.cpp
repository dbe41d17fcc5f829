// Placeholder: the puzzle file (being written).
#include "files/puzzle_file.h"

namespace sw {
PuzzleRecord PuzzleRecord::make(std::string_view, std::string_view) { return {}; }
std::string PuzzleRecord::bytes() const { return category + phrase; }
PuzzleFile::PuzzleFile(std::filesystem::path path) : path_(std::move(path)) {}
PuzzleFile::~PuzzleFile() = default;
bool PuzzleFile::open(PuzzleFileMode) { return false; }
void PuzzleFile::close() {}
PuzzleRecord PuzzleFile::read(int) { return {}; }
void PuzzleFile::write(int, const PuzzleRecord&) {}
void PuzzleFile::append(const PuzzleRecord&) {}
void PuzzleFile::remove(int) {}
std::int16_t PuzzleFile::countForLength(std::uint64_t) { return 0; }
}  // namespace sw
