// SPDX-License-Identifier: MIT
// Monkey games: whole headless runs driven by random keys at every screen, with random spells
// of waiting, in both editions, each in its own folder with its own odd puzzle file. None may
// crash, hang or end with an error, and the files must stay sound after each.
//
// The keys are weighted by what the screen shows (Y/N at the questions, digits at the player
// count, names, F1 to F5 on the board, the phrase's letters at the letter prompt, the phrase
// itself at a guess, the editor's menu numbers), so the runs reach the editor, whole games,
// the standings, the TOP TEN screen and the closing screen often; a share of the keys is
// anything at all, anywhere.
//
// SW_MONKEY_RUNS sets the number of runs (default 300); SW_MONKEY_SEED the first seed. A run
// depends on its seed alone (its edition, puzzle file, top-ten file, start time and keys), so
// SW_MONKEY_SEED=N SW_MONKEY_RUNS=1 replays run N; SW_MONKEY_TRACE=1 prints every action. A
// failing run reports its seed and last actions; a run that dies prints them on the way out.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/display.h"
#include "files/puzzle_file.h"
#include "files/top_ten.h"
#include "programs/harness/harness.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define SW_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_MONKEY_SANITIZED 1
#endif
#endif
#ifdef SW_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace sw {
namespace {

constexpr int kDefaultRuns = 300;
constexpr int kActionsPerRun = 1500;
constexpr std::size_t kActionsKept = 30;
constexpr int kMaxHungRuns = 4;
constexpr std::uint8_t kQuitLocks = 0x80;  // the editor's Quit leaves Insert on, nothing else

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

// ---------------------------------------------------------------------------------------
// Dice

class Dice {
 public:
  explicit Dice(std::uint32_t seed) : rng_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(double p) { return real(0, 1) < p; }
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }
  // An index into `weights`, each chosen in proportion to its weight.
  int weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (const int w : weights) total += w;
    int roll = below(total);
    int i = 0;
    for (const int w : weights) {
      if (roll < w) return i;
      roll -= w;
      ++i;
    }
    return i - 1;
  }

 private:
  std::mt19937 rng_;
};

// ---------------------------------------------------------------------------------------
// The files a run starts with

const std::vector<std::string>& oddPhrases() {
  static const std::vector<std::string> phrases = {
      "A PENNY SAVED",
      "DOG-EAT-DOG",
      "THE OLD MILL",
      "HOT TEA",
      "OAK & ASH",
      "IT'S A TIE.",
      "SPRING FAIR",
      "A BUSY DENTIST",
      "ANNA",
      "A",
      "B",
      "ZZZ",
      "'-.&",
      "- . -",
      "...",
      "",  // nothing to reveal
      "a penny saved",
      "MIXED Case",
      "ROOM 101",
      "1984",  // hidden for good, or guess only
      " LEADING BLANK",
      "COMMA, IN IT",
      "CAF\x90 AU LAIT",
      "Q?!",
  };
  return phrases;
}

const std::vector<std::string>& oddCategories() {
  static const std::vector<std::string> categories = {
      "PHRASE", "THING", "PLACE", "PERSON", "", "ABCDEFGHIJKLMNOPQRST", "thing", "1", " X"};
  return categories;
}

// A phrase of exactly `length` characters: capital letters with a blank now and then.
std::string phraseOfLength(Dice& dice, int length) {
  std::string p;
  for (int i = 0; i < length; ++i) {
    const bool blank = i > 0 && i + 1 < length && p.back() != ' ' && dice.chance(0.15);
    p += blank ? ' ' : static_cast<char>('A' + dice.below(26));
  }
  return p;
}

std::vector<std::pair<std::string, std::string>> randomPuzzles(Dice& dice) {
  std::vector<std::pair<std::string, std::string>> puzzles;
  const int count = dice.chance(0.3) ? dice.between(1, 4) : dice.between(1, 30);
  for (int i = 0; i < count; ++i) {
    std::string phrase;
    switch (dice.weighted({6, 1, 1})) {
      case 0: phrase = dice.pick(oddPhrases()); break;
      case 1: phrase = phraseOfLength(dice, 39); break;
      default: phrase = phraseOfLength(dice, 40); break;
    }
    puzzles.emplace_back(dice.pick(oddCategories()), phrase);
  }
  return puzzles;
}

