// Placeholder: the main line's steps (being written).
#include "display/display.h"
#include "game/game.h"

namespace sw {
void Game::startUp() {}
void Game::showTitleHeader() {}
Step Game::askInstructions() { return exitWith(0); }
Step Game::showInstructions() { return exitWith(0); }
Step Game::askEditPuzzles() { return exitWith(0); }
Step Game::runEditor() { return exitWith(0); }
Step Game::askPlayerCount() { return exitWith(0); }
Step Game::askPlayerNames() { return exitWith(0); }
Step Game::bindFunctionKeys() { return exitWith(0); }
Step Game::startGame() { return exitWith(0); }
Step Game::restartGame() { return exitWith(0); }
Step Game::closingScreen() { return exitWith(0); }
}  // namespace sw
