// SPDX-License-Identifier: MIT
// The messages of spoken play.
#include "game/spoken_play.h"

#include <cmath>
#include <vector>

#include "console/display.h"
#include "game/wheel.h"

namespace sw {
namespace {

// The signs the hidden board shows as they are, and how they are said.
std::string_view signName(char c) {
  switch (c) {
    case '\'': return "apostrophe";
    case '-': return "dash";
    case '.': return "dot";
    case '&': return "and sign";
    // An empty view means the character has no spoken sign: wordShape then counts it as a letter,
    // and boardReading looks it up among the used letters.
    default: return {};
  }
}

// Splits at spaces only, so "RED-HOT" stays one word. The views point into the caller's text,
// which must outlive the result.
std::vector<std::string_view> words(std::string_view phrase) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < phrase.size()) {
    while (i < phrase.size() && phrase[i] == ' ') ++i;
    std::size_t j = i;
    while (j < phrase.size() && phrase[j] != ' ') ++j;
    // Leading and doubled spaces are skipped above; only trailing ones leave j equal to i, and
    // they must not add an empty word.
    if (j > i) out.push_back(phrase.substr(i, j - i));
    i = j;
  }
  return out;
}

// The singular goes with exactly 1, so zero reads "0 words".
std::string counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// One word's places: runs of letters counted, signs named.
std::string wordShape(std::string_view word) {
  std::string out;
  int letters = 0;
  const auto addPart = [&out](const std::string& part) {
    if (!out.empty()) out += ", ";
    out += part;
  };
  for (const char c : word) {
    const std::string_view sign = signName(c);
    if (sign.empty()) {
      // Whatever has no sign name counts here, a digit as well as a letter.
      ++letters;
      continue;
    }
    // The run of letters has to be written before the sign that ends it, or the places would be
    // told out of order: "AT&T" gives "2 letters, and sign, 1 letter".
    if (letters > 0) addPart(counted(letters, "letter", "letters"));
    letters = 0;
    addPart(std::string(sign));
  }
  // A run that reaches the end of the word has no sign after it to write it out.
  if (letters > 0) addPart(counted(letters, "letter", "letters"));
  return out;
}

bool roundUnderWay(const GameState& s) { return s.playerCount > 0 && !s.phrase.empty(); }

}  // namespace

// Rounds before the sign is chosen: -0.4 becomes zero and reads "$0", while -250 reads "-$250"
// because the minus goes before the dollar sign and the digits come from the absolute value.
std::string dollarsText(float money) {
  const double whole = std::round(static_cast<double>(money));
  return (whole < 0 ? "-$" : "$") + std::to_string(static_cast<long long>(std::fabs(whole)));
}

// Tells only lengths and signs, never a letter, so it can be spoken before anything is called. A
// phrase without words gives "0 words:".
std::string phraseShape(std::string_view phrase) {
  const std::vector<std::string_view> all = words(phrase);
  std::string out = counted(static_cast<int>(all.size()), "word", "words") + ":";
  for (std::size_t i = 0; i < all.size(); ++i) out += (i == 0 ? " " : "; ") + wordShape(all[i]);
  return out;
}

// Players are numbered from 1, here and in the other loops over them.
std::string roundStartMessage(const GameState& s) {
  std::string out = "Round " + std::to_string(s.round) + ". Category: " + s.category + ". " +
                    phraseShape(s.phrase) + ".";
  for (int p = 1; p <= s.playerCount; ++p) {
    out += " " + s.player(p).name + ", total " + dollarsText(s.player(p).total) + ".";
  }
  return out;
}

std::string turnMessage(const GameState& s) {
  const Player& p = s.player(s.currentPlayer);
  std::string out = p.name + ", your turn: " + dollarsText(p.roundMoney) + " this round";
  if (p.freeSpins > 0) out += ", " + counted(p.freeSpins, "free spin", "free spins");
  return out + ".";
}

std::string menuMessage() {
  return "F1: spin the wheel. F2: buy a vowel. F3: solve the puzzle. F4: sound on or off. "
         "F5: quit.";
}

// The named slots are matched first, as dollarsText would read their codes out as amounts of
// money.
std::string wheelMessage(std::int16_t landed_value) {
  std::string where;
  switch (landed_value) {
    case slot::Bankrupt: where = "BANKRUPT"; break;
    case slot::LoseTurn: where = "LOSE TURN"; break;
    case slot::FreeSpin: where = "FREE SPIN"; break;
    default: where = dollarsText(landed_value); break;
  }
  return "The wheel stops on " + where + ".";
}

