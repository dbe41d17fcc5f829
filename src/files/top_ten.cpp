// The top-ten list: CHAMP.DAT is opened, used and closed within each step, with POSIX calls.
#include "files/top_ten.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <utility>

#include "console/display.h"
#include "files/file_failure.h"
#include "files/fixed_field.h"
#include "game/edition.h"

namespace sw {
namespace {

constexpr double kSixDigitLimit = 999999;
constexpr double kFiveDigitLimit = 99999;

using Entries = std::array<ChampionRecord, kChampEntries>;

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
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw FileFailure(name_, action, errno);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return bytes;
  }

  void writeAt(std::size_t offset, const std::string& bytes, const std::string& action) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put =
          ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        throw FileFailure(name_, action, errno);
      }
      if (put == 0) throw FileFailure(name_, action + " (nothing was written)", 0);
      done += static_cast<std::size_t>(put);
    }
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
    std::string digits = numberText(whole);
    return digits.substr(1, kChampScoreWidth);
  }
  if (whole < -kFiveDigitLimit) return "-99999";
  std::string printed = numberText(whole);
  printed.pop_back();  // the trailing blank
  return padLeft(printed, kChampScoreWidth);
}

double scoreValue(const std::string& score) {
  std::size_t i = 0;
  while (i < score.size() && (score[i] == ' ' || score[i] == '\t')) ++i;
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
  // The list's own gap sort, written with 1-based entry numbers as the list describes it.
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

TopTenList::TopTenList(Display& display, const Edition& edition, std::filesystem::path dir)
    : display_(display), edition_(edition), path_(std::move(dir) / kChampFileName) {}

void TopTenList::enterAndShow(const std::string& name, float total) {
  Display& d = display_;
  const Edition& e = edition_;

  if (e.id == EditionId::Turnword) {
    d.graphicsMode(0, 0);
  } else {
    d.setPaletteSet(1);
  }
  d.clear();

  const ChampionRecord entry{padRight(name, kChampNameWidth), scoreText(total)};
  {
    ChampFile file(path_, O_RDWR | O_CREAT);
    file.writeAt(recordOffset(kChampEntries), recordBytes(entry), "write record 11");
    file.close();
  }

  const std::pair<const Box&, int> frame[] = {
      {e.topTenBackground, 3}, {e.topTenPanel, 4}, {e.topTenShadowBelow, 1}, {e.topTenShadowRight, 1}};
  for (const auto& [box, colour] : frame) d.fillBox(box.x1, box.y1, box.x2, box.y2, colour);
  for (int i = 1; i <= 5; ++i) {
    d.circle(210 + 35 * i, e.topTenCloudY, 30, 9);
    d.draw("P9,9");
  }

  d.setColor(14);
  d.locate(5, 33);
  d.print("TOP TEN WHEELERS", false);
  d.locate(8, 13);
  d.print("No." + std::string(15, ' ') + "NAME" + std::string(20, ' ') + "SCORE", false);
  for (int i = 1; i <= 10; ++i) {
    std::string rank = numberText(i);
    rank.pop_back();
    d.locate(10 + i, 12);
    d.print("   ", false);
    d.locate(10 + i, 15 - static_cast<int>(rank.size()));
    d.print(rank, false);
  }

  Entries entries{};
  {
    ChampFile file(path_, O_RDONLY);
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
    ChampFile file(path_, O_RDWR | O_CREAT);
    file.writeAt(0, list, "write records 1 to 10");
    file.close();
  }

  ChampFile file(path_, O_RDONLY);
  const std::string shown = file.readAt(0, 10 * kChampRecordSize, "read records 1 to 10");
  file.close();
  for (int n = 1; n <= 10; ++n) {
    const ChampionRecord record = recordFrom(shown.substr(recordOffset(n), kChampRecordSize));
    d.locate(10 + n, 25);
    d.print(record.name, false);
    d.locate(10 + n, 55);
    d.print(record.score, false);
  }
  d.say(SpeechKind::ScreenLine, "TOP TEN WHEELERS");
  for (int n = 1; n <= 10; ++n) {
    const ChampionRecord record = recordFrom(shown.substr(recordOffset(n), kChampRecordSize));
    if (trimRight(record.name).empty()) continue;
    d.say(SpeechKind::ScreenLine, std::to_string(n) + ". " + trimRight(record.name) + " " + record.score);
  }
}

}  // namespace sw
