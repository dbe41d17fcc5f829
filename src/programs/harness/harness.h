#pragma once
// SPDX-License-Identifier: MIT
// A whole game in the headless back end, driven in-process: the same machinery the driver
// program speaks for on its command line. The game runs on its own thread and stops at each
// idle point (a poll of an empty key queue) until the next run (see Handshake).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/display.h"
#include "console/headless/headless_backend.h"
#include "edition/edition.h"
#include "game/game.h"
#include "programs/harness/handshake.h"

namespace sw {

struct RunResult {
  enum class Kind { Idle, Exited, Busy } kind = Kind::Idle;
  int status = 0;  // the exit status when Exited
  std::string text() const;  // "idle", "exited N", "busy"
};

// Spoken play without a voice: every message as it is handed over, kept until taken.
class SpeechRecord : public SpeechSink {
 public:
  void say(SpeechKind kind, const std::string& utf8) override;
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> said_;
};

class Harness {
 public:
  Harness(EditionId edition, std::filesystem::path dir, double start_time_of_day = 43200);
  // An edition record of the caller's own (it must outlive the harness).
  Harness(const Edition& edition, std::filesystem::path dir, double start_time_of_day = 43200);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // ---- Keys (queued as pressed now) ----
  void text(std::string_view utf8);
  // Named keys as the driver takes them ("F1 Enter #65 0,59"); false and *error on a bad name.
  bool key(std::string_view names, std::string* error = nullptr);
  void pressKey(const std::string& key);
  void locks(std::uint8_t byte);

  // ---- Settings (before the first run) ----
  // Spoken play on: the messages are kept for speech().
  void setSpeak(bool on);
  void setLetterLimit(LetterLimit limit);
  void setComputerSeats(ComputerSeats seats);
  void setRememberPuzzles(bool on);
  void setReduceFlashing(bool on);

  // ---- Spoken play ----
  // What was said since the last call (empty unless spoken play is on).
  std::vector<std::string> speech();
  // A reading key of the window (Ctrl+R, B, U, M, S): queued behind the keys pressed before
  // it, and the waiting game runs to its next idle point, which answers it.
  void requestSpeech(SpeechRequest request);

  // ---- Running ----
  RunResult run();
  RunResult advance(double seconds);
  bool started() const { return started_; }
  bool ended() const;

  // ---- Looking ----
  // The shown screen (or a graphics page) as UTF-8 lines, row 1 first.
  std::vector<std::string> lines(std::optional<int> page = std::nullopt) const;
  std::string row(int r, std::optional<int> page = std::nullopt) const;  // 1-based
  std::string screenHeader() const;  // "mode M rows R cols C cursor ROW COL visible V page W S set K"
  std::vector<std::string> attrs() const;
  int pixelAttr(int x, int y) const;
  Rgb pixelColour(int x, int y) const;
  bool png(const std::filesystem::path& file, std::string* error = nullptr) const;
  std::vector<std::string> sounds();
  std::vector<int> palettes();
  std::string stateJson() const;
  double time() const;

  Display& display() { return *display_; }
  const Display& display() const { return *display_; }
  const GameState& state() const { return game_->state(); }
  Game& game() { return *game_; }

 private:
  RunResult resume(double advance_seconds);

  std::unique_ptr<Handshake> handshake_;
  std::unique_ptr<HeadlessBackend> backend_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<SpeechRecord> speech_ = std::make_unique<SpeechRecord>();
  std::thread thread_;
  bool started_ = false;
  bool busy_ = false;
  double busy_time_ = 0;  // the clock at the start of the run that found the game busy
  int exit_status_ = 0;
};

// The words of a command line, split at blanks and tabs.
std::vector<std::string_view> splitWords(std::string_view text);

// The driver's named keys ("F1", "Enter", "#65", "0,59") as key codes.
std::optional<std::string> namedKey(std::string_view name);

}  // namespace sw
