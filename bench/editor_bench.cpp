// The editor's full scans on the largest puzzle file there can be (32767 records): the
// duplicate check of a new puzzle and the search by phrase read every record in order.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/display.h"
#include "edition/edition.h"
#include "editor/phrase_search.h"
#include "editor/puzzle_editor.h"
#include "files/fixed_field.h"
#include "files/puzzle_file.h"

namespace sw {
namespace {

// A directory holding a full puzzle file, removed at the end of the run.
class FullFile {
 public:
  FullFile() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("swbench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    std::ofstream out(path(), std::ios::binary);
    for (int n = 1; n <= kMaxPuzzleRecords; ++n)
      out << padRight("CATEGORY " + std::to_string(n), kCategoryWidth)
          << padRight("A PHRASE OF SOME LENGTH NUMBER " + std::to_string(n), kPhraseWidth);
  }
  ~FullFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path path() const { return dir_ / spinwordEdition().puzzleFileName; }
  static std::string lastPhrase() {
    return padRight("A PHRASE OF SOME LENGTH NUMBER " + std::to_string(kMaxPuzzleRecords), kPhraseWidth);
  }

 private:
  std::filesystem::path dir_;
};

const FullFile& fullFile() {
  static const FullFile file;
  return file;
}

// Presses one batch of keys at each idle poll; stops the editor when the batches run out.
class ScriptBackend : public Backend {
 public:
  explicit ScriptBackend(std::vector<std::string> batches) : batches_(std::move(batches)) {}
  void attach(Display& display) override { display_ = &display; }
  double timeOfDay() override { return 43200; }
  void idle() override {
    if (next_ >= batches_.size()) throw GameStopped{};
    for (char c : batches_[next_]) display_->pressKey(ordinaryKey(static_cast<std::uint8_t>(c)));
    ++next_;
  }
  void wait(double, bool) override {}
  void tone(double, double) override {}
  void rest(double) override {}
  void click() override {}
  void bell() override {}
  void rewind() { next_ = 0; }

 private:
  Display* display_ = nullptr;
  std::vector<std::string> batches_;
  std::size_t next_ = 0;
};

void scanFor(benchmark::State& state, const std::string& phrase) {
  PuzzleFile file(fullFile().path());
  file.open(PuzzleFileMode::Editor);
  for (auto _ : state) benchmark::DoNotOptimize(findPhrase(file, phrase));
  state.counters["records"] = file.count();
}

// A new phrase: every record is read and none matches.
void BM_ScanMiss(benchmark::State& state) { scanFor(state, padRight("NOT IN THE FILE", kPhraseWidth)); }
// The last record matches.
void BM_ScanHitLast(benchmark::State& state) { scanFor(state, FullFile::lastPhrase()); }

// The whole editor screens, keys and all, from the main menu back to it.
void runEditor(benchmark::State& state, std::vector<std::string> batches) {
  const Edition& e = spinwordEdition();
  ScriptBackend backend(std::move(batches));
  Display display(e.screen, backend);
  PuzzleFile file(fullFile().path());
  for (auto _ : state) {
    backend.rewind();
    PuzzleEditor editor(display, e, file);
    try {
      editor.run();
    } catch (const GameStopped&) {
    }
  }
}

// Adding a puzzle whose phrase is the last record's: the duplicate check reads them all.
void BM_AddDuplicateOfLast(benchmark::State& state) {
  runEditor(state, {"1", "CAT\r", trimRight(FullFile::lastPhrase()) + "\r", " "});
}
// Searching for a phrase that is not there: every record is read.
void BM_SearchMiss(benchmark::State& state) {
  runEditor(state, {"2", "1", "NOT IN THE FILE\r", " "});
}

BENCHMARK(BM_ScanMiss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanHitLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddDuplicateOfLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMiss)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
