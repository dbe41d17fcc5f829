// SPDX-License-Identifier: MIT
// Computer players: their seats and names, what they may know, their strengths, a game only
// computers play through the driver, the top ten, and a person playing against one by ear.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/computer_mind.h"
#include "game/computer_view.h"
#include "game/game_state.h"
#include "programs/harness/harness.h"
#include "support/driver_run.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

using Lines = std::vector<std::string>;

// The whole-game tests write these twelve category and phrase pairs to the edition's puzzle file.
// They contain only capital letters and spaces (the "&" is in a category), so each place in a
// phrase can be opened by calling a letter.
const std::vector<std::pair<std::string, std::string>> kPuzzles = {
    {"PHRASE", "BREAK THE ICE"},         {"THING", "A RED APPLE"},
    {"PLACE", "THE TRAIN STATION"},      {"FOOD & DRINK", "HOT CHOCOLATE"},
    {"ANIMAL", "A SLEEPY KITTEN"},       {"PHRASE", "SPILL THE BEANS"},
    {"EVENT", "A BIRTHDAY PARTY"},       {"NATURE", "A DOUBLE RAINBOW"},
    {"CLOTHING", "A WOOLLY HAT"},        {"THING", "THE GARDEN GATE"},
    {"PERSON", "A BUSY DENTIST"},        {"TITLE", "THE LITTLE MERMAID"},
};

