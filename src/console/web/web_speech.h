#pragma once
// SPDX-License-Identifier: MIT
// The web page's spoken play: the messages wait in the console layer's speech queue (a newer
// message of a kind that replaces drops the older one still waiting) and the page speaks them
// one at a time through the browser's speech synthesis, asking for the next one when it has
// finished the last. Saying never waits for the page.

#include <string>

#include "console/speech.h"

namespace sw {

class WebSpeechSink : public SpeechSink {
 public:
  void say(SpeechKind kind, const std::string& utf8) override;
  void hush() override;
  void screenCleared() override;

  // The page finished the message it was given (or could not speak it): the next waiting
  // message, which the page speaks now; empty when none waits.
  const std::string& next();

 private:
  SpeechQueue queue_;
  bool page_speaking_ = false;
  std::string current_;
};

// The one sink of the page, which the page's calls reach.
WebSpeechSink& webSpeechSink();

}  // namespace sw
