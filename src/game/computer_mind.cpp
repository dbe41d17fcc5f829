// SPDX-License-Identifier: MIT
// The computer players' choices. Three strengths that differ in what they do, not in what
// they may see:
// - easy calls the common consonants in a fixed order, seldom buys a vowel and solves only
//   when no more than two places are hidden;
// - fair judges the letters by the words it knows (up to eight letters) that fit the board,
//   buys a vowel when it is likely and consonants are not, and solves once most is shown;
// - sharp knows every word of the list, calls the letter most likely to fill places, buys a
//   vowel when that pays better than a spin, and solves as soon as one phrase fits.
#include "game/computer_mind.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "game/computer_words.h"

namespace sw {
namespace {

constexpr float kVowelPrice = 250;
constexpr std::string_view kVowelLetters = "AEIOU";
// The easy player's consonants, commonest first, and its vowels.
constexpr std::string_view kEasyConsonants = "TNSRHLDCMGPBFWYKVXJQZ";
constexpr std::string_view kEasyVowels = "EAIOU";
// How often letters stand in English text, per 10000 letters, A to Z.
constexpr std::array<double, 26> kLetterShare = {817, 149, 278, 425, 1270, 223, 202, 609, 697,
                                                 15,  77,  403, 241, 675, 751, 193, 10,  599,
                                                 633, 906, 276, 98,  236, 15,  197, 7};
// What may follow an apostrophe in a word (YOU'RE, IT'S, ...).
constexpr std::array<std::string_view, 7> kEndings = {"S", "T", "D", "M", "LL", "RE", "VE"};
// The most alternatives a guess tries for one word.
constexpr std::size_t kGuessOptions = 40;
constexpr int kGuessTries = 20000;

bool isVowelLetter(char c) { return kVowelLetters.find(c) != std::string_view::npos; }
bool isLetterPlace(char c) { return (c >= 'A' && c <= 'Z') || c == kHiddenPlace; }
int index(char c) { return c - 'A'; }

// Whether `c` can stand in a hidden place: an uncalled letter, a vowel once no consonant is
// left and a consonant once every vowel is bought.
bool allowed(const TableView& v, char c) {
  if (c < 'A' || c > 'Z' || v.used(c)) return false;
  if (v.notes.noMoreConsonants && !isVowelLetter(c)) return false;
  if (v.notes.allVowelsBought && isVowelLetter(c)) return false;
  return true;
}

// What a hidden place may hold, per character code.
using Allowed = std::array<bool, 256>;

Allowed allowedTable(const TableView& v) {
  Allowed table{};
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = allowed(v, c);
  return table;
}

bool fits(const Allowed& may, std::string_view pattern, std::string_view word) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == kHiddenPlace ? !may[static_cast<unsigned char>(word[i])] : p != word[i]) return false;
  }
  return true;
}

int longestKnown(ComputerLevel level) {
  switch (level) {
    case ComputerLevel::Fair: return 8;
    case ComputerLevel::Easy:
    case ComputerLevel::Sharp: break;
  }
  return kLongestWord;
}

// A common word (of the smaller English list) counts this many times a rare one.
constexpr double kCommonWeight = 8;

// Whether a word of the list is one of the common ones (an ending after an apostrophe is).
bool isCommon(std::string_view word) {
  const std::size_t n = word.size();
  if (n == 0 || n > static_cast<std::size_t>(kLongestWord)) return true;
  const std::string_view words = wordsByLength()[n];
  const std::less<const char*> before;  // the ending's text is not in the list at all
  if (before(word.data(), words.data()) || !before(word.data(), words.data() + words.size())) return true;
  const auto place = static_cast<std::size_t>(word.data() - words.data()) / n;
  return place < static_cast<std::size_t>(commonWordCounts()[n]);
}

double weightOf(std::string_view word) { return isCommon(word) ? kCommonWeight : 1; }

std::uint64_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The phrases made of each hidden word's options, tried with the options' ranks adding up to
// a given sum; the first one not answered "Sorry, that's not it." is kept.
struct GuessSearch {
  const std::vector<std::pair<const std::vector<std::size_t>*, std::vector<std::string>>>& options;
  const std::vector<std::string>& wrong;
  std::string phrase;
  std::string first;
  std::vector<std::size_t> pick;
  std::vector<std::size_t> room;  // from each option on, the most its ranks can add up to
  int tries;

