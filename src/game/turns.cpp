// Placeholder: the turn engine (being written).
#include "display/display.h"
#include "game/game.h"

namespace sw {
Step Game::turnMenu() { return exitWith(0); }
Step Game::spinAction() { return exitWith(0); }
Step Game::buyVowelAction() { return exitWith(0); }
void Game::soundToggleAction() {}
Step Game::askLetter() { return exitWith(0); }
Step Game::missTurn() { return exitWith(0); }
Step Game::offerFreeSpin() { return exitWith(0); }
Step Game::passTurn() { return exitWith(0); }
Step Game::noMoreConsonants() { return exitWith(0); }
}  // namespace sw
