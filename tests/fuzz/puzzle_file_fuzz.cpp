// SPDX-License-Identifier: MIT
// Arbitrary bytes as a puzzle file, then a run of the editor's operations on it (reads in and
// beyond the file, rewrites, appends, removals, closing and opening again). A plain byte
// model of the file follows every step: after each one the file on disk, the count and every
// record read must agree with it, whatever length the file had to begin with.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/fixed_field.h"
#include "files/puzzle_file.h"

namespace {

[[noreturn]] void fault() { std::abort(); }

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The model: the file's bytes and the count the open file holds.
struct Model {
  std::string bytes;
  int count = 0;

  // Record n as read: the file's bytes there, zero bytes for what the file does not hold.
  std::string record(int n) const {
    std::string out(sw::kPuzzleRecordSize, '\0');
    const std::size_t start = static_cast<std::size_t>(n - 1) * sw::kPuzzleRecordSize;
    if (start < bytes.size()) {
      const std::size_t have = std::min(sw::kPuzzleRecordSize, bytes.size() - start);
      out.replace(0, have, bytes, start, have);
    }
    return out;
  }
  void put(int n, const std::string& record_bytes) {
    const std::size_t start = static_cast<std::size_t>(n - 1) * sw::kPuzzleRecordSize;
    if (bytes.size() < start + sw::kPuzzleRecordSize) bytes.resize(start + sw::kPuzzleRecordSize, '\0');
    bytes.replace(start, sw::kPuzzleRecordSize, record_bytes);
  }
};

// The count rule, read straight from its wording: the length over 60, rounded to the
// nearest whole number, an exact half to the even neighbour.
int expectedCount(std::size_t length) {
  const std::size_t whole = length / sw::kPuzzleRecordSize;
  const std::size_t twice_rest = 2 * (length % sw::kPuzzleRecordSize);
  if (twice_rest > sw::kPuzzleRecordSize) return static_cast<int>(whole + 1);
  if (twice_rest == sw::kPuzzleRecordSize && whole % 2 == 1) return static_cast<int>(whole + 1);
  return static_cast<int>(whole);
}

void check(sw::PuzzleFile& file, const Model& model) {
  if (file.count() != model.count) fault();
  if (slurp(file.path()) != model.bytes) fault();
}

void checkRead(sw::PuzzleFile& file, const Model& model, int n) {
  const sw::PuzzleRecord r = file.read(n);
  if (r.category.size() != sw::kCategoryWidth || r.phrase.size() != sw::kPhraseWidth) fault();
  if (r.category + r.phrase != model.record(n)) fault();
  if (r.bytes() != model.record(n)) fault();
}

enum class Op : std::uint8_t { Read, ReadBeyond, Write, Append, Remove, Reopen, kMaxValue = Reopen };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("puzzle-fuzz-" + std::to_string(getpid()) + ".DAT");
  FuzzedDataProvider in(data, size);
  const std::size_t ops = in.ConsumeIntegralInRange<std::size_t>(0, 12);
  Model model;
  model.bytes = in.ConsumeRandomLengthString(1200);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(model.bytes.data(), static_cast<std::streamsize>(model.bytes.size()));
  }

  sw::PuzzleFile file(path);
  const bool editor = in.ConsumeBool();
  if (!file.open(editor ? sw::PuzzleFileMode::Editor : sw::PuzzleFileMode::Game)) fault();
  if (file.readOnly()) fault();
  model.count = expectedCount(model.bytes.size());
  if (sw::PuzzleFile::countForLength(model.bytes.size()) != model.count) fault();
  check(file, model);
  for (int n = 1; n <= model.count; ++n) checkRead(file, model, n);

  for (std::size_t i = 0; i < ops && in.remaining_bytes() > 0; ++i) {
    const Op op = in.ConsumeEnum<Op>();
    if (model.count == 0 && (op == Op::Read || op == Op::Write || op == Op::Remove)) continue;
    switch (op) {
      case Op::Read: checkRead(file, model, in.ConsumeIntegralInRange(1, model.count)); break;
      case Op::ReadBeyond: checkRead(file, model, model.count + in.ConsumeIntegralInRange(1, 3)); break;
      case Op::Write: {
        const int n = in.ConsumeIntegralInRange(1, model.count);
        const sw::PuzzleRecord r =
            sw::PuzzleRecord::make(in.ConsumeRandomLengthString(30), in.ConsumeRandomLengthString(50));
        file.write(n, r);
        model.put(n, sw::padRight(r.category, 20) + sw::padRight(r.phrase, 40));
        break;
      }
      case Op::Append: {
        const sw::PuzzleRecord r =
            sw::PuzzleRecord::make(in.ConsumeRandomLengthString(30), in.ConsumeRandomLengthString(50));
        file.append(r);
        ++model.count;
        model.put(model.count, sw::padRight(r.category, 20) + sw::padRight(r.phrase, 40));
        break;
      }
      case Op::Remove: {
        // The last record fills the hole, then the file is cut to one record less.
        const int n = in.ConsumeIntegralInRange(1, model.count);
        const std::string last = model.record(model.count);
        file.remove(n);
        if (n != model.count) model.put(n, last);
        model.bytes.resize(static_cast<std::size_t>(model.count - 1) * sw::kPuzzleRecordSize);
        model.count = expectedCount(model.bytes.size());
        break;
      }
      case Op::Reopen:
        file.close();
        if (file.isOpen()) fault();
        if (!file.open(sw::PuzzleFileMode::Game)) fault();
        model.count = expectedCount(model.bytes.size());
        break;
    }
    check(file, model);
  }
  file.close();
  return 0;
}