  bool choose(std::size_t at, std::size_t left) {
    if (left > room[at]) return false;
    if (at == options.size()) {
      if (left != 0) return false;
      for (std::size_t o = 0; o < options.size(); ++o) {
        const std::string& w = options[o].second[pick[o]];
        const std::vector<std::size_t>& places = *options[o].first;
        for (std::size_t k = 0; k < places.size(); ++k) phrase[places[k]] = w[k];
      }
      if (first.empty()) first = phrase;
      ++tries;
      return std::find(wrong.begin(), wrong.end(), phrase) == wrong.end();
    }
    const std::size_t size = options[at].second.size();
    for (std::size_t r = 0; r < size && r <= left && tries < kGuessTries; ++r) {
      pick[at] = r;
      if (choose(at + 1, left - r)) return true;
    }
    return false;
  }
};

}  // namespace

ComputerMind::ComputerMind(ComputerLevel level, std::uint64_t seed)
    : level_(level), longest_known_(longestKnown(level)), rng_(seed) {}

double ComputerMind::random() { return static_cast<double>(splitmix(rng_) >> 11) * 0x1.0p-53; }

const std::vector<ComputerMind::Segment>& ComputerMind::segments(const TableView& v) const {
  // The menu's choice and the letter after a spin read the same board: read it once.
  std::string key = v.board + '|' + v.usedLetters + (v.notes.noMoreConsonants ? "c" : "") +
                    (v.notes.allVowelsBought ? "v" : "");
  if (key == read_key_) return read_;
  const Allowed may = allowedTable(v);
  std::vector<Segment> out;
  const std::string& b = v.board;
  std::size_t i = 0;
  while (i < b.size()) {
    if (!isLetterPlace(b[i])) {
      ++i;
      continue;
    }
    Segment seg;
    const bool after_apostrophe = i > 0 && b[i - 1] == '\'';
    for (; i < b.size() && isLetterPlace(b[i]); ++i) {
      seg.places.push_back(i);
      seg.pattern += b[i];
      seg.hidden = seg.hidden || b[i] == kHiddenPlace;
    }
    if (seg.hidden) {
      const std::size_t n = seg.pattern.size();
      if (after_apostrophe) {
        for (const std::string_view ending : kEndings) {
          if (ending.size() == n && fits(may, seg.pattern, ending)) seg.fits.push_back(ending);
        }
      } else if (n <= static_cast<std::size_t>(longest_known_)) {
        const std::string_view words = wordsByLength()[n];
        for (std::size_t at = 0; at + n <= words.size(); at += n) {
          const std::string_view word = words.substr(at, n);
          if (fits(may, seg.pattern, word)) seg.fits.push_back(word);
        }
      }
    }
    out.push_back(std::move(seg));
  }
  read_key_ = std::move(key);
  read_ = std::move(out);
  read_odds_.reset();
  return read_;
}

LetterOdds ComputerMind::odds(const TableView& v) const {
  const std::vector<Segment>& segs = segments(v);
  if (!read_odds_) read_odds_ = oddsOf(v, segs);
  return *read_odds_;
}

std::string ComputerMind::onlyPhrase(const TableView& v) const { return onlyPhraseOf(v, segments(v)); }

std::string ComputerMind::bestGuess(const TableView& v) const { return bestGuessOf(v, segments(v)); }

LetterOdds ComputerMind::oddsOf(const TableView& v, const std::vector<Segment>& segs) const {
  std::array<double, 26> absent;
  absent.fill(1.0);
  LetterOdds odds;
  double share_total = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (allowed(v, c)) share_total += kLetterShare[static_cast<std::size_t>(index(c))];
  }
  for (const Segment& seg : segs) {
    if (!seg.hidden) continue;
    std::array<double, 26> present{};
    std::array<double, 26> places{};
    if (!seg.fits.empty()) {
      // Each fitting word as likely as it is common.
      double n = 0;
      for (const std::string_view word : seg.fits) {
        const double weight = weightOf(word);
        n += weight;
        std::uint32_t seen = 0;  // a bit for each letter the word puts in a hidden place
        for (std::size_t k = 0; k < word.size(); ++k) {
          if (seg.pattern[k] != kHiddenPlace) continue;
          const auto l = static_cast<std::size_t>(index(word[k]));
          places[l] += weight;
          seen |= 1u << l;
        }
        for (; seen != 0; seen &= seen - 1) present[static_cast<std::size_t>(std::countr_zero(seen))] += weight;
      }
      for (std::size_t l = 0; l < 26; ++l) {
        present[l] /= n;
        places[l] /= n;
      }
    } else if (share_total > 0) {
      // A word it does not know: each hidden place holds a letter as often as English has it.
      const auto hidden = static_cast<double>(std::count(seg.pattern.begin(), seg.pattern.end(), kHiddenPlace));
      for (char c = 'A'; c <= 'Z'; ++c) {
        if (!allowed(v, c)) continue;
        const auto l = static_cast<std::size_t>(index(c));
        const double share = kLetterShare[l] / share_total;
        double absent_all = 1;
        for (double h = 0; h < hidden; ++h) absent_all *= 1 - share;
        present[l] = 1 - absent_all;
        places[l] = share * hidden;
      }
    }
    for (std::size_t l = 0; l < 26; ++l) {
      absent[l] *= 1 - present[l];
      odds.places[l] += places[l];
    }
  }
  for (std::size_t l = 0; l < 26; ++l) odds.present[l] = 1 - absent[l];
  return odds;
}

