// Arbitrary bytes as a puzzle file: it opens, counts, and reads every record (zero bytes past
// the end) without fault; every record is 20 + 40 bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/puzzle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("puzzle-fuzz-" + std::to_string(getpid()) + ".DAT");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  sw::PuzzleFile file(path);
  if (!file.open(sw::PuzzleFileMode::Game)) std::abort();
  if (file.count() != sw::PuzzleFile::countForLength(size)) std::abort();
  for (int n = 1; n <= file.count(); ++n) {
    sw::PuzzleRecord r = file.read(n);
    if (r.category.size() != sw::kCategoryWidth || r.phrase.size() != sw::kPhraseWidth) std::abort();
  }
  file.close();
  return 0;
}
