#pragma once
// SPDX-License-Identifier: MIT
// The sound card side of the tone generator: one timeline of samples that the sound card
// plays while the game goes on presenting and taking keys. A sound added while the one
// before it is still playing starts at the very sample where that one ends, so a tune, a
// rest or a run of clicks keeps its rhythm exactly, however the game's own steps are timed.
// The device is opened at the first sound and let go after a quiet spell, so a game waiting
// at a prompt keeps no audio thread busy. Without a device the game runs silent. Nothing
// here needs a window.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class SdlAudio {
 public:
  static constexpr int kSampleRateHz = 44100;
  static constexpr std::chrono::seconds kQuietSpell{3};
  // How far the timeline runs ahead of the game: a sound counts as over when only this much
  // of it is left to play, which gives the game this long to add the next one seamlessly.
  // A sound that comes when the timeline has run dry starts this much later.
  static constexpr double kLeadSeconds = 0.045;

  explicit SdlAudio(std::string_view program);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Adds samples to the end of the timeline. Returns false when they are dropped: the first
  // time no device can be opened, one warning line names `program`; from then on sounds
  // are dropped and the caller keeps the time itself.
  bool play(const std::vector<std::int16_t>& samples);
  // The timeline is still playing what was added (it has not run dry since): a silence
  // added now keeps the rhythm of the sounds around it.
  bool flowing();
  // The seconds of the timeline left to play beyond kLeadSeconds (0 or less: the last sound
  // counts as over).
  double secondsBeyondLead();
  // Closes the device once it has played everything and been quiet for kQuietSpell.
  void releaseWhenQuiet();
  // When releaseWhenQuiet() next has work: the end of the quiet spell while a device is open
  // (soon, while samples are still queued), never without one.
  std::chrono::steady_clock::time_point releaseDue() const;

 private:
  bool openDevice();
  void closeDevice();
  static void fill(void* self, std::uint8_t* stream, int bytes);
  std::size_t pendingLocked() const { return timeline_.size() - read_; }

  std::string program_;
  std::uint32_t device_ = 0;  // SDL's number for the open device, 0 while none is
  bool subsystem_ = false;
  bool unavailable_ = false;
  std::chrono::steady_clock::time_point last_sound_{};
  // Shared with the audio thread, under the device lock: samples not yet handed to the
  // device start at read_; `dry_` is set when the device asked for more than there was.
  std::vector<std::int16_t> timeline_;
  std::size_t read_ = 0;
  bool dry_ = true;
};

}  // namespace sw
