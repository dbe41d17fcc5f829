// SPDX-License-Identifier: MIT
// The window programs' voice: the speech thread never holds the game up, a waiting message is
// replaced by a newer one of its kind, a hush stops what is said, no voice gives one warning;
// and eSpeak NG renders a phrase into memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/speech/voice_sink.h"

namespace sw {
namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// A voice that holds its first message until let go, and keeps what it said.
class HeldVoice : public Voice {
 public:
  bool speak(const std::string& utf8, const std::atomic<bool>& stop, std::string* /*why*/) override {
    std::unique_lock lock(mutex);
    started.push_back(utf8);
    cv.notify_all();
    if (started.size() == 1) cv.wait(lock, [&] { return let_go || stop.load(); });
    if (stop) {
      stopped.push_back(utf8);
    } else {
      spoken.push_back(utf8);
    }
    cv.notify_all();
    return true;
  }
  void wake() override {
    { const std::lock_guard lock(mutex); }
    cv.notify_all();
  }
  void letGo() {
    const std::lock_guard lock(mutex);
    let_go = true;
    cv.notify_all();
  }
  // Waits (at most a few seconds) until `done` holds.
  template <typename Done>
  bool waitFor(Done done) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, std::chrono::seconds(5), done);
  }

  std::mutex mutex;
  std::condition_variable cv;
  bool let_go = false;
  Lines started, spoken, stopped;
};

VoiceOpener openHeld(std::atomic<HeldVoice*>& voice) {
  return [&voice](std::string*) {
    auto v = std::make_unique<HeldVoice>();
    voice = v.get();  // the test waits for it
    return std::unique_ptr<Voice>(std::move(v));
  };
}

TEST(VoiceSink, SayNeverWaitsAndANewerMessageReplacesAWaitingOneOfItsKind) {
  std::atomic<HeldVoice*> opened{nullptr};
  VoiceSink sink("spinword", openHeld(opened));
  sink.say(SpeechKind::Wheel, "The wheel stops on $300.");
  // The first message is being spoken and holds the voice.
  for (int i = 0; i < 500 && opened == nullptr; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  HeldVoice* voice = opened;
  ASSERT_NE(voice, nullptr);
  ASSERT_TRUE(voice->waitFor([&] { return voice->started.size() == 1; }));

  const auto before = Clock::now();
  sink.say(SpeechKind::Turn, "ANN, your turn: $0 this round.");
  sink.say(SpeechKind::ScreenLine, "line 1");
  sink.say(SpeechKind::Turn, "BOB, your turn: $0 this round.");
  sink.say(SpeechKind::ScreenLine, "line 2");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - before).count(), 0.5);  // while the voice is busy

  voice->letGo();
  ASSERT_TRUE(voice->waitFor([&] { return voice->spoken.size() == 4; }));
  EXPECT_EQ(voice->spoken,
            (Lines{"The wheel stops on $300.", "line 1", "BOB, your turn: $0 this round.", "line 2"}));
}

