// SPDX-License-Identifier: MIT
#include "game/game.h"

#include <cstdio>
#include <string>

#include "console/display.h"
#include "files/file_failure.h"
#include "game/spoken_play.h"

namespace sw {

// Drives a run as a loop: runSession passes the current step to dispatch, whose handler works on
// the shared state s_ and returns the next step, until Step::Exit ends it. A FileFailure thrown on
// the way leaves the loop for status 2. Member order matters, since puzzles_ builds its path from
// dir_.
Game::Game(Display& display, const Edition& edition, std::filesystem::path dir)
    : d_(display),
      e_(edition),
      dir_(std::move(dir)),
      wheel_(display, edition),
      puzzles_(dir_ / edition.puzzleFileName) {
  // The callback holds `this` and reads s_ when a request comes, so the Game must stay at one
  // address.
  d_.onSpeechRequest([this](SpeechRequest request) { answerReading(d_, s_, request); });
}

// The display is only borrowed and may outlive the Game; a callback left in place would then reach
// a destroyed object.
Game::~Game() { d_.onSpeechRequest(nullptr); }

int Game::runSession() {
  try {
    startUp();
    Step step = Step::AskInstructions;
    while (step != Step::Exit) step = dispatch(step);
    // Still 0 unless a step ended the run through exitWith with another status.
    return exit_status_;
  } catch (const FileFailure& failure) {
    // The report names the file and the failure; what was written before stays as it is.
    std::fprintf(stderr, "%s: %s\n", e_.name.c_str(), failure.what());
    d_.textMode();
    d_.print("", true);
    d_.print(e_.name + ": " + failure.what(), true);
    return 2;
  }
}

Step Game::dispatch(Step step) {
  switch (step) {
    case Step::AskInstructions: return askInstructions();
    case Step::ShowInstructions: return showInstructions();
    case Step::AskEditPuzzles: return askEditPuzzles();
    case Step::Editor: return runEditor();
    case Step::AskPlayerCount: return askPlayerCount();
    case Step::AskPlayerNames: return askPlayerNames();
    case Step::BindFunctionKeys: return bindFunctionKeys();
    case Step::StartGame: return startGame();
    case Step::RestartGame: return restartGame();
    case Step::ClosingScreen: return closingScreen();
    case Step::StartRound: return startRound();
    case Step::TurnMenu: return turnMenu();
    case Step::SpinAction: return spinAction();
    case Step::BuyVowelAction: return buyVowelAction();
    case Step::AskLetter: return askLetter();
    case Step::MissTurn: return missTurn();
    case Step::OfferFreeSpin: return offerFreeSpin();
    case Step::PassTurn: return passTurn();
    case Step::GuessAction: return guessAction();
    case Step::RoundWon: return roundWon();
    case Step::ShowStandings: return showStandings();
    case Step::PlayAgainPrompt: return playAgainPrompt();
    case Step::Exit: break;
  }
  // Reached from Step::Exit, and a value outside the enum would end the loop here too.
  return Step::Exit;
}

}  // namespace sw
