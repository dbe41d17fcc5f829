// SPDX-License-Identifier: MIT
// The order of spoken messages.
#include "console/speech.h"

#include <algorithm>

namespace sw {

bool replacesWaiting(SpeechKind kind) {
  switch (kind) {
    // Every line of a screen, every message, the round's start, a letter's result and the
    // end of a round or game is news of its own: none of them may be lost.
    case SpeechKind::ScreenLine:
    case SpeechKind::Notice:
    case SpeechKind::Round:
    case SpeechKind::Letter:
    case SpeechKind::RoundEnd:
    case SpeechKind::Standings:
      return false;
    default:
      return true;
  }
}

void SpeechQueue::push(SpeechKind kind, std::string text) {
  if (replacesWaiting(kind)) {
    // The newer message takes the older one's turn off it and waits at the end.
    std::erase_if(waiting_, [kind](const Message& m) { return m.kind == kind; });
  }
  waiting_.push_back({kind, std::move(text)});
}

void SpeechQueue::drop(SpeechKind kind) {
  std::erase_if(waiting_, [kind](const Message& m) { return m.kind == kind; });
}

std::optional<SpeechQueue::Message> SpeechQueue::pop() {
  if (waiting_.empty()) return std::nullopt;
  Message m = std::move(waiting_.front());
  waiting_.pop_front();
  return m;
}

}  // namespace sw
