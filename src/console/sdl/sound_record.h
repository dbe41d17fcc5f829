#pragma once
// SPDX-License-Identifier: MIT
// A record of what the window back end queued on the sound card, for the tests that listen
// to the sound. With SW_SOUND_RECORD=PREFIX in the environment the back end writes
// PREFIX.raw, the samples it queued (16-bit, the card's rate, mono), as the player would
// hear them were the machine never in the way: a silence the game keeps by the clock is
// written as that silence, a gap it left on its own account is written as the gap, and the
// time its thread waited for a processor, for the X server or for the sound card's thread is
// left out. PREFIX.txt has a line "fresh" for each sound after a quiet spell (the record
// puts a break of its own there) and one for each time the timeline ran dry while the game
// meant to go on, "late GAP_MS WAITED_MS BLOCKED_MS BUSY_MS": the silence that came, the
// time the thread was ready but not running, the time it waited for the X server or the
// sound card's thread, the processor time it used meanwhile. Without the variable nothing
// is recorded and nothing here costs anything.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace sw {

// The calling thread's processor time and the time it spent ready to run but waiting for a
// processor, since it started (zero where the system does not say).
struct ThreadTimes {
  std::chrono::nanoseconds running{0};
  std::chrono::nanoseconds waiting{0};
  static ThreadTimes now();
};

class SoundRecord {
 public:
  // The record the environment asks for, or none.
  static std::unique_ptr<SoundRecord> fromEnvironment(int sample_rate_hz);
  ~SoundRecord();
  SoundRecord(const SoundRecord&) = delete;
  SoundRecord& operator=(const SoundRecord&) = delete;

  void queued(const std::vector<std::int16_t>& samples);
  void silence(double seconds);
  // A sound after a quiet spell: a break of its own in the record.
  void fresh();
  // The timeline ran dry while the game meant to go on.
  void late(double gap_seconds, double waited_seconds, double blocked_seconds, double busy_seconds);

 private:
  SoundRecord(int samples_fd, int notes_fd, int sample_rate_hz);
  void zeros(double seconds);

  int samples_fd_;
  int notes_fd_;
  int rate_;
};

}  // namespace sw