// CHAMP.DAT as an earlier game may have left it: missing, empty, a few places, or a full
// list, always best first.
void writeChampions(Dice& dice, const std::filesystem::path& file) {
  const int kind = dice.weighted({5, 1, 2, 2});
  if (kind == 0) return;
  int places = 0;
  if (kind == 2) places = dice.between(1, 9);
  if (kind == 3) places = kChampEntries;
  std::vector<int> scores;
  for (int i = 0; i < places; ++i) {
    const int roll = dice.weighted({6, 1, 1, 1});
    scores.push_back(roll == 0   ? 100 * dice.between(2, 300)
                     : roll == 1 ? 0
                     : roll == 2 ? 999999
                                 : 500);
  }
  std::sort(scores.begin(), scores.end(), [](int a, int b) {
    return scoreText(static_cast<float>(a)) > scoreText(static_cast<float>(b));
  });
  std::string bytes;
  for (const int score : scores) {
    std::string name =
        dice.pick(std::vector<std::string>{"ANN", "BOB", "", "A VERY LONG NAME OF 25 CH"});
    name.resize(kChampNameWidth, ' ');
    bytes += name.substr(0, kChampNameWidth) + scoreText(static_cast<float>(score));
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// ---------------------------------------------------------------------------------------
// Checking the files

bool allZero(std::string_view s) { return s.find_first_not_of('\0') == std::string_view::npos; }

// A score field as stored: blanks, an optional sign, digits; or never written (zero bytes).
bool scoreReadsAsNumber(std::string_view s) {
  if (allZero(s)) return true;
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (s[i] == '-') ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

std::string_view champName(const std::string& champ, int place) {
  const std::size_t at = static_cast<std::size_t>(place - 1) * kChampRecordSize;
  return std::string_view(champ).substr(at, kChampNameWidth);
}
std::string_view champScore(const std::string& champ, int place) {
  const std::size_t at = static_cast<std::size_t>(place - 1) * kChampRecordSize + kChampNameWidth;
  return std::string_view(champ).substr(at, kChampScoreWidth);
}

// Problems with CHAMP.DAT, or "" when it is sound: whole records, each either never written
// or written whole, scores that read as numbers, the ten places best first.
std::string checkChampions(const std::string& champ, bool game_ended) {
  if (champ.size() % kChampRecordSize != 0 || champ.size() > kChampEntries * kChampRecordSize)
    return "CHAMP.DAT has " + std::to_string(champ.size()) + " bytes";
  if (game_ended && champ.size() != kChampEntries * kChampRecordSize)
    return "CHAMP.DAT has " + std::to_string(champ.size()) + " bytes after a game";
  const int records = static_cast<int>(champ.size() / kChampRecordSize);
  for (int i = 1; i <= records; ++i) {
    if (!scoreReadsAsNumber(champScore(champ, i)))
      return "CHAMP.DAT record " + std::to_string(i) + " score \"" +
             std::string(champScore(champ, i)) + "\"";
    if (allZero(champScore(champ, i)) != allZero(champName(champ, i)))
      return "CHAMP.DAT record " + std::to_string(i) + " is half written";
  }
  for (int i = 1; i + 1 <= std::min(records, 10); ++i) {
    if (champScore(champ, i) < champScore(champ, i + 1))
      return "CHAMP.DAT places " + std::to_string(i) + " and " + std::to_string(i + 1) +
             " out of order";
  }
  return "";
}

// ---------------------------------------------------------------------------------------
// What the screen shows

enum class Screen {
  Other,
  InstructionsQuestion,
  InstructionPage,
  EditQuestion,
  PlayerCount,
  Names,
  // Editor
  EditorMenu,
  AddCategory,
  AddPhrase,
  EditorNotice,
  EditMenu,
  Search,
  Locate,
  EditPuzzle,
  EditPuzzleEntry,
  ViewerStart,
  ViewerPage,
  DeletePuzzle,
  VerifyDelete,
  // Game
  TurnMenu,
  LetterPrompt,
  Guess,
  FreeSpin,
  RoundWon,
  Standings,
  TopTen,
  Closing,
  NoPuzzles,
};

constexpr std::array<const char*, 28> kScreenNames = {
    "other",         "instructions?", "instructions", "edit?",         "players?",
    "names",         "editor menu",   "add category", "add phrase",    "editor notice",
    "edit menu",     "search",        "locate",       "edit puzzle",   "edit puzzle entry",
    "viewer start",  "viewer page",   "delete",       "verify delete", "turn menu",
    "letter prompt", "guess",         "free spin?",   "round won",     "standings",
    "top ten",       "closing",       "no puzzles"};

const char* screenName(Screen s) { return kScreenNames[static_cast<std::size_t>(s)]; }

struct Look {
  Screen screen = Screen::Other;
  std::vector<std::string> rows;  // the shown screen's rows, as code page 437 bytes
  std::string all;                // the same rows, each ended by a line end
  std::string cursor;             // the row the cursor stands on
  bool has(std::string_view text) const { return all.find(text) != std::string::npos; }
  std::string_view row(int r) const {
    return r >= 1 && r <= static_cast<int>(rows.size())
               ? std::string_view(rows[static_cast<std::size_t>(r - 1)])
               : "";
  }
};

Screen textScreen(const Look& l, const Edition& ed) {
  if (l.has("Thank you for")) return Screen::Closing;
  if (l.has(" holds no puzzles.")) return Screen::NoPuzzles;
  if (l.has("Verify Deletion")) return Screen::VerifyDelete;
  if (l.has("Editor Main Menu")) return Screen::EditorMenu;
  if (l.has("ALREADY EXISTS") || l.has("NOT IN THE DATA FILE") || l.has("Press any key to EDIT.") ||
      l.has("Maximum "))
    return Screen::EditorNotice;
  if (l.has("* ADD  PUZZLE #"))
    return l.has("Type in the puzzle:") ? Screen::AddPhrase : Screen::AddCategory;
  if (l.has(ed.editMenuTitle)) return Screen::EditMenu;
  if (l.has("PUZZLE SEARCH")) return Screen::Search;
  if (l.has("LOCATE PUZZLE")) return Screen::Locate;
  if (l.has("Select:     1.  Edit PUZZLE")) {
    // A refused entry ("Redo from start") may scroll the prompt away from the rows that are
    // blanked after it: the cursor on a "? " line tells the entry still waits.
    const bool entry =
        (l.has("Input PUZZLE:") || l.has("Input CATEGORY:")) && l.cursor.rfind("? ", 0) == 0;
    return entry ? Screen::EditPuzzleEntry : Screen::EditPuzzle;
  }
  if (l.has(ed.viewTitle) || l.has("Press [Esc] to return"))
    return l.has("Press [Esc] to return") ? Screen::ViewerPage : Screen::ViewerStart;
  if (l.has("DELETE PUZZLE")) return Screen::DeletePuzzle;
  if (l.has("what is your name")) return Screen::Names;
  if (l.has("How many players are there")) return Screen::PlayerCount;
  if (l.has("Do you want to edit the puzzles")) return Screen::EditQuestion;
  if (l.has("Do you want instructions")) return Screen::InstructionsQuestion;
  if (l.has("Press any key to")) return Screen::InstructionPage;
  return Screen::Other;
}

Screen graphicsScreen(const Look& l, const Harness& h, const Edition& ed) {
  if (l.has("TOP TEN WHEELERS")) return Screen::TopTen;
  if (l.has("rounds the standings are:")) return Screen::Standings;
  if (h.display().armed(KeyEvent::F1)) return Screen::TurnMenu;
  if (l.has("Strike any key to continue...")) return Screen::RoundWon;
  // Each prompt is printed over the last at the start of the prompt row (the box around it is
  // cleared in pixels only), so the row's start names the prompt that waits.
  const std::string_view prompt = l.row(ed.promptRow).substr(0, 20);
  if (prompt == "What letter please ?") return Screen::LetterPrompt;
  if (prompt == "What is your guess ?") return Screen::Guess;
  if (prompt == "Use FREE SPIN ?(Y/N)") return Screen::FreeSpin;
  return Screen::Other;
}

Look look(const Harness& h, const Edition& ed) {
  Look l;
  const Display& d = h.display();
  const Page& p = d.shown();
  for (int r = 1; r <= p.rows; ++r) {
    std::string text;
    for (int c = 1; c <= p.cols; ++c) {
      const Cell& cell = p.cell(r, c);
      text += cell.printed && cell.ch != 0 ? static_cast<char>(cell.ch) : ' ';
    }
    l.all += text + '\n';
    l.rows.push_back(std::move(text));
  }
  l.cursor = l.row(d.cursorRow());
  l.screen = h.display().mode() == Mode::Graphics ? graphicsScreen(l, h, ed) : textScreen(l, ed);
  return l;
}

// ---------------------------------------------------------------------------------------
// The monkey's actions

struct Press {
  bool named = false;  // a driver key name ("F1", "Enter", "#200", "0,59"), else typed text
  std::string what;    // UTF-8 when typed
};

struct Action {
  std::vector<Press> presses;
  double advanceS = 0;  // 0: run until idle
  std::string describe() const {
    std::string out;
    for (const Press& p : presses) {
      if (!out.empty()) out += ' ';
      out += p.named ? p.what : "\"" + p.what + "\"";
    }
    if (advanceS > 0) out += " +" + std::to_string(advanceS) + "s";
    return out;
  }
};

Action named(std::string name) { return {{{true, std::move(name)}}}; }
Action typed(std::string text) { return {{{false, std::move(text)}}}; }
Action line(std::string text) {
  Action a;
  if (!text.empty()) a.presses.push_back({false, std::move(text)});
  a.presses.push_back({true, "Enter"});
  return a;
}
Action oneOf(Dice& dice, std::string_view chars) {
  return typed(
      std::string(1, chars[static_cast<std::size_t>(dice.below(static_cast<int>(chars.size())))]));
}

// Anything a keyboard can send, at any screen.
Action anyKey(Dice& dice) {
  static const std::vector<std::string> names = {
      "F1",  "F2",  "F3",    "F4",        "F5",    "F6",   "F7",   "F8",   "F9",
      "F10", "Up",  "Down",  "Left",      "Right", "Home", "End",  "PgUp", "PgDn",
      "Ins", "Del", "Enter", "Backspace", "Esc",   "Tab",  "Space"};
  switch (dice.weighted({5, 4, 2, 1, 1})) {
    case 0: return named(dice.pick(names));
    case 1: return typed(std::string(1, static_cast<char>(dice.between(32, 126))));
    case 2: return oneOf(dice, "YNyn0123456789");
    case 3: return named("#" + std::to_string(dice.between(1, 255)));
    default: return named("0," + std::to_string(dice.between(0, 255)));
  }
}

// The phrases of the puzzle file as it stands, trailing blanks dropped, as UTF-8.
std::vector<std::string> storedPhrases(const std::filesystem::path& file) {
  const std::string bytes = test::readFile(file);
  std::vector<std::string> out;
  for (std::size_t at = 0; at + kPuzzleRecordSize <= bytes.size(); at += kPuzzleRecordSize) {
    std::string phrase = bytes.substr(at + kCategoryWidth, kPhraseWidth);
    phrase.erase(phrase.find_last_not_of(' ') + 1);
    out.push_back(utf8FromCp437(phrase));
  }
  return out;
}

std::string randomName(Dice& dice) {
  static const std::vector<std::string> names = {"ANN",
                                                 "BOB",
                                                 "CY",
                                                 "",
                                                 "  LEADING",
                                                 "\"DOE, JANE\"",
                                                 "A,B",
                                                 "12345",
                                                 "Zoë",
                                                 "TWENTY FIVE CHARACTERS XX",
                                                 "A NAME OF THIRTY NINE CHARACTERS AT ALL",
                                                 std::string(130, 'W'),
                                                 "\"\""};
  return dice.pick(names);
}

// A number as typed at a number prompt: mostly in range, sometimes not, sometimes no number.
std::string numberEntry(Dice& dice, int count) {
  switch (dice.weighted({8, 1, 1, 1, 1, 1})) {
    case 0: return std::to_string(dice.between(1, std::max(1, count)));
    case 1: return "0";
    case 2: return "-" + std::to_string(dice.between(1, 40));
    case 3: return std::to_string(count + dice.between(1, 30));
    case 4: return dice.pick(std::vector<std::string>{"40000", "ABC", "1,2", "", " 7 "});
    default: return std::to_string(dice.between(1, 40));
  }
}

std::string phraseEntry(Dice& dice, const std::vector<std::string>& stored) {
  switch (dice.weighted({5, 2, 1, 1, 1, 1})) {
    case 0: {
      const std::string& p = dice.pick(oddPhrases());
      return p.empty() ? "NEW ONE" : p;
    }
    case 1: return stored.empty() ? "FIRST" : dice.pick(stored);  // a duplicate
    case 2: return phraseOfLength(dice, dice.between(39, 45));
    case 3: return "";
    case 4: return dice.pick(std::vector<std::string>{"NO, COMMAS", "\"YES, COMMAS\"", "a b c"});
    default: return phraseOfLength(dice, dice.between(1, 12));
  }
}

std::string categoryEntry(Dice& dice) {
  switch (dice.weighted({6, 1, 1, 1})) {
    case 0: return dice.pick(oddCategories());
    case 1: return phraseOfLength(dice, dice.between(20, 24));
    case 2: return "";
    default: return "A, B";
  }
}

// The letter a player might call: mostly one of the phrase's hidden letters.
Action letterEntry(Dice& dice, const GameState& s) {
  std::string wanted;
  for (const char c : s.phrase) {
    if (c >= 'A' && c <= 'Z' && isVowel(c) == s.buyingVowel &&
        s.usedLetters.find(c) == std::string::npos)
      wanted += c;
  }
  switch (dice.weighted({12, 4, 1, 1, 1, 1})) {
    case 0:
      if (!wanted.empty()) return oneOf(dice, wanted);
      [[fallthrough]];
    case 1: return oneOf(dice, s.buyingVowel ? "AEIOU" : "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    case 2: return s.usedLetters.empty() ? oneOf(dice, "aeiou") : oneOf(dice, s.usedLetters);
    case 3: return oneOf(dice, "abcdefghijklmnopqrstuvwxyz1.&");
    case 4: {
      Action wait;
      wait.advanceS = dice.real(15.5, 17);  // the 15 seconds run out
      return wait;
    }
    default: return anyKey(dice);
  }
}

Action guessEntry(Dice& dice, const GameState& s) {
  const std::string phrase = utf8FromCp437(s.phrase);
  switch (dice.weighted({10, 2, 2, 1, 1, 2})) {
    case 0: return line(phrase);
    case 1: {
      Action a = line(phrase);
      a.presses.insert(a.presses.begin(), 3, Press{true, "Backspace"});
      return a;
    }
    case 2: return line(phraseOfLength(dice, dice.between(1, 10)));
    case 3: return dice.chance(0.7) ? named("Enter") : line(std::string(90, 'X'));  // past the row
    case 4: return named("Backspace");
    default:
      return dice.chance(0.5) ? typed(std::string(1, static_cast<char>(dice.between(32, 126))))
                              : anyKey(dice);
  }
}

Action turnMenuKey(Dice& dice, const GameState& s) {
  // A phrase with small letters can never be revealed nor guessed: end such a game sooner.
  bool unsolvable = false;
  for (const char c : s.phrase) unsolvable = unsolvable || (c >= 'a' && c <= 'z');
  switch (dice.weighted({40, 12, 16, 4, unsolvable ? 20 : 1, 8})) {
    case 0: return named("F1");
    case 1: return named("F2");
    case 2: return named("F3");
    case 3: return named("F4");
    case 4: return named("F5");
    default: return anyKey(dice);
  }
}

struct RunContext {
  const Edition& ed;
  std::filesystem::path puzzleFile;
};

Action chooseAction(Dice& dice, const Look& l, const Harness& h, const RunContext& c) {
  if (dice.chance(0.12)) return anyKey(dice);
  const GameState& s = h.state();
  const auto count = [&] {
    return static_cast<int>(test::readFile(c.puzzleFile).size() / kPuzzleRecordSize);
  };
  switch (l.screen) {
    case Screen::InstructionsQuestion:
    case Screen::EditQuestion: {
      const bool edit = l.screen == Screen::EditQuestion;
      const int k = dice.weighted({edit ? 35 : 25, edit ? 55 : 65, 10});
      return k == 0 ? typed("Y") : k == 1 ? typed("N") : oneOf(dice, "yn?");
    }
    case Screen::PlayerCount: return dice.chance(0.85) ? oneOf(dice, "123") : oneOf(dice, "04789A");
    case Screen::Names: return dice.chance(0.9) ? line(randomName(dice)) : anyKey(dice);
    case Screen::EditorMenu: {
      const int k = dice.weighted({30, 35, 18, 3, 14});
      return k < 4 ? typed(std::to_string(k + 1)) : anyKey(dice);
    }
    case Screen::AddCategory: return line(categoryEntry(dice));
    case Screen::AddPhrase: return line(phraseEntry(dice, storedPhrases(c.puzzleFile)));
    case Screen::EditMenu: {
      const int k = dice.weighted({15, 25, 20, 15, 10, 5, 10});
      return k < 5 ? typed(std::to_string(k + 1)) : k == 5 ? named("Esc") : anyKey(dice);
    }
    case Screen::Search: {
      const std::vector<std::string> stored = storedPhrases(c.puzzleFile);
      if (!stored.empty() && dice.chance(0.6)) return line(dice.pick(stored));
      return line(dice.chance(0.5) ? "NOT THERE" : "a penny saved");
    }
    case Screen::Locate:
    case Screen::DeletePuzzle:
    case Screen::ViewerStart:
      if (l.screen == Screen::ViewerStart && dice.chance(0.15)) return named("Esc");
      return line(numberEntry(dice, count()));
    case Screen::EditPuzzle: {
      const int k = dice.weighted({20, 20, 12, 38, 10});
      return k < 4 ? typed(std::to_string(k + 1)) : anyKey(dice);
    }
    case Screen::EditPuzzleEntry:
      return line(dice.chance(0.5) ? phraseEntry(dice, storedPhrases(c.puzzleFile))
                                   : categoryEntry(dice));
    case Screen::ViewerPage: {
      const int k = dice.weighted({35, 35, 20, 10});
      return k == 0 ? named("Up") : k == 1 ? named("Down") : k == 2 ? named("Esc") : anyKey(dice);
    }
    case Screen::VerifyDelete:
      return line(dice.pick(std::vector<std::string>{"Y", "N", "y", "n", "", "MAYBE", "NO WAY"}));
    case Screen::TurnMenu: return turnMenuKey(dice, s);
    case Screen::LetterPrompt: return letterEntry(dice, s);
    case Screen::Guess: return guessEntry(dice, s);
    case Screen::FreeSpin: return oneOf(dice, "YNYNynX");
    case Screen::TopTen: {
      const int k = dice.weighted({45, 5, 35, 5, 10});
      return k == 0   ? typed("Y")
             : k == 1 ? typed("y")
             : k == 2 ? typed("N")
             : k == 3 ? typed("n")
                      : anyKey(dice);
    }
    default: return anyKey(dice);  // any key goes on; other screens take anything
  }
}

// ---------------------------------------------------------------------------------------
// One run

struct Reached {
  bool board = false, editor = false, standings = false, top_ten = false, closing = false;
  bool fiveRounds = false, second_game = false, ran_out = false, time_out = false;
  bool editorWrote = false, emptied = false;
};

struct Outcome {
  std::string failure;  // "" when the run was sound
  bool exited = false;
  bool hung = false;
  Reached reached;

  // Where the run got to, for the coverage summary.
  std::vector<std::pair<const char*, bool>> hits() const {
    const Reached& r = reached;
    return {{"ended", exited},          {"board", r.board},
            {"editor", r.editor},       {"editor wrote", r.editorWrote},
            {"standings", r.standings}, {"five rounds", r.fiveRounds},
            {"top ten", r.top_ten},     {"second game", r.second_game},
            {"closing", r.closing},     {"ran out of puzzles", r.ran_out},
            {"time out", r.time_out},   {"emptied file", r.emptied}};
  }
};

// The last actions of the run in progress, kept where a dying process can still print them.
struct BlackBox {
  std::uint32_t seed = 0;
  const char* edition = "";
  std::deque<std::string> actions;
  std::string text() const {
    std::string out = "seed " + std::to_string(seed) + " (" + edition + "), last actions:";
    for (const std::string& a : actions) out += "\n    " + a;
    return out;
  }
};
BlackBox g_box;

void printBlackBox() {
  const std::string text = "monkey run died: " + g_box.text() + "\n";
  std::fputs(text.c_str(), stderr);
}

extern "C" void onFatalSignal(int signal) {
  printBlackBox();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void installDeathReport() {
#ifdef SW_MONKEY_SANITIZED
  __sanitizer_set_death_callback(printBlackBox);
#else
  for (const int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(s, onFatalSignal);
#endif
}

// What the game holds during a round against the rules and against the board it shows: the
// hidden counts are the phrase's hidden places whose letter has not been called, money is
// whole dollars and never below zero, and each place of the phrase row shows its letter once
// called, the hidden-cell block before.
std::string checkRound(const Look& l, const GameState& s, const Edition& ed) {
  if (s.playerCount < 1 || s.playerCount > kMaxPlayers)
    return "player count " + std::to_string(s.playerCount);
  if (s.currentPlayer < 1 || s.currentPlayer > s.playerCount)
    return "current player " + std::to_string(s.currentPlayer);
  if (s.round < 1 || s.round > kRoundsPerGame) return "round " + std::to_string(s.round);
  for (int p = 1; p <= s.playerCount; ++p) {
    const Player& pl = s.player(p);
    for (const float money : {pl.roundMoney, pl.total}) {
      if (!(money >= 0) || money != static_cast<float>(static_cast<long long>(money)))
        return "player " + std::to_string(p) + " holds $" + std::to_string(money);
    }
    if (pl.freeSpins < 0)
      return "player " + std::to_string(p) + " holds " + std::to_string(pl.freeSpins) +
             " free spins";
  }
  for (std::size_t i = 0; i < s.usedLetters.size(); ++i) {
    if (s.usedLetters.find(s.usedLetters[i], i + 1) != std::string::npos)
      return "letter " + std::string(1, s.usedLetters[i]) + " called twice in \"" + s.usedLetters +
             "\"";
  }
  const int length = static_cast<int>(s.phrase.size());
  int consonants = 0, vowels = 0;
  for (int k = 1; k <= length; ++k) {
    const char c = s.phrase[static_cast<std::size_t>(k - 1)];
    const bool open = std::string_view(" '-.&").find(c) != std::string_view::npos;
    const bool called = c >= 'A' && c <= 'Z' && s.usedLetters.find(c) != std::string::npos;
    if (!open && !called) ++(isVowel(c) ? vowels : consonants);
    if (length >= 40) continue;  // the board has no column 0 for such a phrase to start at
    const char want = open || called ? c : '\xB1';
    const std::string_view row = l.row(ed.phraseRow);
    const std::size_t col = static_cast<std::size_t>(2 * k + 38 - length);
    if (col < 1 || col > row.size() || row[col - 1] != want)
      return "the board shows \"" + std::string(row) + "\" for \"" + s.phrase + "\" with \"" +
             s.usedLetters + "\" called";
  }
  if (consonants != s.hiddenConsonants || vowels != s.hiddenVowels)
    return "hidden counts " + std::to_string(s.hiddenConsonants) + "/" +
           std::to_string(s.hiddenVowels) + " for \"" + s.phrase + "\" with \"" + s.usedLetters +
           "\" called";
  return "";
}

// The leader's entry as the TOP TEN screen must have stored it: record 11 of CHAMP.DAT, and
// the ten places as the screen shows them.
std::string checkTopTen(const Harness& h, const std::string& champ) {
  if (champ.size() != kChampEntries * kChampRecordSize)
    return "CHAMP.DAT incomplete at the TOP TEN screen";
  const GameState& s = h.state();
  std::string name = s.player(s.leader).name.substr(0, kChampNameWidth);
  name.resize(kChampNameWidth, ' ');
  if (champName(champ, kChampEntries) != name ||
      champScore(champ, kChampEntries) != scoreText(s.player(s.leader).total))
    return "CHAMP.DAT record 11 is not the winner's entry";
  const Page& p = h.display().shown();
  for (int i = 1; i <= 10; ++i) {
    for (std::size_t k = 0; k < kChampRecordSize; ++k) {
      const int col = k < kChampNameWidth ? 25 + static_cast<int>(k)
                                          : 55 + static_cast<int>(k - kChampNameWidth);
      const char stored = champ[static_cast<std::size_t>(i - 1) * kChampRecordSize + k];
      const char shown = static_cast<char>(p.cell(10 + i, col).ch);
      if ((stored == '\0' ? ' ' : stored) != (shown == '\0' ? ' ' : shown))
        return "the TOP TEN screen's place " + std::to_string(i) + " differs from CHAMP.DAT";
    }
  }
  return "";
}

Outcome monkeyRun(std::uint32_t seed) {
  const EditionId id = seed % 2 == 0 ? EditionId::Spinword : EditionId::Turnword;
  const Edition& ed = edition(id);
  Dice dice(seed);
  test::TempDir dir;
  const std::filesystem::path puzzleFile = dir / ed.puzzleFileName;
  const auto puzzles = randomPuzzles(dice);
  test::writePuzzles(puzzleFile, puzzles);
  writeChampions(dice, dir / kChampFileName);
  const std::string puzzles_at_start = test::readFile(puzzleFile);

  g_box = BlackBox{seed, ed.name.c_str(), {}};
  // Some runs start just before midnight, so the letter prompt's 15 seconds may span it.
  const double start_s = dice.chance(0.1) ? dice.real(86400 - 120, 86400) : dice.real(0, 86400);
  Harness h(id, dir.path(), start_s);
  // Every third run plays with spoken play on and asks for readings at random moments.
  const bool speaking = seed % 3 == 0;
  h.setSpeak(speaking);
  const std::uint8_t locks_at_start = h.display().keyLocks();
  const RunContext context{ed, puzzleFile};
  const bool trace = envInt("SW_MONKEY_TRACE", 0) != 0;
  Outcome out;
  Reached& r = out.reached;
  Look l = look(h, ed);  // before the first run: nothing shown yet
  std::vector<std::int16_t> last_used;
  int rounds_started = 0;

  const auto fail = [&](const std::string& why) {
    out.failure = why + "\n  " + g_box.text();
    return out;
  };

  for (int a = 0; a < kActionsPerRun; ++a) {
    Action act = a == 0 ? Action{} : chooseAction(dice, l, h, context);
    if (a > 0 && dice.below(12) == 0) {
      // Keys typed ahead, as a quick player does: they wait in the queue through spins and
      // pauses (ending a pause early), and function keys pressed together all count.
      for (int more = dice.between(1, 4); more > 0; --more) {
        const Action next = chooseAction(dice, l, h, context);
        act.presses.insert(act.presses.end(), next.presses.begin(), next.presses.end());
      }
    }
    if (a > 0 && act.advanceS == 0 && dice.below(16) == 0) act.advanceS = dice.real(0.1, 20);
    g_box.actions.push_back(std::string(screenName(l.screen)) + ": " + act.describe());
    if (g_box.actions.size() > kActionsKept) g_box.actions.pop_front();
    if (trace) std::fprintf(stderr, "%s\n", g_box.actions.back().c_str());
    if (l.screen == Screen::LetterPrompt && act.advanceS >= 15) r.time_out = true;

    for (const Press& p : act.presses) {
      if (!p.named) {
        h.text(p.what);
      } else if (std::string error; !h.key(p.what, &error)) {
        return fail("bad key name: " + error);
      }
    }
    const RunResult result = act.advanceS > 0 ? h.advance(act.advanceS) : h.run();
    const Screen before = l.screen;
    if (speaking && result.kind == RunResult::Kind::Idle && dice.below(6) == 0) {
      h.requestSpeech(static_cast<SpeechRequest>(dice.below(5)));
    }
    for (const std::string& said : h.speech()) {
      if (said.empty() || said.find('\n') != std::string::npos || said.front() == ' ' || said.back() == ' ')
        return fail("spoken play said \"" + said + "\": not one line of words");
    }
    if (result.kind == RunResult::Kind::Busy) {
      out.hung = true;
      return fail("busy: the game neither waited nor ended");
    }
    if (result.kind == RunResult::Kind::Exited) {
      out.exited = true;
      l = look(h, ed);
      if (result.status == 0) {
        // Only the closing screen (the keyboard's locks as they were found) and the editor's
        // Quit (Insert alone) end the program normally.
        const std::uint8_t locks = h.display().keyLocks();
        if (locks != locks_at_start && locks != kQuitLocks)
          return fail("exited 0 with the lock keys at " + std::to_string(locks));
        if (act.presses.size() == 1 && before != Screen::Closing && before != Screen::EditorMenu)
          return fail(std::string("exited 0 from ") + screenName(before));
        r.closing = r.closing || locks == locks_at_start;  // passed through within a burst
      } else {
        // The one non-zero end that is no error: the editor emptied the puzzle file, and the
        // game start said so.
        r.emptied = l.screen == Screen::NoPuzzles && test::readFile(puzzleFile).empty();
        if (!r.emptied)
          return fail("exited " + std::to_string(result.status) + " on screen:\n" + l.all);
      }
      break;
    }

    l = look(h, ed);
    switch (l.screen) {
      case Screen::EditorMenu: r.editor = true; break;
      case Screen::Standings:
        r.standings = true;
        r.fiveRounds = r.fiveRounds || l.has("After  5  rounds");
        break;
      case Screen::TopTen:
        if (before != Screen::TopTen) {  // once per game, as it comes
          if (std::string why = checkTopTen(h, test::readFile(dir / kChampFileName)); !why.empty())
            return fail(why);
        }
        r.top_ten = true;
        break;
      case Screen::Closing: r.closing = true; break;
      case Screen::TurnMenu:
      case Screen::LetterPrompt:
      case Screen::Guess:
      case Screen::FreeSpin:
        r.board = true;
        if (std::string why = checkRound(l, h.state(), ed); !why.empty()) return fail(why);
        if (h.state().usedPuzzles != last_used) {
          last_used = h.state().usedPuzzles;
          ++rounds_started;
        }
        break;
      default: break;
    }
    r.second_game = r.second_game || (r.top_ten && l.screen == Screen::TurnMenu);
  }
  const std::string now = test::readFile(puzzleFile);
  r.ran_out = rounds_started > static_cast<int>(now.size() / kPuzzleRecordSize);
  r.editorWrote = now != puzzles_at_start;
  if (now.size() % kPuzzleRecordSize != 0)
    return fail(ed.puzzleFileName + " holds a part record: " + std::to_string(now.size()) +
                " bytes");
  if (!r.editor && r.editorWrote) return fail("the game changed " + ed.puzzleFileName);
  if (std::filesystem::exists(dir / kChampFileName)) {
    if (std::string why = checkChampions(test::readFile(dir / kChampFileName), r.top_ten);
        !why.empty())
      return fail(why);
  } else if (r.top_ten) {
    return fail("no CHAMP.DAT after a game");
  }
  return out;
}

// ---------------------------------------------------------------------------------------

TEST(MonkeyGames, RandomKeysNeverBreakTheGameOrItsFiles) {
  const int runs = envInt("SW_MONKEY_RUNS", kDefaultRuns);
  const std::uint32_t first = static_cast<std::uint32_t>(envInt("SW_MONKEY_SEED", 1));
  installDeathReport();

  std::vector<int> tally;  // runs that reached each place of Outcome::hits
  std::vector<std::string> failures;
  std::string failing_seeds;
  int hung = 0;
  for (int i = 0; i < runs; ++i) {
    const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
    const Outcome o = monkeyRun(seed);
    if (!o.failure.empty()) {
      failures.push_back(o.failure);
      failing_seeds +=
          "\n  seed " + std::to_string(seed) + ": " + o.failure.substr(0, o.failure.find('\n'));
      // A hung game keeps its thread spinning to the end of the process: a few are enough.
      if (o.hung && ++hung == kMaxHungRuns) {
        failing_seeds += "\n  (stopped after " + std::to_string(hung) + " hung games)";
        break;
      }
    }
    const auto hits = o.hits();
    if (tally.empty()) tally.assign(hits.size(), 0);
    for (std::size_t k = 0; k < hits.size(); ++k) tally[k] += hits[k].second ? 1 : 0;
  }

  std::string summary =
      "monkey: " + std::to_string(runs) + " runs from seed " + std::to_string(first) + ":";
  const auto names = Outcome{}.hits();
  for (std::size_t k = 0; k < tally.size(); ++k) {
    summary += std::string(" ") + names[k].first + " " + std::to_string(tally[k]) + ",";
    RecordProperty(names[k].first, tally[k]);
  }
  summary += " failed " + std::to_string(failures.size());
  std::fprintf(stderr, "%s\n", summary.c_str());
  RecordProperty("runs", runs);

  for (std::size_t k = 0; k < failures.size() && k < 5; ++k) ADD_FAILURE() << failures[k];
  EXPECT_TRUE(failures.empty()) << failures.size() << " runs failed:" << failing_seeds;
}

}  // namespace
}  // namespace sw
