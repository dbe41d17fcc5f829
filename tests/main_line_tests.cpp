// SPDX-License-Identifier: MIT
// The main line of a run: the opening questions and the keys they take, the instructions, the
// editor's way back, the names, the set-up and its start flash, a new game, the closing
// screen and the lock-key byte, and a game start without puzzles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_session.h"
#include "support/test_backend.h"

namespace sw::test {
namespace {

const Puzzles kPuzzles = {{"FOOD", "HOT DOG"}, {"PLACE", "NEW YORK"}, {"THING", "RED HAT"}};

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class MainLineTest : public testing::TestWithParam<EditionId> {
 protected:
  void run(GameSession& g) { GameSession::expectIdle(g.h().run()); }
  void keys(GameSession& g, std::string_view names) {
    ASSERT_TRUE(g.h().key(names)) << names;
    run(g);
  }
  // Stepped through from the first question to the closing screen with F5 at once.
  void playToClosingScreen(GameSession& g) {
    g.start({"ANN"});
    g.keys("F5");
    g.keys("Space");
    g.type("N");
  }
};

TEST_P(MainLineTest, TitleAndInstructionsQuestionOnTheTextScreen) {
  GameSession g(GetParam(), kPuzzles);
  run(g);
  const Display& d = g.h().display();
  EXPECT_EQ(d.mode(), Mode::Text);
  EXPECT_EQ(trimmed(g.row(2)), g.e().title);
  EXPECT_EQ(g.row(3).substr(0, 34), "for IBM PC/XT/AT and Compatibles  ");
  EXPECT_EQ(trimmed(g.row(4)), "");
  EXPECT_EQ(trimmed(g.row(8)), "Do you want instructions (Y/N) ?");
  EXPECT_EQ(d.cursorRow(), 8);
  EXPECT_EQ(d.cursorCol(), 33);
  EXPECT_TRUE(d.cursorVisible());
  const Cell& title = d.shown().cell(2, 1);
  EXPECT_EQ(title.fg, 7);
  EXPECT_EQ(title.bg, 1);
}

// Only capital Y and N count at the two yes/no questions.
TEST_P(MainLineTest, YesNoQuestionsIgnoreEveryOtherKey) {
  GameSession g(GetParam(), kPuzzles);
  const std::string ignored = "#121 #110 F1 F5 #48 #52 Enter Esc Space";
  keys(g, ignored);
  EXPECT_EQ(trimmed(g.row(8)), "Do you want instructions (Y/N) ?");
  g.type("N");
  EXPECT_EQ(trimmed(g.row(8)), "Do you want to edit the puzzles ?");
  EXPECT_EQ(trimmed(g.row(2)), g.e().title);
  keys(g, ignored);
  EXPECT_EQ(trimmed(g.row(8)), "Do you want to edit the puzzles ?");
  g.type("N");
  EXPECT_EQ(trimmed(g.row(8)), "How many players are there (1-3) ?");
}

TEST_P(MainLineTest, ThreeInstructionPagesThenTheEditQuestion) {
  GameSession g(GetParam(), kPuzzles);
  g.type("Y");
  // The echo stands for the moment before page 1 clears the screen; page 1 is what shows.
  EXPECT_EQ(trimmed(g.row(1)), trimmed(g.e().instructionsHeading));
  EXPECT_EQ(g.row(1).substr(0, 15), std::string(15, ' '));
  EXPECT_EQ(trimmed(g.row(2)), "");
  EXPECT_EQ(trimmed(g.row(3)), "     For those not familiar with the game, this is");
  EXPECT_EQ(trimmed(g.row(17)), "contestant.");
  EXPECT_EQ(trimmed(g.row(19)), "Press any key to continue...");
  EXPECT_EQ(g.h().display().cursorRow(), 19);  // no line end after the last line
  EXPECT_EQ(g.h().display().cursorCol(), 29);

  keys(g, "F1");  // an extended key turns the page too
  EXPECT_EQ(trimmed(g.row(4)), "");
  EXPECT_EQ(trimmed(g.row(5)), "     When you buy a vowel, you pay only $250 no matter how many");
  EXPECT_EQ(trimmed(g.row(16)), " lose all his money.");
  EXPECT_EQ(trimmed(g.row(20)), "Press any key to continue...");

  keys(g, "#121");
  EXPECT_EQ(trimmed(g.row(5)), "     If at any time during your turn, you think that you can");
  EXPECT_EQ(trimmed(g.row(16)), g.e().turnLimitLine);
  EXPECT_EQ(trimmed(g.row(18)), "Have Fun!!");
  EXPECT_EQ(trimmed(g.row(20)), "Press any key to start the game...");

  keys(g, "Space");
  EXPECT_EQ(trimmed(g.row(2)), g.e().title);
  EXPECT_EQ(trimmed(g.row(8)), "Do you want to edit the puzzles ?");
  EXPECT_EQ(trimmed(g.row(20)), "");
}

TEST_P(MainLineTest, PlayerCountAskedAgainForAnyKeyButOneToThree) {
  GameSession g(GetParam(), kPuzzles);
  g.type("NN");
  for (const char* wrong : {"#48", "#52", "#57", "#65", "F1", "Enter", "Up"}) {
    SCOPED_TRACE(wrong);
    keys(g, wrong);
    EXPECT_EQ(trimmed(g.row(2)), g.e().title);
    EXPECT_EQ(trimmed(g.row(8)), "How many players are there (1-3) ?");
    EXPECT_EQ(trimmed(g.row(9)), "");
    EXPECT_EQ(g.state().playerCount, 0);
  }
  keys(g, "#50");
  EXPECT_EQ(g.row(8).substr(0, 37), "How many players are there (1-3) ? 2 ");
  EXPECT_EQ(g.state().playerCount, 2);
}

TEST_P(MainLineTest, ThreePlayersNamedOneAfterAnother) {
  GameSession g(GetParam(), kPuzzles);
  g.type("NN3");
  EXPECT_EQ(g.row(11).substr(0, 30), "Player 1 what is your name ?  ");
  g.type("ANN");
  keys(g, "Enter");
  g.type("BOB");
  keys(g, "Enter");
  EXPECT_EQ(trimmed(g.row(10)), "");
  EXPECT_EQ(trimmed(g.row(11)), "Player 1 what is your name ? ANN");
  EXPECT_EQ(trimmed(g.row(12)), "");
  EXPECT_EQ(trimmed(g.row(13)), "Player 2 what is your name ? BOB");
  EXPECT_EQ(trimmed(g.row(14)), "");
  EXPECT_EQ(g.row(15).substr(0, 30), "Player 3 what is your name ?  ");

  keys(g, "Enter");  // an empty name is taken
  ASSERT_TRUE(g.atMenu()) << g.screenDump();
  const GameState& s = g.state();
  EXPECT_EQ(s.playerCount, 3);
  EXPECT_EQ(s.player(1).name, "ANN");
  EXPECT_EQ(s.player(2).name, "BOB");
  EXPECT_EQ(s.player(3).name, "");
  EXPECT_EQ(s.currentPlayer, 1);
  EXPECT_EQ(s.round, 1);
  ASSERT_EQ(s.usedPuzzles.size(), 1u);
}

// The editor's Play comes back to the player count (the instructions are not offered again);
// its Quit ends the run at once with the byte the editor leaves.
TEST_P(MainLineTest, EditorPlayAndQuit) {
  {
    GameSession g(GetParam(), kPuzzles);
    g.type("NY");
    EXPECT_NE(g.screenDump().find("1.  Add Puzzle"), std::string::npos) << g.screenDump();
    g.type("3");
    EXPECT_EQ(trimmed(g.row(8)), "How many players are there (1-3) ?");
    EXPECT_EQ(trimmed(g.row(2)), g.e().title);
  }
  {
    GameSession g(GetParam(), kPuzzles);
    g.h().text("NY4");
    const RunResult r = g.h().run();
    EXPECT_EQ(r.kind, RunResult::Kind::Exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(g.h().display().keyLocks(), lockbit::Insert);
  }
}

TEST_P(MainLineTest, ClosingScreenThenTheLockByteOfBeforeTheRun) {
  GameSession g(GetParam(), kPuzzles);
  const std::uint8_t before = lockbit::NumLock | lockbit::ScrollLock;
  g.h().locks(before);
  playToClosingScreen(g);
  const Display& d = g.h().display();
  EXPECT_EQ(d.mode(), Mode::Text);
  EXPECT_EQ(d.keyLocks(), lockbit::CapsLock);  // held on until the very end
  const Place thanks = g.e().closingThanksAt;
  const Place press = g.e().closingPressAt;
  EXPECT_EQ(g.textAt(thanks.row, thanks.col, g.e().closingThanks.size()), g.e().closingThanks);
  EXPECT_EQ(g.textAt(press.row, press.col, 28), "Press Any Key to Continue...");
  if (g.e().closingPressLineEnd) {
    EXPECT_EQ(d.cursorRow(), press.row + 1);
  } else {
    EXPECT_EQ(d.cursorRow(), press.row);
    EXPECT_EQ(d.cursorCol(), press.col + 28);
  }
  EXPECT_EQ(d.shown().cell(thanks.row, thanks.col).bg, 1);

  g.h().key("F1");
  const RunResult end = g.h().run();
  EXPECT_EQ(end.kind, RunResult::Kind::Exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(d.keyLocks(), before);
}

// Without a puzzle to play the run ends with a message on the text screen, status 1, the
// directory as it was and the lock byte not written back.
TEST_P(MainLineTest, NoPuzzleFileOrAnEmptyOne) {
  const Edition& e = edition(GetParam());
  struct Case {
    const char* name;
    bool fileExists;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"missing", false, {e.puzzleNotFound}},
      {"empty", true,
       {e.puzzleFileName + " holds no puzzles.",
        "Add puzzles with the puzzle editor: answer Y when asked to edit."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.fileExists) writePuzzles(dir / e.puzzleFileName, {});
    Harness h(GetParam(), dir.path());
    h.locks(lockbit::NumLock);
    h.text("NN1A");
    h.key("Enter");
    const RunResult r = h.run();
    EXPECT_EQ(r.kind, RunResult::Kind::Exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(h.display().mode(), Mode::Text);
    EXPECT_EQ(trimmed(h.row(1)), "");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(trimmed(h.row(2 + static_cast<int>(i))), c.lines[i]);
    }
    EXPECT_EQ(h.display().keyLocks(), lockbit::CapsLock);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      files.push_back(entry.path().filename().string());
    }
    const std::vector<std::string> expected =
        c.fileExists ? std::vector<std::string>{e.puzzleFileName} : std::vector<std::string>{};
    EXPECT_EQ(files, expected);
    if (c.fileExists) {
      EXPECT_EQ(std::filesystem::file_size(dir / e.puzzleFileName), 0u);
    }
  }
}

// A back end that keeps the screen as it was at the first wait of the set-up: the 3-second
// pause in SPINWORD, the first step of the start flash in TURNWORD.
class SetupBackend : public TestBackend {
 public:
  void attach(Display& display) override {
    display_ = &display;
    TestBackend::attach(display);
  }
  void wait(double seconds, bool until_key) override {
    if (!snapshot_taken) {
      snapshot_taken = true;
      snapshot = display_->page(0);
    }
    TestBackend::wait(seconds, until_key);
  }
  bool snapshot_taken = false;
  Page snapshot;

 private:
  Display* display_ = nullptr;
};

struct Waiting {};

// Runs a game from the first question with `keys` typed ahead, until it waits for a key.
void runUntilWaiting(SetupBackend& backend, const Edition& e, const std::filesystem::path& dir,
                     const std::string& keys) {
  Display d(e.screen, backend);
  Game game(d, e, dir);
  for (const char c : keys) d.pressKey(std::string(1, c));
  backend.onIdle = [] { throw Waiting{}; };
  EXPECT_THROW(game.runSession(), Waiting);
}

std::string cellsText(const Page& page, int row, int col, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    const Cell& cell = page.cell(row, col + static_cast<int>(i));
    out += cell.ch == 0 ? ' ' : static_cast<char>(cell.ch);
  }
  return out;
}

TEST_P(MainLineTest, SetupScreenAndItsPause) {
  const Edition& e = edition(GetParam());
  TempDir dir;
  writePuzzles(dir / e.puzzleFileName, kPuzzles);
  const std::string names = "NN1ANN\r";
  const double flashS = 30 * 0.05;

  SetupBackend backend;
  runUntilWaiting(backend, e, dir.path(), names);
  ASSERT_TRUE(backend.snapshot_taken);
  EXPECT_EQ(cellsText(backend.snapshot, 6, 33, 13), "Setting up...");
  EXPECT_EQ(backend.snapshot.cell(6, 33).fg, 6);
  EXPECT_EQ(cellsText(backend.snapshot, e.setupTitle.row, e.setupTitle.col, e.title.size()),
            e.title);
  EXPECT_NEAR(backend.waitedSeconds, e.setupPauseSeconds + flashS, 1e-9);

  // A key typed ahead ends the pause at once (and stays queued for the turn menu).
  SetupBackend keyed;
  runUntilWaiting(keyed, e, dir.path(), names + "X");
  EXPECT_NEAR(keyed.waitedSeconds, flashS, 1e-9);
}

// Keeps the palette in force at every set-up pause and plays on by a script of keys, one
// pressed at each wait for a key.
class SetupPaletteBackend : public TestBackend {
 public:
  void attach(Display& display) override {
    display_ = &display;
    TestBackend::attach(display);
  }
  void wait(double seconds, bool until_key) override {
    if (seconds == 3) palettesAtSetup.push_back(display_->palette());
    TestBackend::wait(seconds, until_key);
  }
  std::vector<Palette> palettesAtSetup;

