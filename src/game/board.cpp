// Placeholder: the board (being written).
#include "display/display.h"
#include "game/game.h"

namespace sw {
void Game::drawBoardFrame() {}
Step Game::startRound() { return exitWith(0); }
void Game::pickPuzzle() {}
void Game::drawBoard() {}
void Game::drawNameRow() {}
void Game::drawMoneyRow() {}
void Game::clearPromptBox() {}
void Game::clearNoticeBox() {}
void Game::printMarker(int) {}
int Game::phraseColumn(int k, int length) { return 2 * k + 38 - length; }
}  // namespace sw
