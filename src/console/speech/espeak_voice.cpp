// SPDX-License-Identifier: MIT
// eSpeak NG without a speech service: each message is rendered into memory, then played.
// Rendering stops when the message is hushed; eSpeak NG is used by one thread at a time.
#include "console/speech/voice.h"

#ifdef SW_WITH_ESPEAK

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <mutex>

namespace sw {
namespace {

std::mutex& engineMutex() {
  static std::mutex m;
  return m;
}

struct Rendering {
  RenderedSpeech* out;
  const std::atomic<bool>* stop;
};

int collect(short* wav, int count, espeak_EVENT* events) {
  auto* r = events != nullptr ? static_cast<Rendering*>(events->user_data) : nullptr;
  if (r == nullptr) return 0;
  if (wav != nullptr && count > 0) r->out->samples.insert(r->out->samples.end(), wav, wav + count);
  return r->stop != nullptr && r->stop->load() ? 1 : 0;  // 1 ends the rendering
}

std::string statusText(espeak_ng_STATUS status) {
  char text[256] = {};
  espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
  return text;
}

// Starts the engine once a process; the reason it could not, after that.
bool started(std::string* why) {
  static bool tried = false;
  static std::string failure;
  if (!tried) {
    tried = true;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK) status = espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);
    if (status != ENS_OK) failure = statusText(status);
    if (status == ENS_OK) espeak_SetSynthCallback(collect);
  }
  if (!failure.empty()) *why = failure;
  return failure.empty();
}

class EspeakVoice : public Voice {
 public:
  explicit EspeakVoice(SoundOut& out) : out_(out) {}

  bool speak(const std::string& utf8, const std::atomic<bool>& stop, std::string* why) override {
    RenderedSpeech speech;
    if (!renderWithEspeak(utf8, speech, &stop, why)) {
      *why = "eSpeak NG: " + *why;
      return stop.load();
    }
    if (stop || speech.samples.empty()) return true;
    if (!out_.play(speech.samples, speech.rateHz, stop, why)) {
      *why = "eSpeak NG: " + *why;
      return false;
    }
    return true;
  }

  void wake() override { out_.wake(); }
  void release() override { out_.release(); }

 private:
  SoundOut& out_;
};

}  // namespace

bool renderWithEspeak(const std::string& utf8, RenderedSpeech& out, const std::atomic<bool>* stop, std::string* why) {
  const std::lock_guard lock(engineMutex());
  if (!started(why)) return false;
  out.samples.clear();
  out.rateHz = espeak_ng_GetSampleRate();
  Rendering rendering{&out, stop};
  espeak_ng_STATUS status = espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8, nullptr, &rendering);
  if (status == ENS_OK) status = espeak_ng_Synchronize();
  if (stop != nullptr && stop->load()) {
    *why = "stopped";
    return false;
  }
  if (status != ENS_OK) {
    *why = statusText(status);
    return false;
  }
  return true;
}

std::unique_ptr<Voice> openEspeak(SoundOut& out, std::string* why) {
  {
    const std::lock_guard lock(engineMutex());
    if (!started(why)) return nullptr;
  }
  return std::make_unique<EspeakVoice>(out);
}

}  // namespace sw

#else

namespace sw {
bool renderWithEspeak(const std::string&, RenderedSpeech&, const std::atomic<bool>*, std::string* why) {
  *why = "not built in";
  return false;
}
std::unique_ptr<Voice> openEspeak(SoundOut&, std::string* why) {
  *why = "not built in";
  return nullptr;
}
}  // namespace sw

#endif
