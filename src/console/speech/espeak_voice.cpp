// SPDX-License-Identifier: MIT
// eSpeak NG without a speech service: each message is rendered into memory, then played.
// Rendering stops when the message is hushed; eSpeak NG is used by one thread at a time.
#include "console/speech/voice.h"

#ifdef SW_WITH_ESPEAK

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <mutex>

#include "console/speech/shared_library.h"

namespace sw {
namespace {

// eSpeak NG's functions, from its library once a voice is first asked for.
struct Espeak {
  // decltype takes only the type from the header, so naming the functions here does not link the
  // library.
  decltype(&espeak_ng_GetStatusCodeMessage) statusCodeMessage = nullptr;
  decltype(&espeak_ng_InitializePath) initializePath = nullptr;
  decltype(&espeak_ng_Initialize) initialize = nullptr;
  decltype(&espeak_ng_ClearErrorContext) clearErrorContext = nullptr;
  decltype(&espeak_ng_InitializeOutput) initializeOutput = nullptr;
  decltype(&espeak_ng_SetVoiceByName) setVoiceByName = nullptr;
  decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
  decltype(&espeak_ng_GetSampleRate) sampleRate = nullptr;
  decltype(&espeak_ng_Synthesize) synthesize = nullptr;
  decltype(&espeak_ng_Synchronize) synchronize = nullptr;

  // The chain stops at the first name not found, leaving the later pointers null; a false result
  // means none of them may be called.
  bool load(std::string* why) {
    SharedLibrary lib;
    return lib.open(SW_ESPEAK_LIBRARY, why) && lib.find(statusCodeMessage, "espeak_ng_GetStatusCodeMessage", why) &&
           lib.find(initializePath, "espeak_ng_InitializePath", why) &&
           lib.find(initialize, "espeak_ng_Initialize", why) &&
           lib.find(clearErrorContext, "espeak_ng_ClearErrorContext", why) &&
           lib.find(initializeOutput, "espeak_ng_InitializeOutput", why) &&
           lib.find(setVoiceByName, "espeak_ng_SetVoiceByName", why) &&
           lib.find(setSynthCallback, "espeak_SetSynthCallback", why) &&
           lib.find(sampleRate, "espeak_ng_GetSampleRate", why) && lib.find(synthesize, "espeak_ng_Synthesize", why) &&
           lib.find(synchronize, "espeak_ng_Synchronize", why);
  }
};
Espeak espeak;  // used under engineMutex() only, once started() says so

std::mutex& engineMutex() {
  static std::mutex m;
  return m;
}

// Reaches collect() as the user data of one synthesize call. Both pointers are borrowed from
// renderWithEspeak()'s caller, and `stop` may be null.
struct Rendering {
  RenderedSpeech* out;
  const std::atomic<bool>* stop;
};

// eSpeak NG calls this with each piece of sound while it renders. The piece is added before `stop`
// is looked at, so a hushed message can leave part of its samples behind.
int collect(short* wav, int count, espeak_EVENT* events) {
  auto* r = events != nullptr ? static_cast<Rendering*>(events->user_data) : nullptr;
  if (r == nullptr) return 0;
  if (wav != nullptr && count > 0) r->out->samples.insert(r->out->samples.end(), wav, wav + count);
  return r->stop != nullptr && r->stop->load() ? 1 : 0;  // 1 ends the rendering
}

std::string statusText(espeak_ng_STATUS status) {
  char text[256] = {};
  espeak.statusCodeMessage(status, text, sizeof text);
  return text;
}

// The game's text is English: eSpeak NG's English voice reads it, whatever its default.
constexpr const char* kEnglishVoice = "en";

// Starts the engine once a process; the reason it could not, after that.
bool started(std::string* why) {
  // Both statics are guarded by engineMutex(), which the callers hold. `tried` is set before
  // loading, so a failed start is not attempted again and later calls get the same reason.
  static bool tried = false;
  static std::string failure;
  if (!tried) {
    tried = true;
    if (!espeak.load(&failure)) {
      *why = failure;
      return false;
    }
    // Null picks eSpeak NG's default place for its data; the path must be set before initialize()
    // reads from it.
    espeak.initializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak.initialize(&context);
    espeak.clearErrorContext(&context);
    // Synchronous mode plays nothing itself: the samples go to the callback during the synthesize
    // call.
    if (status == ENS_OK) status = espeak.initializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK) status = espeak.setVoiceByName(kEnglishVoice);
    if (status != ENS_OK) failure = statusText(status);
    if (status == ENS_OK) espeak.setSynthCallback(collect);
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
      // A hushed message counts as dealt with, not as a failure of the voice: with `stop` set the
      // result is true, though `why` still reads "eSpeak NG: stopped".
      return stop.load();
    }
    if (stop || speech.samples.empty()) return true;
    // The engine's lock was let go when rendering returned, so a long playback does not hold up
    // another rendering.
    if (!out_.play(speech.samples, speech.rateHz, stop, why)) {
      *why = "eSpeak NG: " + *why;
      return false;
    }
    return true;
  }

  void wake() override { out_.wake(); }
  void release() override { out_.release(); }

 private:
  // Not owned: it must outlive the voice.
  SoundOut& out_;
};

}  // namespace

bool renderWithEspeak(const std::string& utf8, RenderedSpeech& out, const std::atomic<bool>* stop, std::string* why) {
  const std::lock_guard lock(engineMutex());
  if (!started(why)) return false;
  // collect() only appends, so samples left from an earlier rendering would be heard again.
  out.samples.clear();
  out.rateHz = espeak.sampleRate();
  Rendering rendering{&out, stop};
  // The size counts the closing zero byte: "Hi" gives 3. The second 0 among the positions means no
  // end limit.
  espeak_ng_STATUS status = espeak.synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                              nullptr, &rendering);
  if (status == ENS_OK) status = espeak.synchronize();
  // Asked before the status, so a rendering cut short is reported as stopped whatever status it
  // ended with.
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
    // Starting here lets a missing library or voice show at once as a null result with its reason,
    // not at the first message.
    const std::lock_guard lock(engineMutex());
    if (!started(why)) return nullptr;
  }
  return std::make_unique<EspeakVoice>(out);
}

}  // namespace sw

#else

namespace sw {
// Without SW_WITH_ESPEAK both entry points still exist and fail with a reason, so callers need no
// conditional code.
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
