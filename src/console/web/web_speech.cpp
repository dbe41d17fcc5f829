// SPDX-License-Identifier: MIT
// The web page's spoken play: the queue on the game's side, the voice on the page's.
#include "console/web/web_speech.h"

#include <emscripten.h>

// Hands one message to the page's voice.
EM_JS(void, sw_page_speak, (const char* text), { SwPage.speak(UTF8ToString(text)); });

// Stops what the page's voice is saying.
EM_JS(void, sw_page_hush, (), { SwPage.hush(); });

namespace sw {

void WebSpeechSink::say(SpeechKind kind, const std::string& utf8) {
  queue_.push(kind, utf8);
  if (!page_speaking_) {
    const std::string& text = next();
    if (!text.empty()) sw_page_speak(text.c_str());
  }
}

void WebSpeechSink::hush() {
  queue_.clear();
  page_speaking_ = false;
  sw_page_hush();
}

void WebSpeechSink::screenCleared() { queue_.drop(SpeechKind::ScreenLine); }

const std::string& WebSpeechSink::next() {
  std::optional<SpeechQueue::Message> message = queue_.pop();
  page_speaking_ = message.has_value();
  current_ = message ? std::move(message->text) : std::string();
  return current_;
}

WebSpeechSink& webSpeechSink() {
  static WebSpeechSink sink;
  return sink;
}

}  // namespace sw

extern "C" {

// The page's voice finished its message: the next one to speak, or "" when none waits.
EMSCRIPTEN_KEEPALIVE const char* sw_web_speech_done() { return sw::webSpeechSink().next().c_str(); }

}  // extern "C"
