// SPDX-License-Identifier: MIT
// Arbitrary bytes as CHAMP.DAT, then a game's winner (any name, any total) entered. Whatever
// the file held, afterwards:
//  - record 11 is the new entry, and bytes past record 11 are as they were;
//  - a total whose score is 0 leaves records 1 to 10 as they were;
//  - otherwise records 1 to 10 are in order (best first by the score bytes) and, with the one
//    entry dropped, are exactly the old ten and the new entry; the dropped one is no better
//    than the tenth;
//  - the TOP TEN screen shows records 1 to 10 as they now stand in the file.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/display.h"
#include "edition/edition.h"
#include "files/fixed_field.h"
#include "files/top_ten.h"
#include "game/top_ten_screen.h"
#include "support/test_backend.h"

namespace {

[[noreturn]] void fault() { std::abort(); }

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr std::size_t kListBytes = 10 * sw::kChampRecordSize;
constexpr std::size_t kFileBytes = sw::kChampEntries * sw::kChampRecordSize;

std::string recordAt(const std::string& bytes, std::size_t n) {
  return bytes.substr((n - 1) * sw::kChampRecordSize, sw::kChampRecordSize);
}

std::string scoreOf(const std::string& record) { return record.substr(sw::kChampNameWidth); }

// What the screen shows at a row from a column on, as stored bytes.
std::string shownAt(const sw::Display& d, int row, int col, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += static_cast<char>(d.shown().cell(row, col + static_cast<int>(i)).ch);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("champ-fuzz-" + std::to_string(getpid()));
  // The list is drawn on the text screen: the file is what is under test, and there the
  // figures of the screen cost nothing while every text still lands in the grid.
  static sw::test::TestDisplay t(sw::spinwordEdition().screen);
  std::filesystem::create_directories(dir);
  const auto file = dir / sw::kChampFileName;

  FuzzedDataProvider in(data, size);
  const bool missing = in.ConsumeBool();
  const float total = static_cast<float>(in.ConsumeIntegralInRange<std::int32_t>(-1000, 1200000));
  const std::string name = in.ConsumeRandomLengthString(30);
  const std::string before = missing ? std::string() : in.ConsumeRemainingBytesAsString();
  std::filesystem::remove(file);
  if (!missing) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(before.data(), static_cast<std::streamsize>(before.size()));
  }

  t.display.textMode();
  sw::TopTenList(t.display, sw::spinwordEdition(), dir).enterAndShow(name, total);
  const std::string after = slurp(file);

  if (after.size() != std::max(before.size(), kFileBytes)) fault();
  if (before.size() > kFileBytes && after.substr(kFileBytes) != before.substr(kFileBytes)) fault();
  const std::string entry = sw::padRight(name, sw::kChampNameWidth) + sw::scoreText(static_cast<float>(total));
  if (entry.size() != sw::kChampRecordSize || recordAt(after, 11) != entry) fault();

  std::string old_list = before.substr(0, std::min(before.size(), kListBytes));
  old_list.resize(kListBytes, '\0');
  if (sw::scoreValue(scoreOf(entry)) == 0) {
    if (after.substr(0, kListBytes) != old_list) fault();
  } else {
    for (std::size_t n = 1; n < 10; ++n) {
      const std::string a = scoreOf(recordAt(after, n)), b = scoreOf(recordAt(after, n + 1));
      if (std::memcmp(a.data(), b.data(), sw::kChampScoreWidth) < 0) fault();
    }
    std::vector<std::string> was, now;
    for (std::size_t n = 1; n <= 10; ++n) {
      was.push_back(recordAt(old_list, n));
      now.push_back(recordAt(after, n));
    }
    was.push_back(entry);
    std::sort(was.begin(), was.end());
    std::sort(now.begin(), now.end());
    std::vector<std::string> dropped;
    std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(dropped));
    if (dropped.size() != 1 || !std::includes(was.begin(), was.end(), now.begin(), now.end())) fault();
    const std::string tenth = scoreOf(recordAt(after, 10));
    if (std::memcmp(scoreOf(dropped[0]).data(), tenth.data(), sw::kChampScoreWidth) > 0) fault();
  }

  for (std::size_t n = 1; n <= 10; ++n) {
    const std::string record = recordAt(after, n);
    const int row = 10 + static_cast<int>(n);
    if (shownAt(t.display, row, 25, sw::kChampNameWidth) != record.substr(0, sw::kChampNameWidth)) fault();
    if (shownAt(t.display, row, 55, sw::kChampScoreWidth) != scoreOf(record)) fault();
  }
  return 0;
}