TEST(VoiceSink, HushStopsWhatIsSaidAndDropsWhatWaits) {
  std::atomic<HeldVoice*> opened{nullptr};
  VoiceSink sink("spinword", openHeld(opened));
  sink.say(SpeechKind::ScreenLine, "a long line");
  for (int i = 0; i < 500 && opened == nullptr; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  HeldVoice* voice = opened;
  ASSERT_NE(voice, nullptr);
  ASSERT_TRUE(voice->waitFor([&] { return voice->started.size() == 1; }));
  sink.say(SpeechKind::ScreenLine, "waiting");
  sink.hush();
  sink.say(SpeechKind::Notice, "Speech off");
  ASSERT_TRUE(voice->waitFor([&] { return voice->spoken.size() == 1; }));
  EXPECT_EQ(voice->stopped, Lines{"a long line"});
  EXPECT_EQ(voice->spoken, Lines{"Speech off"});
}

TEST(VoiceSink, ANewScreenDropsTheOldScreensWaitingLinesButFinishesTheOneBeingSaid) {
  std::atomic<HeldVoice*> opened{nullptr};
  VoiceSink sink("spinword", openHeld(opened));
  sink.say(SpeechKind::ScreenLine, "Press any key to continue...");
  for (int i = 0; i < 500 && opened == nullptr; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  HeldVoice* voice = opened;
  ASSERT_NE(voice, nullptr);
  ASSERT_TRUE(voice->waitFor([&] { return voice->started.size() == 1; }));
  sink.say(SpeechKind::ScreenLine, "old line");
  sink.say(SpeechKind::Notice, "a message");
  sink.screenCleared();
  sink.say(SpeechKind::ScreenLine, "new line");
  voice->letGo();
  ASSERT_TRUE(voice->waitFor([&] { return voice->spoken.size() == 3; }));
  EXPECT_EQ(voice->spoken, (Lines{"Press any key to continue...", "a message", "new line"}));
}

TEST(VoiceSink, WithoutAVoiceOneWarningAndTheGameGoesOnSilent) {
  std::atomic<int> opened{0};
  testing::internal::CaptureStderr();
  {
    VoiceSink sink("turnword", [&opened](std::string* notes) {
      ++opened;
      *notes = "speech-dispatcher: not running; eSpeak NG: no voice data";
      return std::unique_ptr<Voice>();
    });
    for (int i = 0; i < 5; ++i) sink.say(SpeechKind::ScreenLine, "line " + std::to_string(i));
    // What still waits when the program ends is not said: let the thread take it first.
    for (int i = 0; i < 500 && opened == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }  // the thread has ended here
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "turnword: no voice (speech-dispatcher: not running; eSpeak NG: no voice data); playing silent\n");
  EXPECT_EQ(opened, 1);
}

// A sound device that keeps what it is given, or has no device at all.
class KeptSound : public SoundOut {
 public:
  bool play(const std::vector<std::int16_t>& samples, int rate_hz, const std::atomic<bool>&, std::string* why) override {
    if (!device) {
      *why = "no sound (no device)";
      return false;
    }
    played.insert(played.end(), samples.begin(), samples.end());
    played_rate_hz = rate_hz;
    return true;
  }
  void wake() override {}
  bool device = true;
  std::vector<std::int16_t> played;
  int played_rate_hz = 0;
};

double rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

#ifdef SW_WITH_ESPEAK

TEST(Espeak, RendersAPhraseIntoMemoryAsSpeechOfAPlausibleLength) {
  RenderedSpeech speech;
  std::string why;
  ASSERT_TRUE(renderWithEspeak("The wheel stops on $300.", speech, nullptr, &why)) << why;
  ASSERT_GT(speech.rateHz, 8000);
  const double seconds = static_cast<double>(speech.samples.size()) / speech.rateHz;
  EXPECT_GT(seconds, 0.8);  // six words take about two seconds to say
  EXPECT_LT(seconds, 6.0);
  EXPECT_GT(rms(speech.samples), 300.0);  // not silence
  const auto loudest = *std::max_element(speech.samples.begin(), speech.samples.end(),
                                         [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
  EXPECT_GT(std::abs(loudest), 3000);

  RenderedSpeech longer;
  ASSERT_TRUE(renderWithEspeak("The wheel stops on $300. There are 2 T's. ANN, your turn: $600 this round.", longer,
                               nullptr, &why));
  EXPECT_GT(longer.samples.size(), 2 * speech.samples.size());

  const std::atomic<bool> stop{true};
  RenderedSpeech stopped;
  EXPECT_FALSE(renderWithEspeak("A message hushed before it is said.", stopped, &stop, &why));
}

TEST(Espeak, TheVoicePlaysThroughItsSoundAndSaysWhenThereIsNone) {
  KeptSound sound;
  std::string why;
  auto voice = openEspeak(sound, &why);
  ASSERT_NE(voice, nullptr) << why;
  const std::atomic<bool> go_on{false};
  EXPECT_TRUE(voice->speak("Round 1.", go_on, &why));
  EXPECT_GT(sound.played.size(), 1000u);
  EXPECT_GT(sound.played_rate_hz, 8000);

  sound.device = false;
  EXPECT_FALSE(voice->speak("Round 2.", go_on, &why));
  EXPECT_EQ(why, "eSpeak NG: no sound (no device)");
}

#else

TEST(Espeak, RendersAPhraseIntoMemoryAsSpeechOfAPlausibleLength) {
  GTEST_SKIP() << "this build has no eSpeak NG (libespeak-ng-dev was not found)";
}

#endif

#ifdef SW_WITH_SPEECHD

// The service's library is opened when a voice is first asked for; where no service answers
// at the address the player named, none is started there and that is what the player is
// told, not a missing library. Starting one on its own address is
// tests/scripts/speech_service.sh.
TEST(SpeechService, WhenNoServiceAnswersAtTheNamedAddressItSaysSoAndStartsNone) {
  const char* earlier = std::getenv("SPEECHD_ADDRESS");
  const std::string kept = earlier != nullptr ? earlier : "";
  ::setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock", 1);
  std::string why;
  const auto voice = openSpeechDispatcher("speech_voice_tests", &why);
  if (earlier != nullptr) {
    ::setenv("SPEECHD_ADDRESS", kept.c_str(), 1);
  } else {
    ::unsetenv("SPEECHD_ADDRESS");
  }
  EXPECT_EQ(voice, nullptr);
  EXPECT_EQ(why, "not running at SPEECHD_ADDRESS");
}

#endif

}  // namespace
}  // namespace sw