// Matches a part of a line, not the whole, so "Congratulations!! COMPUTER" is also found in a line
// that goes on with a seat number.
bool contains(const Lines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int countOf(const Lines& lines, const std::string& text) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// ---- What a computer knows ----

TableView viewOf(std::string board, std::string used, float money = 0) {
  // The board and the used letters are taken as given and not checked against each other. Money
  // goes to players[0], and everything else keeps its default, so a test that needs notes must set
  // them itself.
  TableView v;
  v.board = std::move(board);
  v.usedLetters = std::move(used);
  v.players[0].roundMoney = money;
  return v;
}

// Covers which places show as they stand and which stay hidden. In "YOU'RE IT" with T called, only
// the apostrophe, the space and the T come through: "___'__ _T". In "CATCH 22 ok" the small k
// stays hidden although K was called, as do both digits.
TEST(ComputerView, ShowsTheBoardAsItStandsAndNothingHidden) {
  struct Case {
    std::string phrase, used, board;
  };
  const Case cases[] = {
      {"A RED APPLE", "", "_ ___ _____"},
      {"A RED APPLE", "PZ", "_ ___ _PP__"},
      {"YOU'RE IT", "T", "___'__ _T"},
      {"ROCK-N-ROLL & A.B.", "RL", "R___-_-R_LL & _._."},
      // a sign the board cannot reveal (a digit, a small letter) stays hidden
      {"CATCH 22 ok", "CTHK", "C_TCH __ __"},
  };
  for (const Case& c : cases) {
    GameState s;
    s.playerCount = 2;
    s.phrase = c.phrase;
    s.usedLetters = c.used;
    EXPECT_EQ(tableView(s, {}).board, c.board) << c.phrase << " / " << c.used;
  }
}

// A mind that could reach the phrase itself would have different letters to work from here, so
// equal choices show that it works from the view alone.
TEST(ComputerView, PhrasesThatDifferOnlyWhereHiddenGiveTheSameView) {
  GameState a, b;
  for (GameState* s : {&a, &b}) {
    s->playerCount = 3;
    s->currentPlayer = 2;
    s->usedLetters = "PT";
    s->player(2).roundMoney = 700;
  }
  // With P and T called, both phrases read "T__ _PP__ T___", so the view has nothing to tell them
  // apart.
  a.phrase = "THE APPLE TREE";
  b.phrase = "TOO UPPER TRAY";
  const TableView va = tableView(a, {}), vb = tableView(b, {});
  EXPECT_EQ(va.board, vb.board);
  for (const ComputerLevel level : {ComputerLevel::Easy, ComputerLevel::Fair, ComputerLevel::Sharp}) {
    // Both minds get the same level and seed and are asked the same questions in the same order.
    // Any random draw then falls alike on both sides, and a difference could come only from the
    // view.
    ComputerMind ma(level, 7), mb(level, 7);
    EXPECT_EQ(ma.atMenu(va).move, mb.atMenu(vb).move);
    EXPECT_EQ(ma.consonant(va), mb.consonant(vb));
    EXPECT_EQ(ma.vowel(va), mb.vowel(vb));
  }
}

// ---- How the strengths differ ----

TEST(ComputerMind, EasyCallsTheCommonConsonantsInOrder) {
  // The rows fix the start of the easy order as T, N, S, R, H, with used letters passed over: "TA"
  // used gives N, and "TNSR" used gives H. The mind is const here, so choosing a letter must stay
  // possible without a change to the mind.
  const ComputerMind easy(ComputerLevel::Easy, 1);
  EXPECT_EQ(easy.consonant(viewOf("___ ____", "")), 'T');
  EXPECT_EQ(easy.consonant(viewOf("T__ ____", "TA")), 'N');
  EXPECT_EQ(easy.consonant(viewOf("___ ____", "TNSR")), 'H');
  EXPECT_EQ(easy.vowel(viewOf("___ ____", "E")), 'A');
}

TEST(ComputerMind, SharpCallsWhatTheBoardsWordsNeed) {
  const ComputerMind sharp(ComputerLevel::Sharp, 1);
  // _UEE_: QUEEN, QUEER, ... all start with Q.
  EXPECT_EQ(sharp.consonant(viewOf("_UEE_", "UE")), 'Q');
  // The easy order would call T; every word of the shape _NOW_EDGE lacks it.
  const char c = sharp.consonant(viewOf("_NOW_EDGE", "NOWEDG"));
  // The board is KNOWLEDGE with only K and L hidden. Either letter fits the word, so the test
  // doesn't fix how a tie between them is settled.
  EXPECT_TRUE(c == 'K' || c == 'L') << c;
  EXPECT_EQ(sharp.vowel(viewOf("XYLOPHON_", "XYLPHNO")), 'E');
}

// Each view carries 1000 in round money and leaves consonants open, so no player is forced to
// guess. Solving here is a choice made from the board, unlike in the tests below where the other
// moves run out.
TEST(ComputerMind, WhenEachSolves) {
  struct Case {
    std::string board, used;
    bool easy, fair, sharp;
  };
  // XYLOPHONE is the only word of its shape; the first board leaves four places hidden.
  const Case cases[] = {
      {"X_L_PH_N_", "XLPHN", false, false, true},
      {"XYLOPHON_", "XYLPHNO", true, false, true},  // fair knows no word of nine letters
      {"___ ___", "", false, false, false},
  };
  for (const Case& c : cases) {
    // The flags must stand in the same order as the levels in the loop below, since i pairs them
    // by position alone.
    const bool expected[] = {c.easy, c.fair, c.sharp};
    int i = 0;
    for (const ComputerLevel level : {ComputerLevel::Easy, ComputerLevel::Fair, ComputerLevel::Sharp}) {
      ComputerMind mind(level, 3);
      const MenuChoice choice = mind.atMenu(viewOf(c.board, c.used, 1000));
      EXPECT_EQ(choice.move == MenuMove::Solve, expected[i]) << c.board << " " << computerLevelName(level);
      if (choice.move == MenuMove::Solve) {
        EXPECT_EQ(choice.guess, "XYLOPHONE");
      }
      ++i;
    }
  }
}

// viewOf leaves the money at 0 and the notes rule out consonants, which closes both other moves.
// Each guess is compared with the earlier ones before it is noted as wrong, so a repeat fails on
// the turn it is made.
TEST(ComputerMind, StuckItGuessesAndNeverRepeatsAWrongGuess) {
  // No consonant left, no money for a vowel: a guess is all there is, each a new one.
  TableView v = viewOf("C_T", "CT");
  v.notes.noMoreConsonants = true;
  ComputerMind mind(ComputerLevel::Easy, 5);
  std::vector<std::string> guesses;
  for (int i = 0; i < 4; ++i) {
    const MenuChoice choice = mind.atMenu(v);
    ASSERT_EQ(choice.move, MenuMove::Solve);
    ASSERT_EQ(choice.guess.size(), 3u);
    EXPECT_EQ(std::count(guesses.begin(), guesses.end(), choice.guess), 0) << choice.guess;
    guesses.push_back(choice.guess);
    v.notes.wrongGuesses.push_back(choice.guess);
  }
}

// The whole alphabet counts as used, so a place that is still hidden can't be a letter. Two places
// of ten digits make 100 pairs, 00 to 99, which is why 100 guesses without a repeat are enough to
// come to 22.
TEST(ComputerMind, AWordNoLetterRevealsIsGuessedWithDigits) {
  TableView v = viewOf("CATCH __", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  v.notes.noMoreConsonants = true;
  v.notes.allVowelsBought = true;
  ComputerMind mind(ComputerLevel::Sharp, 2);
  bool solved = false;
  for (int i = 0; i < 100 && !solved; ++i) {
    const MenuChoice choice = mind.atMenu(v);
    ASSERT_EQ(choice.move, MenuMove::Solve);
    solved = choice.guess == "CATCH 22";
    v.notes.wrongGuesses.push_back(choice.guess);
  }
  EXPECT_TRUE(solved);
}

// One mind is asked twice about the same board, with only the money changed: 300 buys a vowel and
// 200 leads to a guess. The price must therefore lie above 200 and at or below 300.
TEST(ComputerMind, BuysAVowelOnlyWithTheMoney) {
  TableView v = viewOf("_ ___ _PP__", "PRDLT");
  v.notes.noMoreConsonants = true;
  for (const ComputerLevel level : {ComputerLevel::Easy, ComputerLevel::Fair, ComputerLevel::Sharp}) {
    ComputerMind mind(level, 9);
    v.players[0].roundMoney = 300;
    EXPECT_EQ(mind.atMenu(v).move, MenuMove::BuyVowel) << computerLevelName(level);
    v.players[0].roundMoney = 200;
    EXPECT_EQ(mind.atMenu(v).move, MenuMove::Solve) << computerLevelName(level);
  }
}

// ---- In the game ----

class ComputerGame : public ::testing::Test {
 protected:
  // The puzzle file is written under the edition's own file name before the Harness is made on the
  // same directory. Speech and the computer seats are set before the first run, because the tests
  // judge the game by its spoken lines from the start. The default time is fixed so that runs can
  // be repeated.
  std::unique_ptr<Harness> harness(EditionId id, int computers, std::vector<ComputerLevel> levels,
                                   double time = 43200) {
    test::writePuzzles(dir / edition(id).puzzleFileName, kPuzzles);
    auto h = std::make_unique<Harness>(id, dir.path(), time);
    h->setSpeak(true);
    h->setComputerSeats({computers, std::move(levels)});
    return h;
  }
  test::TempDir dir;
};

// People take the first seats and computers the last. A lone computer is plain COMPUTER, while two
// are numbered. In the row {2, 3} more computers are asked for than there are seats, and both
// seats simply become computers.
TEST_F(ComputerGame, NamesAreAskedOnlyForTheSeatsOfPeople) {
  struct Case {
    int players, computers;
    std::vector<std::string> names;  // every player's, people's first
    int asked;
  };
  const Case cases[] = {
      {3, 1, {"ANN", "BOB", "COMPUTER"}, 2},
      {3, 2, {"ANN", "COMPUTER 1", "COMPUTER 2"}, 1},
      {2, 3, {"COMPUTER 1", "COMPUTER 2"}, 0},
      {1, 1, {"COMPUTER"}, 0},
      {2, 0, {"ANN", "BOB"}, 2},
  };
  for (const Case& c : cases) {
    // Each case gets a directory and harness of its own, so no file or state left by one game
    // reaches the next.
    test::TempDir here;
    test::writePuzzles(here / "SPINWORD.DAT", kPuzzles);
    Harness h(EditionId::Spinword, here.path());
    h.setComputerSeats({c.computers, {ComputerLevel::Easy}});
    h.text("NN" + std::to_string(c.players));
    ASSERT_EQ(h.run().kind, RunResult::Kind::Idle);
    for (int p = 0; p < c.asked; ++p) {
      const std::string prompt = "Player " + std::to_string(p + 1) + " what is your name ?";
      EXPECT_TRUE(contains(h.lines(), prompt)) << prompt;
      h.text(c.names[static_cast<std::size_t>(p)]);
      h.key("Enter");
      ASSERT_EQ(h.run().kind, RunResult::Kind::Idle);
    }
    // No name was asked for a computer's seat: the text screen holds the people's prompts only.
    const Page& text = h.display().page(-1);
    // The cells are joined without row breaks, and empty ones become spaces, so one search covers
    // the page. With three players and one computer, two names are asked, and "Player 3" must not
    // appear.
    std::string shown;
    for (const Cell& cell : text.cells) shown += cell.ch == 0 ? ' ' : static_cast<char>(cell.ch);
    EXPECT_EQ(shown.find("Player " + std::to_string(c.asked + 1)), std::string::npos) << c.players << "/" << c.computers;
    EXPECT_EQ(h.display().mode(), Mode::Graphics);
    // A game only computers play runs to its end at once.
    EXPECT_EQ(contains(h.lines(), "Play again (y/n) ?"), c.asked == 0);
    // Seats in the game state count from 1 and the expected names from 0, hence p - 1.
    for (int p = 1; p <= c.players; ++p) {
      EXPECT_EQ(h.state().player(p).name, c.names[static_cast<std::size_t>(p - 1)]) << c.players << "/" << c.computers;
    }
  }
}

// A person's first turn, handed on by a wrong guess; the computer then plays until the
// person's next wait. Returns what it said up to and with the first letter's result.
Lines computerTurnAfterWrongGuess(Harness& h, const std::string& used) {
  // Two N answers, the player count and the name are typed ahead in one go; Enter ends the name.
  h.text("NN2ANN");
  h.key("Enter");
  EXPECT_EQ(h.run().kind, RunResult::Kind::Idle);
  // speech() hands over what was said since the last call, so this call throws away the opening
  // and the later one holds only what follows.
  h.speech();
  // The letters must be set while the game waits at the person's menu, before the computer looks
  // at the board.
  h.game().state().usedLetters = used;  // as if these had been called
  h.key("F3");
  h.run();
  h.text("NO");
  h.key("Enter");
  EXPECT_EQ(h.run().kind, RunResult::Kind::Idle);
  Lines said = h.speech();
  // Lines are kept from the first that starts with COMPUTER up to the one with the called letter.
  // What follows depends on the phrase: an R would be found once in THE APPLE TREE but twice in
  // TOO UPPER TRAY. If no letter is called, everything up to the next wait is kept.
  Lines upToResult;
  bool theirs = false;
  for (const std::string& line : said) {
    if (line.rfind("COMPUTER", 0) == 0) theirs = true;
    if (!theirs) continue;
    upToResult.push_back(line);
    if (line.find(" calls ") != std::string::npos) break;  // what the letter finds may differ
  }
  return upToResult;
}

TEST_F(ComputerGame, ChoosesTheSameWhateverTheHiddenLettersAre) {
  // The two phrases agree wherever the board shows a letter (P and T) and differ in every
  // hidden place.
  for (const double time : {43200.0, 50000.5, 61234.25}) {
    // Both phrases are played from the same start time, so that chance is the same for both and
    // only the hidden letters differ. The three times repeat this with different starts.
    Lines first, second;
    for (const std::string phrase : {"THE APPLE TREE", "TOO UPPER TRAY"}) {
      test::TempDir here;
      test::writePuzzles(here / "SPINWORD.DAT", {{"THING", phrase}});
      Harness h(EditionId::Spinword, here.path(), time);
      h.setSpeak(true);
      h.setComputerSeats({1, {ComputerLevel::Sharp}});
      (phrase[1] == 'H' ? first : second) = computerTurnAfterWrongGuess(h, "PT");
    }
    // Two empty lists would be equal too, so the comparison counts only once the computer has said
    // something.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second) << time;
  }
}

TEST_F(ComputerGame, AComputersWinLeavesTheTopTenAlone) {
  // The table starts as 286 spaces, so any name or sum entered in it would show in the
  // byte-for-byte comparison at the end.
  const std::string before = std::string(26 * 11, ' ');
  test::writeBytes(dir / "CHAMP.DAT", before);
  auto h = harness(EditionId::Spinword, 3, {ComputerLevel::Sharp});
  h->text("NN2");
  ASSERT_EQ(h->run().kind, RunResult::Kind::Idle);
  const Lines said = h->speech();
  EXPECT_TRUE(contains(said, "After 5 rounds the standings are:"));
  const GameState& s = h->state();
  EXPECT_TRUE(contains(said, s.player(s.leader).name + " Wins!!!"));
  EXPECT_TRUE(contains(h->lines(), "Play again (y/n) ?"));
  EXPECT_EQ(test::readFile(dir / "CHAMP.DAT"), before);
}

TEST_F(ComputerGame, TheWaitAfterAComputersWinIsAPersons) {
  auto h = harness(EditionId::Spinword, 1, {ComputerLevel::Sharp});
  h->text("NN2ANN");
  h->key("Enter");
  // The person hands every turn on with a wrong guess until the computer wins the round.
  bool won = false;
  // The cap of 400 turns makes a game that never gets to a computer's win fail instead of hanging.
  // Speech is read before a key is pressed, so the win is noticed before F3 could go to the wrong
  // prompt.
  for (int step = 0; step < 400 && !won; ++step) {
    ASSERT_EQ(h->run().kind, RunResult::Kind::Idle);
    won = contains(h->speech(), "Congratulations!! COMPUTER");
    if (won) break;
    ASSERT_TRUE(h->display().armed(KeyEvent::F1)) << "the person's turn menu";
    h->key("F3");
    h->run();
    h->text("NO");
    h->key("Enter");
  }
  ASSERT_TRUE(won);
  // The person ends "Strike any key to continue...", however long it stands.
  ASSERT_EQ(h->advance(30).kind, RunResult::Kind::Idle);
  // Thirty more seconds must bring no speech and leave the prompt standing. Only the space typed
  // next may start round 2.
  EXPECT_TRUE(h->speech().empty());
  EXPECT_TRUE(contains(h->lines(), "Strike any key to continue..."));
  h->text(" ");
  ASSERT_EQ(h->run().kind, RunResult::Kind::Idle);
  EXPECT_TRUE(contains(h->speech(), "Round 2."));
}

// ---- Playing by ear ----

// What a person who cannot see the screen knows, from spoken play alone.
struct Ear {
  // The notes build up from announcements over a round and are cleared when a new one starts. The
  // other fields are replaced by fresh readings before each decision.
  TableNotes notes;
  std::string board;
  std::string used;
  float money = 0;
};

// Gives an empty string both when the start is missing and when nothing follows it; the callers
// treat the two alike.
std::string after(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  return at == std::string::npos ? std::string() : text.substr(at + start.size());
}

// "Category: THING. Word 1: blank, R, E. Word 2: ..." as the board shows it.
std::string boardFromReading(const std::string& reading) {
  std::string board;
  std::size_t at = 0;
  while ((at = reading.find("Word ", at)) != std::string::npos) {
    const std::size_t colon = reading.find(": ", at);
    // Signs are spoken as words ("dot", "dash"), so the first full stop after the colon can only
    // be the end of the word's places.
    const std::size_t end = reading.find('.', colon);
    const std::string places = reading.substr(colon + 2, end - colon - 2);
    if (!board.empty()) board += ' ';
    std::size_t p = 0;
    // For "blank, R, E" (11 characters) p goes 0, 7, 10. No comma follows E, so the end of the
    // text stands in for one, and p becomes 13 and ends the loop. The result is a hidden place
    // followed by RE.
    while (p <= places.size()) {
      std::size_t comma = places.find(", ", p);
      if (comma == std::string::npos) comma = places.size();
      const std::string place = places.substr(p, comma - p);
      if (place == "blank") board += kHiddenPlace;
      else if (place == "apostrophe") board += '\'';
      else if (place == "dash") board += '-';
      else if (place == "dot") board += '.';
      else if (place == "and sign") board += '&';
      else board += place;
      p = comma + 2;
    }
    at = end;
  }
  return board;
}

// A sharp mind plays ANN's part but is given only what the spoken lines tell. Each step runs the
// game to its next wait, takes notes from the speech, works out which prompt is waiting and
// answers it. The game state is not looked at, so a fact missing from the speech would leave the
// player unable to go on.
TEST_F(ComputerGame, APersonPlaysByEarAgainstTheEasyComputer) {
  auto h = harness(EditionId::Spinword, 1, {ComputerLevel::Easy});
  h->text("NN2ANN");
  h->key("Enter");
  ComputerMind mind(ComputerLevel::Sharp, 11);  // the person's own judgement
  Ear ear;
  int solved = 0;
  bool buying = false;  // the letter asked for is a vowel: F2 was pressed
  // Each reading is fetched before the next is requested, since back() takes the newest line. "No
  // letters used yet." lacks the "Used letters:" start, so its own capital N isn't taken for a
  // called letter. In "ANN: $0 this round, ..." stof stops at the space after the number.
  const auto readAll = [&] {
    h->requestSpeech(SpeechRequest::Board);
    ear.board = boardFromReading(h->speech().back());
    h->requestSpeech(SpeechRequest::UsedLetters);
    const std::string used = h->speech().back();
    ear.used.clear();
    for (const char c : after(used, "Used letters:")) {
      if (c >= 'A' && c <= 'Z') ear.used += c;
    }
    h->requestSpeech(SpeechRequest::Money);
    const std::string money = after(h->speech().back(), "ANN: $");
    ear.money = money.empty() ? 0 : std::stof(money);
  };
  const auto view = [&] {
    TableView v;
    v.board = ear.board;
    v.usedLetters = ear.used;
    v.players[0].roundMoney = ear.money;
    v.notes = ear.notes;
    return v;
  };

  for (int step = 0; step < 2000; ++step) {
    const RunResult r = h->run();
    ASSERT_EQ(r.kind, RunResult::Kind::Idle) << r.text();
    const Lines said = h->speech();
    for (const std::string& line : said) {
      // Lines are handled in the order spoken, so a note that comes after "Round " belongs to the
      // new round and survives the clearing.
      if (line.rfind("Round ", 0) == 0) ear.notes = {};
      if (line == "There are NO MORE CONSONANTS!") ear.notes.noMoreConsonants = true;
      if (line == "All the vowels have been bought") ear.notes.allVowelsBought = true;
      if (line.rfind("Congratulations!! ANN", 0) == 0) ++solved;
    }
    // What was asked last is what waits now.
    std::string asked;
    // A later line overrides an earlier one, which leaves the last prompt spoken in asked.
    for (const std::string& line : said) {
      for (const char* prompt : {"ANN, your turn", "What letter please ?", "Use FREE SPIN", "What is your guess ?",
                                 "Strike any key", "Press any key", "Play again"}) {
        if (line.find(prompt) != std::string::npos) asked = prompt;
      }
    }
    // When no prompt was spoken in this step, the last thing said is asked for again and matched
    // against shorter pieces. This is why the menu and letter branches below search within asked
    // instead of comparing it whole.
    if (asked.empty()) {
      h->requestSpeech(SpeechRequest::Repeat);  // what was said last, again
      const Lines again = h->speech();
      ASSERT_FALSE(again.empty());
      for (const char* prompt : {"your turn", "What letter", "What is your guess"}) {
        if (again.back().find(prompt) != std::string::npos) asked = prompt;
      }
      ASSERT_FALSE(asked.empty()) << again.back();
    }
    if (asked == "Play again") break;
    if (asked == "Strike any key" || asked == "Press any key") {
      h->text(" ");
    } else if (asked == "Use FREE SPIN") {
      h->text("Y");
    } else if (asked.find("your turn") != std::string::npos) {
      readAll();
      const MenuChoice choice = mind.atMenu(view());
      if (choice.move == MenuMove::Solve) {
        // The guess is noted as wrong before its result is known. If it was right, the round ends
        // and the next "Round " line clears it; if not, it is already there to prevent a repeat.
        ear.notes.wrongGuesses.push_back(choice.guess);
        h->key("F3");
        h->run();
        h->text(choice.guess);
        h->key("Enter");
      } else {
        // The choice is kept for the next step, where the letter prompt has the same words for a
        // vowel as for a consonant.
        buying = choice.move == MenuMove::BuyVowel;
        h->key(buying ? "F2" : "F1");
      }
    } else if (asked.find("What letter") != std::string::npos) {
      readAll();
      // Everything is read again because the board and money known at the menu may be out of date
      // by the time a letter is asked for.
      h->text(std::string(1, buying ? mind.vowel(view()) : mind.consonant(view())));
    } else {
      // The guess prompt is answered within the F3 branch, so finding it still waiting here means
      // that play has lost its place.
      FAIL() << asked;
    }
  }
  EXPECT_GE(solved, 1);
}

// ---- Through the driver ----

using test::DriverRun;
using test::runDriver;

TEST(ComputerDriver, AGameToWatchPlaysFiveRoundsToThePlayAgainQuestion) {
  for (const std::string edition : {"spinword", "turnword"}) {
    test::TempDir work;
    test::writePuzzles(work / (edition == "spinword" ? "SPINWORD.DAT" : "TURNWORD.DAT"), kPuzzles);
    // Answers are numbered by command from 0: 6 is the run that plays the whole game, 7 the
    // screen, 8 the state, 9 the speech, and 13 the last run, which must exit.
    const DriverRun run = runDriver(work, edition,
                                    {"run", "text N", "run", "text N", "run", "text 3", "run", "screen", "state",
                                     "speech", "text N", "run", "text  ", "run"},
                                    "--speak --computer-players 3 --computer-level easy,fair,sharp");
    // Stops here if fewer than the fourteen commands were answered, before the answers are picked
    // out by number.
    ASSERT_GE(run.ends.size(), 14u) << edition;
    EXPECT_EQ(run.answers[6], Lines{"idle"}) << edition;
    EXPECT_TRUE(contains(run.answers[7], "Play again (y/n) ?")) << edition;
    const std::string state = run.answers[8].at(0);
    for (const char* part : {"\"round\":5", "\"name\":\"COMPUTER 1\"", "\"computer\":\"easy\"",
                             "\"computer\":\"fair\"", "\"computer\":\"sharp\""}) {
      EXPECT_NE(state.find(part), std::string::npos) << edition << ": " << part << " in " << state;
    }
    const Lines& said = run.answers[9];
    for (int round = 1; round <= 5; ++round) EXPECT_TRUE(contains(said, "Round " + std::to_string(round) + ". "));
    // Exactly five, one win for each round; the spins and calls vary with play, so they have only
    // lower bounds.
    EXPECT_EQ(countOf(said, "Congratulations!! COMPUTER"), 5) << edition;
    EXPECT_TRUE(contains(said, "After 5 rounds the standings are:"));
    EXPECT_GT(countOf(said, " spins."), 5);
    EXPECT_GT(countOf(said, " calls "), 5);
    EXPECT_GE(countOf(said, " guesses: "), 1);
    EXPECT_EQ(run.answers[13], Lines{"exited 0"}) << edition;
    EXPECT_EQ(run.exitStatus, 0);
  }
}

// No run stands between a read and its speech, so a reading must be answered while the game waits.
// The speech before the first read takes the opening lines out of the way.
TEST(ComputerDriver, ReadQueuesAReadingKeyAnsweredInTheNextSpeech) {
  test::TempDir work;
  test::writePuzzles(work / "SPINWORD.DAT", {{"THING", "A RED APPLE"}});
  const DriverRun run = runDriver(work, "spinword",
                                  {"text NN1ANN", "key Enter", "run", "speech", "read board", "speech", "read used",
                                   "speech", "read money", "speech", "read repeat", "speech", "read wheel", "read"},
                                  "--speak");
  ASSERT_GE(run.ends.size(), 14u);
  EXPECT_EQ(run.answers[5], Lines{"Category: THING. Word 1: blank. Word 2: blank, blank, blank. Word 3: blank, "
                                  "blank, blank, blank, blank."});
  EXPECT_EQ(run.answers[7], Lines{"No letters used yet."});
  EXPECT_EQ(run.answers[9], Lines{"ANN: $0 this round, $0 in total."});
  // Repeat gives the last thing said, which here is the money reading itself.
  EXPECT_EQ(run.answers[11], run.answers[9]);
  // An unknown reading and a missing one are told apart: the first is compared only by its start,
  // the second as a whole line.
  EXPECT_EQ(run.ends[12].rfind("err read: not a reading", 0), 0u) << run.ends[12];
  EXPECT_EQ(run.ends[13], "err usage: read repeat|board|used|money");
}

}  // namespace
}  // namespace sw