// The repeat is tested before the count: askLetter passes a count of 0 for a letter called
// earlier, which would otherwise be announced as missing from the phrase.
std::string letterMessage(char letter, int found, bool called_before) {
  const std::string l(1, letter);
  if (called_before) return l + " was called before.";
  if (found == 0) return "There is no " + l + ".";
  if (found == 1) return "There is 1 " + l + ".";
  return "There are " + std::to_string(found) + " " + l + "'s.";
}

// No space is added around you_have_won, so the text must bring its own. roundWon calls this after
// raising the prize to the minimum and before moving to the next player: a winner with $150 hears
// $200.
std::string roundWonMessage(const GameState& s, std::string_view you_have_won) {
  const Player& winner = s.player(s.currentPlayer);
  return "Congratulations!! " + winner.name + std::string(you_have_won) +
         dollarsText(winner.roundMoney) + ". Strike any key to continue...";
}

// Needs s.leader and the lowered s.round, both set by showStandings beforehand. In a tie its
// strict comparison keeps the player with the lower number as leader.
std::string standingsMessage(const GameState& s) {
  std::string out = "After " + std::to_string(s.round) + " rounds the standings are:";
  for (int p = 1; p <= s.playerCount; ++p) {
    out += (p == 1 ? " " : "; ") + s.player(p).name + " " + dollarsText(s.player(p).total);
  }
  return out + ". " + s.player(s.leader).name + " Wins!!! Press any key to continue.";
}

std::string computerMoveMessage(std::string_view name, ComputerMove move) {
  std::string_view what;
  switch (move) {
    case ComputerMove::Spin: what = " spins."; break;
    case ComputerMove::BuyVowel: what = " buys a vowel."; break;
    case ComputerMove::Solve: what = " solves the puzzle."; break;
    case ComputerMove::FreeSpin: what = " uses a free spin."; break;
  }
  return std::string(name) + std::string(what);
}

// The sum starts from a std::string, so the letter is appended as a character and not added as a
// number.
std::string computerLetterMessage(std::string_view name, char letter) {
  return std::string(name) + " calls " + letter + ".";
}

std::string computerGuessMessage(std::string_view name, std::string_view guess) {
  return std::string(name) + " guesses: " + std::string(guess) + ".";
}

// Works out what is visible from the used letters instead of reading the screen. With only T
// called, "A-TEN" is read as "Word 1: blank, dash, T, blank, blank."
std::string boardReading(const GameState& s) {
  if (!roundUnderWay(s)) return "There is no puzzle on the board yet.";
  std::string out = "Category: " + s.category + ".";
  const std::vector<std::string_view> all = words(s.phrase);
  for (std::size_t w = 0; w < all.size(); ++w) {
    out += " Word " + std::to_string(w + 1) + ":";
    bool first = true;
    for (const char c : all[w]) {
      std::string place(signName(c));
      // Letters show once called; anything else that is hidden stays hidden all round.
      if (place.empty()) place = s.usedLetters.find(c) != std::string::npos ? std::string(1, c) : "blank";
      out += (first ? " " : ", ") + place;
      first = false;
    }
    out += ".";
  }
  return out;
}

// Letters come in the order they were called, since askLetter appends each new one at the end.
std::string usedLettersReading(const GameState& s) {
  if (s.usedLetters.empty()) return "No letters used yet.";
  std::string out = "Used letters:";
  for (std::size_t i = 0; i < s.usedLetters.size(); ++i) {
    out += (i == 0 ? " " : ", ") + std::string(1, s.usedLetters[i]);
  }
  return out + ".";
}

std::string moneyReading(const GameState& s) {
  if (s.playerCount <= 0) return "No players yet.";
  std::string out;
  for (int p = 1; p <= s.playerCount; ++p) {
    const Player& player = s.player(p);
    // Each player's entry adds text, so an empty string here means the first player and needs no
    // space before it.
    if (!out.empty()) out += " ";
    out += player.name + ": " + dollarsText(player.roundMoney) + " this round, " +
           dollarsText(player.total) + " in total";
    if (player.freeSpins > 0) out += ", " + counted(player.freeSpins, "free spin", "free spins");
    out += ".";
  }
  return out;
}

// Only speaks and changes nothing in the game; a request other than these three is passed over in
// silence.
void answerReading(Display& d, const GameState& s, SpeechRequest request) {
  switch (request) {
    case SpeechRequest::Board: d.say(SpeechKind::Reading, boardReading(s)); break;
    case SpeechRequest::UsedLetters: d.say(SpeechKind::Reading, usedLettersReading(s)); break;
    case SpeechRequest::Money: d.say(SpeechKind::Reading, moneyReading(s)); break;
    default: break;
  }
}

}  // namespace sw