std::string ComputerMind::onlyPhraseOf(const TableView& v, const std::vector<Segment>& segs) const {
  std::string phrase = v.board;
  for (const Segment& seg : segs) {
    if (!seg.hidden) continue;
    if (seg.fits.size() != 1) return {};
    for (std::size_t k = 0; k < seg.places.size(); ++k) phrase[seg.places[k]] = seg.fits.front()[k];
  }
  if (phrase.find(kHiddenPlace) != std::string::npos) return {};
  const auto& wrong = v.notes.wrongGuesses;
  if (std::find(wrong.begin(), wrong.end(), phrase) != wrong.end()) return {};
  return phrase;
}

std::string ComputerMind::bestGuessOf(const TableView& v, const std::vector<Segment>& segs) const {
  // The letters a hidden place may hold, commonest first.
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (allowed(v, c)) letters += c;
  }
  std::sort(letters.begin(), letters.end(), [](char a, char b) {
    const double sa = kLetterShare[static_cast<std::size_t>(index(a))];
    const double sb = kLetterShare[static_cast<std::size_t>(index(b))];
    return sa != sb ? sa > sb : a < b;
  });
  // Every letter called and places still hidden: they hold what no call reveals, digits most
  // likely (CATCH 22).
  if (letters.empty()) letters = std::string("0123456789");
  const auto likeliness = [](std::string_view word, const std::string& pattern) {
    double score = 0;
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (pattern[k] == kHiddenPlace) score += std::log(kLetterShare[static_cast<std::size_t>(index(word[k]))]);
    }
    return score;
  };

  std::vector<std::pair<const std::vector<std::size_t>*, std::vector<std::string>>> options;
  for (const Segment& seg : segs) {
    if (!seg.hidden) continue;
    // The known words first, likeliest first; then, for a word it does not know or when
    // every known one was wrong, the hidden places filled from the commonest letters on.
    std::vector<std::string> words;
    std::vector<std::pair<double, std::size_t>> ranked;  // (likeliness, fit), each scored once
    ranked.reserve(seg.fits.size());
    // Common words first, then by their letters' shares.
    for (std::size_t f = 0; f < seg.fits.size(); ++f) {
      ranked.emplace_back((isCommon(seg.fits[f]) ? -1000.0 : 0.0) - likeliness(seg.fits[f], seg.pattern), f);
    }
    const std::size_t kept = std::min(ranked.size(), kGuessOptions);
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end());
    for (std::size_t r = 0; r < kept; ++r) words.emplace_back(seg.fits[ranked[r].second]);
    std::vector<std::size_t> hidden;
    for (std::size_t k = 0; k < seg.pattern.size(); ++k) {
      if (seg.pattern[k] == kHiddenPlace) hidden.push_back(k);
    }
    std::vector<std::size_t> digit(hidden.size(), 0);
    for (std::size_t made = 0; made < kGuessOptions; ++made) {
      std::string w = seg.pattern;
      for (std::size_t h = 0; h < hidden.size(); ++h) w[hidden[h]] = letters[digit[h]];
      if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(std::move(w));
      std::size_t h = hidden.size();
      while (h > 0 && ++digit[h - 1] == letters.size()) digit[--h] = 0;
      if (h == 0) break;
    }
    options.emplace_back(&seg.places, std::move(words));
  }

  // The likeliest phrases first: the words' places in their lists summed, smallest first.
  GuessSearch search{options, v.notes.wrongGuesses, v.board, {}, std::vector<std::size_t>(options.size(), 0),
                     std::vector<std::size_t>(options.size() + 1, 0), 0};
  for (std::size_t o = options.size(); o > 0; --o) search.room[o - 1] = search.room[o] + options[o - 1].second.size() - 1;
  for (std::size_t sum = 0; sum <= search.room[0] && search.tries < kGuessTries; ++sum) {
    if (search.choose(0, sum)) return search.phrase;
  }
  return search.first.empty() ? search.phrase : search.first;
}

