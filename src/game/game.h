#pragma once
// SPDX-License-Identifier: MIT
// The game's main line: a chain of named steps run by a trampoline, so no continuation grows
// the call stack however long a run lasts.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edition/edition.h"
#include "files/puzzle_file.h"
#include "game/computer_mind.h"
#include "game/computer_seats.h"
#include "game/computer_view.h"
#include "game/game_state.h"
#include "game/letter_limit.h"
#include "game/wheel.h"

namespace sw {

class Display;

enum class Step {
  // Main line
  AskInstructions, ShowInstructions, AskEditPuzzles, Editor, AskPlayerCount, AskPlayerNames,
  BindFunctionKeys, StartGame, RestartGame, ClosingScreen,
  // Rounds and turns
  StartRound, TurnMenu, SpinAction, BuyVowelAction, AskLetter, MissTurn, OfferFreeSpin, PassTurn,
  // Solving and the end of a game
  GuessAction, RoundWon, ShowStandings, PlayAgainPrompt,
  // The end of the run; the exit status is in Game::exitStatus
  Exit,
};

class Game {
 public:
  // `dir` is the working directory of the game's files.
  Game(Display& display, const Edition& edition, std::filesystem::path dir);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The whole run; returns the program's exit status. A file failure ends it with a report
  // on the screen and on standard error and a non-zero status.
  int runSession();

  const GameState& state() const { return s_; }
  GameState& state() { return s_; }
  const Wheel& wheel() const { return wheel_; }
  const Edition& edition() const { return e_; }
  Display& display() { return d_; }

  // The letter prompt's time limit (15 seconds unless the player set another, or none).
  void setLetterLimit(LetterLimit limit) { letter_limit_ = limit; }
  // The last players are computers (none unless set).
  void setComputerSeats(ComputerSeats seats) { computer_seats_ = std::move(seats); }
  // The level of player p (1-based) when a computer plays that seat; nothing for a person
  // and before the players are counted.
  std::optional<ComputerLevel> computerLevel(int p) const;
  // The puzzles played are kept in a file beside CHAMP.DAT, and a game starts its used
  // puzzles from it (off unless set: each game starts with none).
  void setRememberPuzzles(bool on) { remember_puzzles_ = on; }
  // The start flash and a spin's colour steps are shown calmer (off unless set).
  void setReduceFlashing(bool on) {
    reduce_flashing_ = on;
    wheel_.setReduceFlashing(on);
  }

 private:
  Step dispatch(Step step);

  // Main line
  void startUp();
  void showTitleHeader();
  Step askInstructions();
  Step showInstructions();
  Step askEditPuzzles();
  Step runEditor();
  Step askPlayerCount();
  Step askPlayerNames();
  Step bindFunctionKeys();
  Step startGame();
  Step restartGame();
  Step closingScreen();

  // Board
  void drawBoardFrame();
  Step startRound();
  void pickPuzzle();
  void drawBoard();
  void drawNameRow();
  void drawMoneyRow();
  void clearPromptBox();
  void clearNoticeBox();
  void printMarker(int p);
  // The phrase row column of character k (1-based) of a phrase of `length` characters.
  static int phraseColumn(int k, int length);

  // Turns
  Step turnMenu();
  void disarmMenuKeys();
  Step spinAction();
  Step buyVowelAction();
  void soundToggleAction();
  Step askLetter();
  Step missTurn();
  Step offerFreeSpin();
  Step passTurn();
  Step noMoreConsonants();

  // Solving and the end of a game
  Step guessAction();
  Step roundWon();
  Step showStandings();
  Step playAgainPrompt();

  // Computer players: at each point where the game reads a key for a computer's seat, its
  // mind's choice is planned as keys with a person's pace, and each is pressed into the
  // display's key queue just before the game reads it (computer_player.cpp).
  struct ComputerKey {
    double delaySeconds = 0;  // the think or the pause between two keys, through pace
    bool endsOnKey = false;   // a pause a person's key ends (the waits for any key)
    std::string key;
    std::string said;  // spoken play's word on the choice, said as the key is pressed
  };
  bool computerSeat(int p) const;
  bool watchedGame() const;  // every player is a computer
  void nameComputerSeats(double seed);
  TableView tableView() const;
  void planTurnMenu();
  void planLetter();
  void planGuess();
  void planFreeSpin();
  void planAnyKey(int seconds);
  // The game's key reads: a planned computer key is pressed first, then the display read.
  std::string readSeatKey(std::optional<double> within_seconds = std::nullopt);
  std::string waitSeatKey();

  Step exitWith(int status) {
    exit_status_ = status;
    return Step::Exit;
  }

  Display& d_;
  const Edition& e_;
  std::filesystem::path dir_;
  GameState s_;
  Wheel wheel_;
  PuzzleFile puzzles_;
  int exit_status_ = 0;
  // The step chosen by F1, F2, F3 or F5 while the turn menu waits.
  std::optional<Step> chosen_;
  LetterLimit letter_limit_ = kDefaultLetterSeconds;
  ComputerSeats computer_seats_;
  bool remember_puzzles_ = false;
  bool reduce_flashing_ = false;
  bool menu_told_ = false;  // spoken play tells the turn menu's keys once a run
  std::array<std::optional<ComputerMind>, kMaxPlayers> minds_;
  std::vector<ComputerKey> computer_keys_;  // in the order they are pressed
  std::string planned_guess_;
  TableNotes notes_;  // what this round's messages told the table
};

}  // namespace sw
