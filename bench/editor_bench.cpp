// SPDX-License-Identifier: MIT
// The editor's full scans on the largest puzzle file there can be (32767 records): the
// duplicate check of a new puzzle and the search by phrase read every record in order. Each
// is measured beside its floor, the whole file read in one call and scanned in memory, in the
// same run; the `ratio` counter is the scan's time over the floor's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/null_backend.h"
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
class ScriptBackend : public NullBackend {
 public:
  explicit ScriptBackend(std::vector<std::string> batches) : batches_(std::move(batches)) {}
  void attach(Display& display) override { display_ = &display; }
  void idle() override {
    if (next_ >= batches_.size()) throw GameStopped{};
    for (char c : batches_[next_]) display_->pressKey(ordinaryKey(static_cast<std::uint8_t>(c)));
    ++next_;
  }
  void rewind() { next_ = 0; }

 private:
  Display* display_ = nullptr;
  std::vector<std::string> batches_;
  std::size_t next_ = 0;
};

// The floor of a scan: open the file, read it whole in one call, compare each phrase in memory.
int readOnceAndScan(const std::filesystem::path& path, const std::string& phrase) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  ::fstat(fd, &info);
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  const std::string_view all(bytes);
  for (std::size_t at = 0, n = 1; at + kPuzzleRecordSize <= done; at += kPuzzleRecordSize, ++n) {
    if (all.substr(at + kCategoryWidth, kPhraseWidth) == phrase) return static_cast<int>(n);
  }
  return 0;
}

// Runs `work` and the floor for `phrase` one after the other in each iteration; the
// benchmark's time is the work's, and the counters give both and their ratio.
void besideTheFloor(benchmark::State& state, const std::string& phrase, const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  Clock::duration work_time{}, floor_time{};
  for (auto _ : state) {
    const auto start = Clock::now();
    work();
    const auto middle = Clock::now();
    state.PauseTiming();
    benchmark::DoNotOptimize(readOnceAndScan(fullFile().path(), phrase));
    floor_time += Clock::now() - middle;
    state.ResumeTiming();
    work_time += middle - start;
  }
  const double runs = static_cast<double>(state.iterations());
  const double work_ms = std::chrono::duration<double, std::milli>(work_time).count() / runs;
  const double floor_ms = std::chrono::duration<double, std::milli>(floor_time).count() / runs;
  state.counters["ms"] = work_ms;
  state.counters["read_once_ms"] = floor_ms;
  state.counters["ratio"] = work_ms / floor_ms;
}

void scanFor(benchmark::State& state, const std::string& phrase) {
  PuzzleFile file(fullFile().path());
  file.open(PuzzleFileMode::Editor);
  besideTheFloor(state, phrase, [&] { benchmark::DoNotOptimize(findPhrase(file, phrase)); });
  state.counters["records"] = file.count();
}

// A new phrase: every record is read and none matches.
void BM_ScanMiss(benchmark::State& state) { scanFor(state, padRight("NOT IN THE FILE", kPhraseWidth)); }
// The last record matches.
void BM_ScanHitLast(benchmark::State& state) { scanFor(state, FullFile::lastPhrase()); }

// The whole editor screens, keys and all, from the main menu back to it.
void runEditor(benchmark::State& state, std::vector<std::string> batches, const std::string& phrase) {
  const Edition& e = spinwordEdition();
  ScriptBackend backend(std::move(batches));
  Display display(e.screen, backend);
  PuzzleFile file(fullFile().path());
  besideTheFloor(state, phrase, [&] {
    backend.rewind();
    PuzzleEditor editor(display, e, file);
    try {
      editor.run();
    } catch (const GameStopped&) {
    }
  });
}

// Adding a puzzle whose phrase is the last record's: the duplicate check reads them all.
void BM_AddDuplicateOfLast(benchmark::State& state) {
  runEditor(state, {"1", "CAT\r", trimRight(FullFile::lastPhrase()) + "\r", " "}, FullFile::lastPhrase());
}
// Searching for a phrase that is not there: every record is read.
void BM_SearchMiss(benchmark::State& state) {
  runEditor(state, {"2", "1", "NOT IN THE FILE\r", " "}, padRight("NOT IN THE FILE", kPhraseWidth));
}

BENCHMARK(BM_ScanMiss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanHitLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddDuplicateOfLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMiss)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
