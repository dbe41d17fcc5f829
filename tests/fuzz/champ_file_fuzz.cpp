// Arbitrary bytes as CHAMP.DAT, then a game's winner entered: the list is rewritten in order
// (best first by the score bytes) and the file keeps whole records.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/display.h"
#include "files/top_ten.h"
#include "game/edition.h"
#include "support/test_backend.h"

namespace {
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("champ-fuzz-" + std::to_string(getpid()));
  static sw::test::TestDisplay t(sw::kSpinwordProfile);
  std::filesystem::create_directories(dir);
  const auto file = dir / sw::kChampFileName;
  if (size < 2) return 0;
  // The first bytes choose the winner's total; the rest is the file as found.
  const float total = static_cast<float>((data[0] << 8 | data[1]) * 7);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
  }
  t.display.graphicsMode();
  sw::TopTenList(t.display, sw::spinwordEdition(), dir).enterAndShow("FUZZ", total);
  const std::string after = slurp(file);
  if (after.size() < sw::kChampEntries * sw::kChampRecordSize) std::abort();
  if (total > 0) {
    for (std::size_t i = 0; i + 1 < 10; ++i) {
      const char* a = after.data() + i * sw::kChampRecordSize + sw::kChampNameWidth;
      const char* b = a + sw::kChampRecordSize;
      if (std::memcmp(a, b, sw::kChampScoreWidth) < 0) std::abort();
    }
  }
  return 0;
}
