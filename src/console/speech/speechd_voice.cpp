// SPDX-License-Identifier: MIT
// The player's speech service: speech-dispatcher, started for the player when it is installed
// but not running (its autospawn), speaks the game's English text in English with the
// player's own voice, rate and pitch. Each message is handed over alone and the next waits
// until it has ended.
#include "console/speech/voice.h"

#ifdef SW_WITH_SPEECHD

#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "console/speech/shared_library.h"

namespace sw {
namespace {

// The service's client functions, from its library once a voice is first asked for.
struct Speechd {
  decltype(&spd_open2) open2 = nullptr;
  decltype(&spd_set_notification_on) setNotificationOn = nullptr;
  decltype(&spd_set_language) setLanguage = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_cancel) cancel = nullptr;
  decltype(&spd_close) close = nullptr;

  bool load(std::string* why) {
    SharedLibrary lib;
    return lib.open(SW_SPEECHD_LIBRARY, why) && lib.find(open2, "spd_open2", why) &&
           lib.find(setNotificationOn, "spd_set_notification_on", why) &&
           lib.find(setLanguage, "spd_set_language", why) && lib.find(say, "spd_say", why) &&
           lib.find(cancel, "spd_cancel", why) && lib.find(close, "spd_close", why);
  }
};

// Loaded once a process, by whichever thread asks first; nothing when it cannot be (*why).
const Speechd* speechd(std::string* why) {
  static std::string failure;
  static const Speechd* const loaded = [] {
    static Speechd api;
    return api.load(&failure) ? &api : nullptr;
  }();
  if (loaded == nullptr) *why = failure;
  return loaded;
}

// The service's callbacks carry no pointer of ours: the one connection of the process is here.
struct Ended {
  std::mutex mutex;
  std::condition_variable cv;
  std::size_t last_ended_id = 0;
};
Ended& ended() {
  static Ended e;
  return e;
}

void onEnded(std::size_t msg_id, std::size_t /*client_id*/, SPDNotificationType /*state*/) {
  Ended& e = ended();
  {
    const std::lock_guard lock(e.mutex);
    e.last_ended_id = msg_id;
  }
  e.cv.notify_all();
}

// Longer than any message takes to say; a service that never reports the end does not
// silence the game for good.
std::chrono::milliseconds longestSaying(const std::string& text) {
  return std::chrono::milliseconds(10000 + 300 * static_cast<long long>(text.size()));
}

class SpeechdVoice : public Voice {
 public:
  SpeechdVoice(const Speechd& spd, SPDConnection* connection) : spd_(spd), connection_(connection) {
    connection_->callback_end = onEnded;
    connection_->callback_cancel = onEnded;
    spd_.setNotificationOn(connection_, SPD_END);
    spd_.setNotificationOn(connection_, SPD_CANCEL);
    // The game's text is English; the rate, the pitch and the voice stay the player's.
    spd_.setLanguage(connection_, "en");
  }
  ~SpeechdVoice() override {
    spd_.cancel(connection_);
    spd_.close(connection_);
  }

  bool speak(const std::string& utf8, const std::atomic<bool>& stop, std::string* why) override {
    if (stop) return true;
    // Not under our lock: the service's thread must be free to answer, and to report ends.
    const int id = spd_.say(connection_, SPD_TEXT, utf8.c_str());
    if (id < 0) {
      *why = "speech-dispatcher refused a message";
      return false;
    }
    Ended& e = ended();
    std::unique_lock lock(e.mutex);
    const bool done = e.cv.wait_for(lock, longestSaying(utf8), [&] {
      return stop || e.last_ended_id == static_cast<std::size_t>(id);
    });
    if (stop || !done) {
      lock.unlock();
      spd_.cancel(connection_);
    }
    return true;
  }

  void wake() override {
    Ended& e = ended();
    { const std::lock_guard lock(e.mutex); }
    e.cv.notify_all();
  }

 private:
  const Speechd& spd_;
  SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<Voice> openSpeechDispatcher(std::string_view client, std::string* why) {
  const Speechd* spd = speechd(why);
  if (spd == nullptr) return nullptr;
  char* error = nullptr;
  // Autospawn: a service that is installed but not running is started for the player, as
  // the player's own screen reader would start it (unless the player's settings of the
  // service forbid it). The service starts only on its own address: with SPEECHD_ADDRESS
  // the player names another service, which is used when it answers and never started.
  const char* address = std::getenv("SPEECHD_ADDRESS");
  const int autospawn = address == nullptr || address[0] == '\0' ? 1 : 0;
  SPDConnection* connection =
      spd->open2(std::string(client).c_str(), "main", nullptr, SPD_MODE_THREADED, nullptr, autospawn, &error);
  if (connection == nullptr) {
    // The library's own reason runs to several sentences: too long for the one warning line.
    *why = autospawn ? "not running, and it could not be started" : "not running at SPEECHD_ADDRESS";
    std::free(error);
    return nullptr;
  }
  std::free(error);
  return std::make_unique<SpeechdVoice>(*spd, connection);
}

}  // namespace sw

#else

namespace sw {
std::unique_ptr<Voice> openSpeechDispatcher(std::string_view, std::string* why) {
  *why = "not built in";
  return nullptr;
}
}  // namespace sw

#endif