 private:
  Display* display_ = nullptr;
};

// Each game's "Setting up..." stands in colour 6 of the default palette: a new game in
// SPINWORD sets the graphics mode up afresh, so the board's palette set 1 of the last game is
// not left in force behind the set-up screen.
TEST(MainLineSetup, EverySetupScreenShowsInTheDefaultPalette) {
  const Edition& e = spinwordEdition();
  TempDir dir;
  writePuzzles(dir / e.puzzleFileName, kPuzzles);
  SetupPaletteBackend backend;
  Display d(e.screen, backend);
  Game game(d, e, dir.path());
  for (const char c : std::string("NN1ANN\r")) d.pressKey(std::string(1, c));
  // The first turn menu, the standings, the play-again question, the second turn menu.
  const std::vector<std::string> script = {*namedKey("F5"), " ", "Y"};
  std::size_t next = 0;
  backend.onIdle = [&] {
    if (next == script.size()) throw Waiting{};
    d.pressKey(script[next++]);
  };
  EXPECT_THROW(game.runSession(), Waiting);
  ASSERT_EQ(next, script.size());
  ASSERT_EQ(backend.palettesAtSetup.size(), 2u);
  for (const Palette& p : backend.palettesAtSetup) EXPECT_TRUE(p == defaultPalette());
}

TEST_P(MainLineTest, StartFlashAndBellBeforeTheFirstRound) {
  GameSession g(GetParam(), kPuzzles);
  g.start({"ANN"});
  const std::vector<int> sets = g.h().palettes();
  std::vector<int> flash;
  for (int i = 0; i < 6; ++i) flash.insert(flash.end(), {2, 3, 4, 5, 1});
  ASSERT_GE(sets.size(), flash.size());
  EXPECT_TRUE(std::equal(flash.begin(), flash.end(), sets.end() - 30)) << testing::PrintToString(sets);
  const std::vector<std::string> sounds = g.h().sounds();
  std::vector<std::string> expected(30, "click");
  expected.push_back("bell");
  EXPECT_EQ(sounds, expected);
  EXPECT_EQ(g.h().display().paletteSetInForce(), 1);
  if (g.e().keepsBoardPage) {
    EXPECT_EQ(g.h().display().writtenPage(), 1);
    EXPECT_EQ(g.h().display().shownPage(), 1);
    EXPECT_EQ(g.textAt(6, 33, 13), "             ");  // page 1 holds the board
    EXPECT_EQ(g.h().row(6, 0).substr(32, 13), "Setting up...");
  }
}

// Calmer flashing: the start puts only the flash's final colours in force and keeps its
// clicks, bell and time; the first spin lands where it would have, with the same clicks and
// the same colours at its end.
TEST_P(MainLineTest, ReducedFlashingKeepsTheSoundsTimeAndResult) {
  struct Run {
    std::vector<int> startPalettes, spinPalettes;
    std::vector<std::string> startSounds, spinSounds;
    double startSeconds = 0, spinSeconds = 0;
    std::int16_t landed = 0, position = 0;
    int setInForce = 0;
  };
  const auto play = [&](bool calm) {
    GameSession g(GetParam(), kPuzzles);
    g.h().setReduceFlashing(calm);
    Run r;
    const double t0 = g.h().time();
    g.start({"ANN"});
    r.startSeconds = g.h().time() - t0;
    r.startPalettes = g.h().palettes();
    r.startSounds = g.h().sounds();
    const double t1 = g.h().time();
    g.keys("F1");
    r.spinSeconds = g.h().time() - t1;
    r.spinPalettes = g.h().palettes();
    r.spinSounds = g.h().sounds();
    r.landed = g.state().landedValue;
    r.position = g.h().game().wheel().position();
    r.setInForce = g.h().display().paletteSetInForce();
    return r;
  };
  const Run usual = play(false);
  const Run calm = play(true);
  ASSERT_GE(usual.startPalettes.size(), 30u);
  for (const int set : calm.startPalettes) EXPECT_EQ(set, 1) << testing::PrintToString(calm.startPalettes);
  EXPECT_EQ(calm.startSounds, usual.startSounds);
  EXPECT_NEAR(calm.startSeconds, usual.startSeconds, 1e-9);
  EXPECT_EQ(calm.landed, usual.landed);
  EXPECT_EQ(calm.position, usual.position);
  EXPECT_EQ(calm.setInForce, usual.setInForce);
  EXPECT_EQ(calm.spinSounds, usual.spinSounds);
  EXPECT_NEAR(calm.spinSeconds, usual.spinSeconds, 1e-9);
  ASSERT_FALSE(calm.spinPalettes.empty());
  EXPECT_LT(calm.spinPalettes.size(), usual.spinPalettes.size());
  EXPECT_EQ(calm.spinPalettes.back(), usual.spinPalettes.back());
}

// A new game with the sound off: SPINWORD sets up again with a silent flash; TURNWORD goes
// straight to the first round with a single beep that the sound setting does not stop.
TEST_P(MainLineTest, NewGameKeepsPlayersAndSoundSetting) {
  GameSession g(GetParam(), kPuzzles);
  g.start({"ANN", "BOB"});
  g.keys("F4");
  ASSERT_FALSE(g.state().soundOn);
  g.player(1).freeSpins = 3;
  g.player(2).total = 900;
  g.keys("F5");
  g.keys("Space");
  (void)g.h().sounds();
  (void)g.h().palettes();
  g.type("Y");
  ASSERT_TRUE(g.atMenu()) << g.screenDump();

  const GameState& s = g.state();
  EXPECT_EQ(s.playerCount, 2);
  EXPECT_EQ(s.player(1).name, "ANN");
  EXPECT_FALSE(s.soundOn);
  EXPECT_EQ(s.round, 1);
  EXPECT_EQ(s.currentPlayer, 1);
  EXPECT_EQ(s.player(1).freeSpins, 0);
  EXPECT_EQ(s.player(2).total, 0);
  EXPECT_EQ(g.textAt(4, 14, 10), std::string(10, ' '));
  EXPECT_EQ(s.usedPuzzles.size(), 2u);

  const std::vector<std::string> sounds = g.h().sounds();
  const std::vector<int> sets = g.h().palettes();
  if (g.e().keepsBoardPage) {
    EXPECT_EQ(sounds, std::vector<std::string>{"bell"});
    EXPECT_EQ(sets, std::vector<int>{1});
    EXPECT_EQ(g.h().display().shownPage(), 1);
  } else {
    EXPECT_TRUE(sounds.empty()) << testing::PrintToString(sounds);
    EXPECT_GE(sets.size(), 30u);  // the flash again, silent
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, MainLineTest,
                         testing::Values(EditionId::Spinword, EditionId::Turnword), editionName);

}  // namespace
}  // namespace sw::test
