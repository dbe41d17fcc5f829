#pragma once
// SPDX-License-Identifier: MIT
// A game played through the in-process harness for the turn, round-end and scenario tests:
// a small puzzle file in a temp dir, the opening questions answered, and helpers that steer
// the wheel by spinning until the wanted kind of slot comes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "edition/edition.h"
#include "programs/harness/harness.h"
#include "support/param_names.h"
#include "support/temp_dir.h"

namespace sw::test {

using Puzzles = std::vector<std::pair<std::string, std::string>>;

class GameSession {
 public:
  GameSession(EditionId id, const Puzzles& puzzles, double start_time_of_day = 43200)
      : GameSession(edition(id), puzzles, start_time_of_day) {}
  // An edition record of the caller's own (it must outlive the session).
  GameSession(const Edition& record, const Puzzles& puzzles, double start_time_of_day = 43200)
      : edition_(record) {
    writePuzzles(dir_ / edition_.puzzleFileName, puzzles);
    harness_ = std::make_unique<Harness>(edition_, dir_.path(), start_time_of_day);
  }

  Harness& h() { return *harness_; }
  const Edition& e() const { return edition_; }
  const TempDir& dir() const { return dir_; }
  GameState& state() { return harness_->game().state(); }
  Player& player(int p) { return state().player(p); }

  // Answers the opening questions and types the names; returns at the first turn menu.
  void start(const std::vector<std::string>& names) {
    harness_->text("NN" + std::to_string(names.size()));
    for (const std::string& name : names) {
      harness_->text(name);
      harness_->key("Enter");
    }
    expectIdle(harness_->run());
    ASSERT_TRUE(atMenu()) << screenDump();
  }

  // The turn menu is the only wait with the function keys armed.
  bool atMenu() const { return harness_->display().armed(KeyEvent::F1); }

  void keys(std::string_view names) {
    ASSERT_TRUE(harness_->key(names)) << names;
    expectIdle(harness_->run());
  }
  void type(std::string_view text) {
    harness_->text(text);
    expectIdle(harness_->run());
  }
  void advance(double seconds) { expectIdle(harness_->advance(seconds)); }

  std::string promptRow() const { return harness_->row(edition_.promptRow); }
  std::string row(int r) const { return harness_->row(r); }
  // The code page 437 character shown at row r, column c (1-based); 0 shows as a blank.
  char at(int r, int c) const {
    const std::uint8_t ch = harness_->display().shown().cell(r, c).ch;
    return ch == 0 ? ' ' : static_cast<char>(ch);
  }
  std::string textAt(int r, int c, std::size_t length) const {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += at(r, c + static_cast<int>(i));
    return out;
  }
  // The foreground attribute a cell was last printed with.
  int attrAt(int r, int c) const { return harness_->display().shown().cell(r, c).fg; }

  // From the turn menu, spins until `wanted` accepts the landed value. Every other outcome is
  // brought back to a turn menu of the same game: a dollar slot by letting the 15 seconds run
  // out, a miss with a marker held by declining the marker. Gives up after `tries` spins.
  bool spinUntil(const std::function<bool(std::int16_t)>& wanted, int tries = 300) {
    for (int i = 0; i < tries; ++i) {
      if (!atMenu()) return false;
      keys("F1");
      const std::int16_t landed = state().landedValue;
      if (wanted(landed)) return true;
      if (landed >= 2) advance(16);
      if (!atMenu()) type("N");  // the free-spin question after a miss
    }
    return false;
  }
  // Spins to a dollar slot; markers won on the way are taken back, so that a miss at the
  // letter prompt passes the turn without the free-spin question.
  bool spinForDollars() {
    const bool landed = spinUntil([](std::int16_t v) { return v >= 2; });
    for (Player& p : state().players) p.freeSpins = 0;
    return landed;
  }

  // The phrase typed after F3, then the key that ends the congratulations.
  void solve() {
    keys("F3");
    type(state().phrase);
    keys("Enter");
  }

  std::string screenDump() const {
    std::string out = harness_->screenHeader() + "\n";
    for (const std::string& line : harness_->lines()) out += line + "\n";
    return out;
  }

  static void expectIdle(const RunResult& r) {
    EXPECT_EQ(r.kind, RunResult::Kind::Idle) << r.text();
  }

 private:
  const Edition& edition_;
  TempDir dir_;
  std::unique_ptr<Harness> harness_;
};

}  // namespace sw::test
