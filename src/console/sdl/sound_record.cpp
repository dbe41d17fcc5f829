// SPDX-License-Identifier: MIT
// The test record of the queued sound.
#include "console/sdl/sound_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sw {
namespace {

// One write may take only part of the data, so the loop goes on from where the last one stopped; a
// result of 0 ends it too, or it could spin forever.
void writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return;  // a test record: a failed write shows as a wrong record
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// An existing file is emptied and reused, so each run starts its record afresh; a link as the last
// part of the path makes the open fail.
int openNew(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

constexpr double kFreshBreakSeconds = 0.25;

}  // namespace

ThreadTimes ThreadTimes::now() {
  ThreadTimes times;
  // "running-ns waiting-ns timeslices"
  const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return times;
  // Zero-filled and read one byte short, so the text stays terminated for sscanf.
  char text[128] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return times;
  unsigned long long running = 0;
  unsigned long long waiting = 0;
  // Both numbers must parse, or both times stay zero.
  if (std::sscanf(text, "%llu %llu", &running, &waiting) == 2) {
    times.running = std::chrono::nanoseconds(running);
    times.waiting = std::chrono::nanoseconds(waiting);
  }
  return times;
}

std::unique_ptr<SoundRecord> SoundRecord::fromEnvironment(int sample_rate_hz) {
  const char* prefix = std::getenv("SW_SOUND_RECORD");
  if (prefix == nullptr || *prefix == '\0') return nullptr;
  const int samples = openNew(std::string(prefix) + ".raw");
  const int notes = openNew(std::string(prefix) + ".txt");
  // Both files or none: whichever did open is closed again here, since no SoundRecord exists yet
  // to own it.
  if (samples < 0 || notes < 0) {
    if (samples >= 0) ::close(samples);
    if (notes >= 0) ::close(notes);
    std::fprintf(stderr, "the sound record %s cannot be written\n", prefix);
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<SoundRecord>(new SoundRecord(samples, notes, sample_rate_hz));
}

SoundRecord::SoundRecord(int samples_fd, int notes_fd, int sample_rate_hz)
    : samples_fd_(samples_fd), notes_fd_(notes_fd), rate_(sample_rate_hz) {}

SoundRecord::~SoundRecord() {
  ::close(samples_fd_);
  ::close(notes_fd_);
}

void SoundRecord::queued(const std::vector<std::int16_t>& samples) {
  writeAll(samples_fd_, samples.data(), samples.size() * sizeof(std::int16_t));
}

void SoundRecord::zeros(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and the negative remainders
  // late() can pass.
  if (!(seconds > 0)) return;
  const std::vector<std::int16_t> quiet(static_cast<std::size_t>(std::lround(seconds * rate_)), 0);
  queued(quiet);
}

void SoundRecord::silence(double seconds) { zeros(seconds); }

void SoundRecord::fresh() {
  writeAll(notes_fd_, "fresh\n", 6);
  zeros(kFreshBreakSeconds);
}

// With a gap of 0.050 s, 0.020 waited and 0.010 blocked, the note starts "late 50.00 20.00 10.00"
// and 0.020 s of zeros follow; the busy time is only noted, never subtracted.
void SoundRecord::late(double gap_seconds, double waited_seconds, double blocked_seconds, double busy_seconds) {
  char line[128];
  const int n = std::snprintf(line, sizeof line, "late %.2f %.2f %.2f %.2f\n", gap_seconds * 1000, waited_seconds * 1000,
                              blocked_seconds * 1000, busy_seconds * 1000);
  if (n > 0) writeAll(notes_fd_, line, static_cast<std::size_t>(n));
  // The part of the gap that the machine does not explain is the game's own.
  zeros(gap_seconds - waited_seconds - blocked_seconds);
}

}  // namespace sw
