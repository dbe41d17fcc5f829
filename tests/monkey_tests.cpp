// Monkey games: whole headless runs driven by random keys at every screen, with random spells
// of waiting, in both builds, each in its own folder with its own puzzle file. None may crash,
// hang or end with an error, and the files must stay valid after each.
//
// SW_MONKEY_RUNS sets the number of runs (default 200); SW_MONKEY_SEED the first seed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/puzzle_file.h"
#include "files/top_ten.h"
#include "programs/harness/harness.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

// A score field as stored: blanks, an optional sign, digits; or never written (zero bytes).
bool scoreReadsAsNumber(std::string_view s) {
  if (s.find_first_not_of('\0') == std::string_view::npos) return true;
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (s[i] == '-') ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Problems with the files a run left behind, or "" when they are sound.
std::string checkFiles(const std::filesystem::path& dir, const std::string& puzzle_name) {
  const std::string puzzles = test::readFile(dir / puzzle_name);
  if (puzzles.size() % kPuzzleRecordSize != 0)
    return puzzle_name + " holds a part record: " + std::to_string(puzzles.size()) + " bytes";
  if (!std::filesystem::exists(dir / kChampFileName)) return "";
  const std::string champ = test::readFile(dir / kChampFileName);
  if (champ.size() != kChampEntries * kChampRecordSize)
    return "CHAMP.DAT has " + std::to_string(champ.size()) + " bytes";
  for (int i = 0; i < kChampEntries; ++i) {
    std::string_view score(champ.data() + i * kChampRecordSize + kChampNameWidth, kChampScoreWidth);
    if (!scoreReadsAsNumber(score)) return "CHAMP.DAT record " + std::to_string(i + 1) + " score";
  }
  for (int i = 0; i + 1 < 10; ++i) {
    const char* a = champ.data() + i * kChampRecordSize + kChampNameWidth;
    if (std::memcmp(a, a + kChampRecordSize, kChampScoreWidth) < 0)
      return "CHAMP.DAT places " + std::to_string(i + 1) + " and " + std::to_string(i + 2) +
             " out of order";
  }
  return "";
}

// One key a player might press anywhere, weighted towards what moves the game along.
std::string randomKey(std::mt19937& rng) {
  static const std::vector<std::string> named = {
      "F1", "F1", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Enter", "Enter",
      "Enter", "Backspace", "Esc", "Up", "Down", "Left", "Right", "Space", "Home", "Del"};
  static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const std::string others = "YYYNNNyn1234567890 ,\"'-.&abcxyz";
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0: case 1: case 2:
      return "key " + named[std::uniform_int_distribution<std::size_t>(0, named.size() - 1)(rng)];
    case 3: case 4: case 5: case 6:
      return "text " + std::string(1, letters[std::uniform_int_distribution<std::size_t>(0, 25)(rng)]);
    default:
      return "text " + std::string(1, others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(rng)]);
  }
}

struct MonkeyOutcome {
  std::string failure;  // "" when the run was sound
  bool exited = false;
};

MonkeyOutcome monkeyRun(EditionId id, std::uint32_t seed) {
  const Edition& ed = edition(id);
  test::TempDir dir;
  test::writePuzzles(dir / ed.puzzleFileName,
                     {{"PHRASE", "A PENNY SAVED"}, {"THING", "DOG-EAT-DOG"}, {"PLACE", "THE OLD MILL"},
                      {"PERSON", "A BUSY DENTIST"}, {"EVENT", "SPRING FAIR"}, {"", "OAK & ASH"},
                      {"FOOD", "HOT TEA"}, {"TITLE", "IT'S A TIE."}});
  std::mt19937 rng(seed);
  Harness h(id, dir.path(), std::uniform_real_distribution<double>(0, 86400)(rng));
  MonkeyOutcome out;
  const int actions = 600;
  for (int a = 0; a < actions; ++a) {
    const std::string k = randomKey(rng);
    if (k.rfind("key ", 0) == 0) {
      std::string error;
      if (!h.key(k.substr(4), &error)) return {"bad key name " + k, false};
    } else {
      h.text(k.substr(5));
    }
    RunResult r = std::uniform_int_distribution<int>(0, 15)(rng) == 0
                      ? h.advance(std::uniform_real_distribution<double>(0, 20)(rng))
                      : h.run();
    if (r.kind == RunResult::Kind::Busy) return {"busy after " + k, false};
    if (r.kind == RunResult::Kind::Exited) {
      out.exited = true;
      // The one non-zero end that is no error: the editor emptied the puzzle file, and the
      // game start said so.
      const bool emptied = test::readFile(dir / ed.puzzleFileName).empty();
      if (r.status != 0 && !(r.status == 1 && emptied))
        return {"exited " + std::to_string(r.status) + " after " + k, true};
      break;
    }
  }
  out.failure = checkFiles(dir.path(), ed.puzzleFileName);
  return out;
}

TEST(MonkeyGames, RandomKeysNeverBreakTheGameOrItsFiles) {
  const int runs = envInt("SW_MONKEY_RUNS", 200);
  const std::uint32_t first = static_cast<std::uint32_t>(envInt("SW_MONKEY_SEED", 1));
  int exited = 0;
  for (int i = 0; i < runs; ++i) {
    const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
    const EditionId id = (i % 2 == 0) ? EditionId::Spinword : EditionId::Turnword;
    MonkeyOutcome o = monkeyRun(id, seed);
    ASSERT_EQ(o.failure, "") << "seed " << seed << " in " << edition(id).name;
    exited += o.exited ? 1 : 0;
  }
  RecordProperty("runs", runs);
  RecordProperty("ended", exited);
}

}  // namespace
}  // namespace sw
