#pragma once
// SPDX-License-Identifier: MIT
// The messages of spoken play, composed from the game's state. Texts are code page 437,
// like everything the game prints; the console layer turns them into the voice's text.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/speech.h"
#include "game/game_state.h"

namespace sw {

class Display;

// "$500": whole dollars.
std::string dollarsText(float money);

// The phrase as the hidden board shows it, word by word: "2 words: 3 letters, dash,
// 3 letters; 4 letters".
std::string phraseShape(std::string_view phrase);

// "Round 1. Category: PERSON. 2 words: ... ANN, total $0. BOB, total $0."
std::string roundStartMessage(const GameState& s);
// "ANN, your turn: $300 this round." (", 1 free spin" when the player holds markers)
std::string turnMessage(const GameState& s);
// The keys of the turn menu.
std::string menuMessage();
// "The wheel stops on $300." / "... on BANKRUPT."
std::string wheelMessage(std::int16_t landed_value);
// "There are 2 T's." / "There is 1 T." / "There is no T." / "T was called before."
std::string letterMessage(char letter, int found, bool called_before);
// "Congratulations!! ANN you have won $500. Strike any key to continue..."
std::string roundWonMessage(const GameState& s, std::string_view you_have_won);
// "After 5 rounds the standings are: ANN $1200; BOB $300. ANN Wins!!! Press any key..."
std::string standingsMessage(const GameState& s);

// A computer player's choices, said as it presses their keys: "COMPUTER spins.",
// "COMPUTER buys a vowel.", "COMPUTER solves the puzzle.", "COMPUTER calls T.",
// "COMPUTER uses a free spin.", and its guess before the game judges it,
// "COMPUTER guesses: A RED APPLE.".
enum class ComputerMove { Spin, BuyVowel, Solve, FreeSpin };
std::string computerMoveMessage(std::string_view name, ComputerMove move);
std::string computerLetterMessage(std::string_view name, char letter);
std::string computerGuessMessage(std::string_view name, std::string_view guess);

// The reading keys: the board (category, then each place of each word), the used letters,
// everyone's money.
std::string boardReading(const GameState& s);
std::string usedLettersReading(const GameState& s);
std::string moneyReading(const GameState& s);

// Answers a reading key with one of the readings above.
void answerReading(Display& d, const GameState& s, SpeechRequest request);

}  // namespace sw
