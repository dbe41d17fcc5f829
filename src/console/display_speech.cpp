// SPDX-License-Identifier: MIT
// Spoken play in the console layer: messages to the program's voice, the lines of the text
// screen as they are printed, and the window's keys for spoken play.
#include <cstdint>

#include "console/cp437.h"
#include "console/display.h"

namespace sw {
namespace {

// Drawn shapes (shades, box lines, blocks) and control glyphs say nothing; runs of blanks
// become one.
std::string speakable(std::string_view cp437_text) {
  std::string kept;
  for (const char c : cp437_text) {
    const auto code = static_cast<std::uint8_t>(c);
    const bool shape = code < 32 || code == 127 || (code >= 176 && code <= 223) || code == 254;
    const char shown = shape || c == '\t' ? ' ' : c;
    if (shown == ' ' && (kept.empty() || kept.back() == ' ')) continue;
    kept += shown;
  }
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return utf8FromCp437(kept);
}

}  // namespace

void Display::setSpeech(SpeechSink* sink, bool on) {
  speech_ = sink;
  speech_on_ = on;
  printed_line_.clear();
}

void Display::say(SpeechKind kind, std::string_view text) {
  if (speech_ == nullptr) return;
  const std::string utf8 = speakable(text);
  if (utf8.empty()) return;
  if (kind != SpeechKind::Echo) last_said_ = utf8;
  if (speech_on_) speech_->say(kind, utf8);
}

void Display::sayPrintedLine() {
  if (printed_line_.empty()) return;
  const std::string line = std::move(printed_line_);
  printed_line_.clear();
  say(SpeechKind::ScreenLine, line);
}

void Display::onSpeechRequest(std::function<void(SpeechRequest)> handler) {
  speech_requests_ = std::move(handler);
}

void Display::requestSpeech(SpeechRequest request) {
  if (speech_ == nullptr) return;
  switch (request) {
    case SpeechRequest::Toggle:
      if (speech_on_) {
        speech_->hush();
        speech_->say(SpeechKind::Notice, "Speech off");
        speech_on_ = false;
      } else {
        speech_on_ = true;
        speech_->say(SpeechKind::Notice, "Speech on");
      }
      return;
    case SpeechRequest::Repeat:
      if (speech_on_ && !last_said_.empty()) speech_->say(SpeechKind::Reading, last_said_);
      return;
    default:
      if (speech_on_ && speech_requests_) speech_requests_(request);
      return;
  }
}

}  // namespace sw
