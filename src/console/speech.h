#pragma once
// SPDX-License-Identifier: MIT
// Spoken play: the messages the game says for players who cannot see the screen, the voice
// they go to, and the order in which a voice speaks what is waiting.

#include <deque>
#include <optional>
#include <string>

namespace sw {

// What a message is about. A voice drops a waiting message when a newer one of the same kind
// comes, except for the kinds whose every message tells something new (see replacesWaiting).
enum class SpeechKind {
  ScreenLine,  // a line of the text screen, or of a screen read line by line
  Prompt,      // a question on the board
  Notice,      // a message or refusal on the board
  Round,       // the start of a round
  Turn,        // whose turn it is
  Menu,        // the keys of the turn menu
  Wheel,       // where the wheel stopped
  Letter,      // what a called letter found
  RoundEnd,    // the round is won
  Standings,   // the standings and the winner
  Reading,     // an answer to one of the reading keys
  Echo,        // a key typed into a guess
};

// False for the kinds where a later message does not make an earlier one needless.
bool replacesWaiting(SpeechKind kind);

// The window's own keys for spoken play.
enum class SpeechRequest { Repeat, Board, UsedLetters, Money, Toggle };

// Where the messages go: a voice, or the driver's record.
class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  // One message, UTF-8, on one line. Returns at once: speaking never holds the game up.
  virtual void say(SpeechKind kind, const std::string& utf8) = 0;
  // Drops what waits and stops what is being spoken.
  virtual void hush() {}
  // The text screen was cleared: the lines of the old screen that still wait are needless
  // now (the line being spoken is finished).
  virtual void screenCleared() {}
};

// The messages waiting for a voice, in order.
class SpeechQueue {
 public:
  struct Message {
    SpeechKind kind;
    std::string text;
  };
  void push(SpeechKind kind, std::string text);
  std::optional<Message> pop();
  void clear() { waiting_.clear(); }
  void drop(SpeechKind kind);
  bool empty() const { return waiting_.empty(); }
  std::size_t size() const { return waiting_.size(); }

 private:
  std::deque<Message> waiting_;
};

}  // namespace sw
