// SPDX-License-Identifier: MIT
// Arbitrary records, as the editor could store them (any bytes, a phrase twice included), are
// written as text and read back: the text must read without a problem and give the same
// records byte for byte. The same input read as a text must give records that come back the
// same way.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/puzzle_file.h"
#include "files/puzzle_text.h"

namespace {

[[noreturn]] void fault() { std::abort(); }

std::vector<sw::PuzzleRecord> recordsOf(const sw::PuzzleText& parsed) {
  std::vector<sw::PuzzleRecord> records;
  for (const sw::TextPuzzle& p : parsed.puzzles) records.push_back(sw::PuzzleRecord::make(p.category, p.phrase));
  return records;
}

void expectRoundTrip(const std::vector<sw::PuzzleRecord>& records) {
  const sw::PuzzleText back = sw::parsePuzzleText(sw::recordsText(records));
  if (!back.problems.empty()) fault();
  const std::vector<sw::PuzzleRecord> again = recordsOf(back);
  if (again.size() != records.size()) fault();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (again[i].bytes() != records[i].bytes()) fault();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<sw::PuzzleRecord> records;
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 16);
  for (std::size_t i = 0; i < count; ++i) {
    // A phrase of an earlier record now and then, as Edit or a cut-short delete leaves.
    if (!records.empty() && in.ConsumeBool()) {
      const sw::PuzzleRecord& earlier = records[in.ConsumeIntegralInRange<std::size_t>(0, records.size() - 1)];
      records.push_back(sw::PuzzleRecord::make(in.ConsumeRandomLengthString(sw::kCategoryWidth), earlier.phrase));
      continue;
    }
    const std::string category = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, sw::kCategoryWidth));
    const std::string phrase = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, sw::kPhraseWidth));
    records.push_back(sw::PuzzleRecord::make(category, phrase));
  }
  expectRoundTrip(records);

  // What is left, read as a text: whatever it accepts comes back the same way.
  const sw::PuzzleText parsed = sw::parsePuzzleText(in.ConsumeRemainingBytesAsString());
  expectRoundTrip(recordsOf(parsed));
  return 0;
}