char ComputerMind::bestLetter(const TableView& v, const LetterOdds& o, bool vowel) const {
  char best = 0;
  double best_score = -1;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (isVowelLetter(c) != vowel || v.used(c)) continue;
    const auto l = static_cast<std::size_t>(index(c));
    // Likely first; of two as likely, the one that fills more places; then the commoner.
    const double score = o.present[l] + 0.05 * o.places[l] + 1e-6 * kLetterShare[l];
    if (score > best_score) {
      best = c;
      best_score = score;
    }
  }
  if (best == 0) best = vowel ? 'E' : 'T';  // every one called: a miss whichever it is
  return best;
}

char ComputerMind::consonant(const TableView& v) const {
  if (level_ == ComputerLevel::Easy) {
    for (const char c : kEasyConsonants) {
      if (!v.used(c)) return c;
    }
    return kEasyConsonants.front();
  }
  return bestLetter(v, odds(v), false);
}

char ComputerMind::vowel(const TableView& v) const {
  if (level_ == ComputerLevel::Easy) {
    for (const char c : kEasyVowels) {
      if (!v.used(c)) return c;
    }
    return kEasyVowels.front();
  }
  return bestLetter(v, odds(v), true);
}

MenuChoice ComputerMind::atMenu(const TableView& v) {
  const auto unused = [&v](std::string_view letters) {
    return std::any_of(letters.begin(), letters.end(), [&v](char c) { return !v.used(c); });
  };
  const bool can_spin = !v.notes.noMoreConsonants && unused(kEasyConsonants);
  const bool can_buy = v.me().roundMoney >= kVowelPrice && !v.notes.allVowelsBought && unused(kVowelLetters);
  const double money = v.me().roundMoney;

  const auto hidden = static_cast<int>(std::count(v.board.begin(), v.board.end(), kHiddenPlace));
  const auto letter_places = static_cast<int>(std::count_if(v.board.begin(), v.board.end(), isLetterPlace));
  const std::vector<Segment>& segs = segments(v);
  const std::string only = onlyPhraseOf(v, segs);
  bool solve_now = false;
  switch (level_) {
    case ComputerLevel::Easy: solve_now = hidden <= 2; break;
    case ComputerLevel::Fair: solve_now = hidden <= 3 || hidden * 5 <= letter_places * 2; break;
    case ComputerLevel::Sharp: solve_now = true; break;
  }
  if (!only.empty() && solve_now) return {MenuMove::Solve, only};
  if (!can_spin && !can_buy) return {MenuMove::Solve, bestGuessOf(v, segs)};
  if (!can_spin) return {MenuMove::BuyVowel, {}};

  if (level_ == ComputerLevel::Easy) {
    if (can_buy && money >= 2 * kVowelPrice && random() < 0.1) return {MenuMove::BuyVowel, {}};
    return {MenuMove::Spin, {}};
  }
  const LetterOdds o = odds(v);
  const double consonant_odds = o.present[static_cast<std::size_t>(index(bestLetter(v, o, false)))];
  const double vowel_odds = can_buy ? o.present[static_cast<std::size_t>(index(bestLetter(v, o, true)))] : 0;
  if (level_ == ComputerLevel::Fair) {
    if (can_buy && money >= 2 * kVowelPrice && vowel_odds >= 0.6 && consonant_odds < 0.6) {
      return {MenuMove::BuyVowel, {}};
    }
    return {MenuMove::Spin, {}};
  }
  // Sharp: a spin risks the turn on the wheel and on the letter; a sure vowel risks neither.
  if (consonant_odds < 0.02) return can_buy ? MenuChoice{MenuMove::BuyVowel, {}} : MenuChoice{MenuMove::Solve, bestGuessOf(v, segs)};
  if (can_buy && consonant_odds < 0.5 && vowel_odds > consonant_odds) return {MenuMove::BuyVowel, {}};
  if (can_buy && money >= 8 * kVowelPrice && vowel_odds > 0.9) return {MenuMove::BuyVowel, {}};
  return {MenuMove::Spin, {}};
}

}  // namespace sw
