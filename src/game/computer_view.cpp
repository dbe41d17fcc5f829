// SPDX-License-Identifier: MIT
#include "game/computer_view.h"

#include "game/game_state.h"

namespace sw {
namespace {

// The board shows these as they are from the start; everything else but a blank is hidden
// until its letter is called.
bool shownSign(char c) { return c == '\'' || c == '-' || c == '.' || c == '&'; }

}  // namespace

TableView tableView(const GameState& s, const TableNotes& notes) {
  TableView v;
  v.round = s.round;
  v.playerCount = s.playerCount;
  v.seat = s.currentPlayer;
  for (std::size_t p = 0; p < v.players.size(); ++p) {
    v.players[p] = {s.players[p].roundMoney, s.players[p].total, s.players[p].freeSpins};
  }
  v.category = s.category;
  v.usedLetters = s.usedLetters;
  v.notes = notes;
  v.board.reserve(s.phrase.size());
  for (const char c : s.phrase) {
    // A called letter was revealed wherever it stands.
    const bool revealed = c >= 'A' && c <= 'Z' && s.usedLetters.find(c) != std::string::npos;
    v.board += (c == ' ' || shownSign(c) || revealed) ? c : kHiddenPlace;
  }
  return v;
}

}  // namespace sw
