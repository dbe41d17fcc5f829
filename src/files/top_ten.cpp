// The top-ten list in CHAMP.DAT: opened, used and closed within each step, with POSIX calls.
#include "files/top_ten.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <utility>

#include "files/file_failure.h"
#include "files/fixed_field.h"
#include "files/posix_io.h"
#include "text/blanks.h"

namespace sw {
namespace {

constexpr double kSixDigitLimit = 999999;
constexpr double kFiveDigitLimit = 99999;

using Entries = std::array<ChampionRecord, kChampEntries>;

// The printed form of a whole number in running text, without its trailing blank: the sign
// position (blank or "-") and the digits.
std::string printedWhole(double whole) {
  return (whole < 0 ? "-" : " ") + std::to_string(static_cast<long long>(std::fabs(whole)));
}

// One open of CHAMP.DAT, closed when it goes out of scope.
class ChampFile {
 public:
  ChampFile(const std::filesystem::path& path, int flags) : name_(path.string()) {
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd_ < 0) throw FileFailure(name_, "open the file", errno);
  }
  ~ChampFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ChampFile(const ChampFile&) = delete;
  ChampFile& operator=(const ChampFile&) = delete;

  // Bytes beyond the end of the file read as zero bytes.
  std::string readAt(std::size_t offset, std::size_t size, const std::string& action) {
    return readBytesAt(fd_, offset, size, name_, action);
  }

  void writeAt(std::size_t offset, const std::string& bytes, const std::string& action) {
    writeBytesAt(fd_, offset, bytes, name_, action);
  }

  void close() {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0) throw FileFailure(name_, "close the file", errno);
  }

 private:
  std::string name_;
  int fd_ = -1;
};

std::size_t recordOffset(int n) { return static_cast<std::size_t>(n - 1) * kChampRecordSize; }

std::string recordBytes(const ChampionRecord& record) {
  return padRight(record.name, kChampNameWidth) + padLeft(record.score, kChampScoreWidth);
}

ChampionRecord recordFrom(const std::string& bytes) {
  return ChampionRecord{bytes.substr(0, kChampNameWidth), bytes.substr(kChampNameWidth, kChampScoreWidth)};
}

// Byte-wise unsigned comparison, the first differing byte deciding.
bool scoreAtLeast(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x > y;
  }
  return a.size() >= b.size();
}

}  // namespace

std::string scoreText(float total) {
  if (std::isnan(total)) return padLeft(" 0", kChampScoreWidth);
  const double whole = std::round(static_cast<double>(total));
  // The printed form with its sign position fits six bytes only up to 99999; larger totals
  // give up the sign position so they keep their value and sort above the others.
  if (whole > kFiveDigitLimit) {
    if (whole >= kSixDigitLimit) return "999999";
    return printedWhole(whole).substr(1, kChampScoreWidth);
  }
  if (whole < -kFiveDigitLimit) return "-99999";
  return padLeft(printedWhole(whole), kChampScoreWidth);
}

double scoreValue(const std::string& score) {
  std::size_t i = 0;
  while (i < score.size() && isBlank(score[i])) ++i;
  bool negative = false;
  if (i < score.size() && (score[i] == '-' || score[i] == '+')) {
    negative = score[i] == '-';
    ++i;
  }
  double value = 0;
  while (i < score.size() && score[i] >= '0' && score[i] <= '9') {
    value = value * 10 + (score[i] - '0');
    ++i;
  }
  return negative ? -value : value;
}

void sortChampions(Entries& entries) {
  // A gap sort over entries numbered 1 to 11, the gaps halving from the largest power of two
  // within the list. It is not stable: entries with equal scores keep the order it gives them.
  auto entry = [&entries](int n) -> ChampionRecord& { return entries[static_cast<std::size_t>(n - 1)]; };
  int gap = 1;
  while (gap <= kChampEntries) gap *= 2;
  for (gap /= 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= kChampEntries - gap; ++i) {
      int j = i;
      while (j > 0) {
        if (scoreAtLeast(entry(j).score, entry(j + gap).score)) break;
        std::swap(entry(j), entry(j + gap));
        j -= gap;
      }
    }
  }
}

std::array<ChampionRecord, 10> enterChampion(const std::filesystem::path& path, const ChampionRecord& latest) {
  {
    ChampFile file(path, O_RDWR | O_CREAT);
    file.writeAt(recordOffset(kChampEntries), recordBytes(latest), "write record 11");
    file.close();
  }

  Entries entries{};
  {
    ChampFile file(path, O_RDONLY);
    const std::string bytes = file.readAt(0, kChampEntries * kChampRecordSize, "read records 1 to 11");
    file.close();
    for (int n = 1; n <= kChampEntries; ++n) {
      entries[static_cast<std::size_t>(n - 1)] = recordFrom(bytes.substr(recordOffset(n), kChampRecordSize));
    }
  }

  if (scoreValue(entries[kChampEntries - 1].score) != 0) {
    sortChampions(entries);
    std::string list;
    for (int n = 1; n <= 10; ++n) list += recordBytes(entries[static_cast<std::size_t>(n - 1)]);
    ChampFile file(path, O_RDWR | O_CREAT);
    file.writeAt(0, list, "write records 1 to 10");
    file.close();
  }

  ChampFile file(path, O_RDONLY);
  const std::string shown = file.readAt(0, 10 * kChampRecordSize, "read records 1 to 10");
  file.close();
  std::array<ChampionRecord, 10> list;
  for (int n = 1; n <= 10; ++n) {
    list[static_cast<std::size_t>(n - 1)] = recordFrom(shown.substr(recordOffset(n), kChampRecordSize));
  }
  return list;
}

}  // namespace sw
