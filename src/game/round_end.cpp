// Placeholder: solving and the end of a game (being written).
#include "display/display.h"
#include "game/game.h"

namespace sw {
Step Game::guessAction() { return exitWith(0); }
Step Game::roundWon() { return exitWith(0); }
Step Game::showStandings() { return exitWith(0); }
Step Game::playAgainPrompt() { return exitWith(0); }
}  // namespace sw
