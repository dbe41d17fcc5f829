// SPDX-License-Identifier: MIT
// The top-ten list: its scores and its sort. CHAMP.DAT itself is changed by enterChampion
// (champ_file.cpp).
#include "files/top_ten.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "files/fixed_field.h"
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

}  // namespace sw
