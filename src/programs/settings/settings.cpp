// SPDX-License-Identifier: MIT
// The player's settings file and options.
#include "programs/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sw {
namespace {

// A settings file is a few lines; anything much longer is not one.
constexpr std::size_t kLongestFile = 64 * 1024;

// Returns a view into the caller's text, so it lives no longer than that text; blanks alone give
// an empty view. The unsigned char cast matters because std::isspace is undefined for negative
// values.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// `text` as it may go to a terminal: each control byte, and each byte that is not part of a
// printable UTF-8 character, as 0xHH, so a settings file cannot send escape sequences.
std::string shownSafely(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (byte >= 0x20 && byte < 0x7F) {
      length = 1;
    } else if (byte >= 0xC2 && byte <= 0xF4) {
      length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      // The shift keeps the lead byte's own bits: for length 2, 0x7F >> 2 is 0x1F, so C3 A9 gives
      // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
      code = byte & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        // A character cut off by the end of the text reads as 0 here, which fails the continuation
        // test.
        const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
        if ((next & 0xC0) != 0x80) {
          length = 0;
          break;
        }
        code = (code << 6) | (next & 0x3F);
      }
      // Overlong forms, surrogates, beyond U+10FFFF and the C1 controls are not shown as such.
      const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
      // The minimum is looked up by length: E0 80 AF decodes to 0x2F, below the 0x800 that three
      // bytes need, and is refused.
      if (length != 0 && (code < least[length] || code < 0xA0 || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)) {
        length = 0;
      }
    }
    if (length == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", byte);
      out += hex;
      // Only one byte is consumed, so a broken sequence is examined again from its next byte: E2
      // 41 comes out as 0xE2A.
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The whole value must be a number within low and high, both included. For 5 to 120, "30" gives
// 30, "30s" stops before the end, and "121" is out of range; a number too big for int sets ec.
// Callers trim first, as from_chars skips no blanks.
std::optional<int> wholeIn(std::string_view value, int low, int high) {
  int n = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, n);
  if (value.empty() || result.ec != std::errc{} || result.ptr != end || n < low || n > high) return std::nullopt;
  return n;
}

// `used` must name the fallback the caller has stored. Callers add the "--" or the line number in
// front.
std::string badValue(std::string_view key, std::string_view allowed, std::string_view value,
                     std::string_view used) {
  return std::string(key) + " must be " + std::string(allowed) + ", not \"" + std::string(value) + "\"; using " +
         std::string(used);
}

// Reads the file (only read, never written: a link to it, as dotfile managers make, is fine);
// nothing when it is missing. Opened so that nothing can hold the start up (a pipe with no
// writer, a device): anything but a regular file is refused.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::string* problem) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file leaves *problem untouched, so nullopt with an empty problem means there is
    // nothing to read.
    if (errno != ENOENT && errno != ENOTDIR) *problem = "cannot read " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  // Checking the open descriptor, not the path, ties the answer to the very file read below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *problem = path.string() + " is not a regular file; it is not used";
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The message is built before close, which may change errno.
    if (n < 0) {
      *problem = "cannot read " + path.string() + ": " + std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Tested after each chunk, so a huge file is dropped early; exactly 65536 bytes still pass.
    if (text.size() > kLongestFile) {
      *problem = path.string() + " is too long to be a settings file; it is not used";
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

std::string settingsShown(std::string_view text) { return shownSafely(text); }

std::optional<bool> speakValue(std::string_view value) {
  const std::string v = lowered(trimmed(value));
  if (v == "on") return true;
  if (v == "off") return false;
  return std::nullopt;
}

// `limit` is written only on success, where nullopt means no limit. "off" is no number, so n is
// already nullopt and can be assigned as it is; any other text without a valid number returns
// false first.
bool letterSecondsValue(std::string_view value, LetterLimit& limit) {
  const std::string_view v = trimmed(value);
  const auto n = wholeIn(v, kFewestLetterSeconds, kMostLetterSeconds);
  if (lowered(v) != "off" && !n) return false;
  limit = n;
  return true;
}

std::optional<int> volumeValue(std::string_view value) { return wholeIn(trimmed(value), 0, 100); }

std::optional<int> computerPlayersValue(std::string_view value) {
  return wholeIn(trimmed(value), 0, kMostComputerPlayers);
}

// All or nothing: one unknown name, or more names than kMostComputerPlayers, rejects the whole
// list. Blanks around each name are allowed, as in "easy, sharp".
std::optional<std::vector<ComputerLevel>> computerLevelsValue(std::string_view value) {
  std::vector<ComputerLevel> levels;
  value = trimmed(value);
  for (;;) {
    const std::size_t comma = value.find(',');
    const auto level = computerLevelValue(trimmed(value.substr(0, comma)));
    // The size is tested before the push, so the list cannot grow past the limit.
    if (!level || levels.size() == static_cast<std::size_t>(kMostComputerPlayers)) return std::nullopt;
    levels.push_back(*level);
    if (comma == std::string_view::npos) return levels;
    value = value.substr(comma + 1);
  }
}

// Returns an empty string on success, else one message. A bad value does not keep the earlier one
// but puts the default in force: volume 50 from the file, then --volume 500, ends at
// kDefaultVolumePercent. A new setting needs a branch here, an entry in settingsOptions and a line
// in settingsText.
std::string applySetting(Settings& settings, std::string_view key, std::string_view value) {
  const std::string k = lowered(trimmed(key));
  value = trimmed(value);
  if (k == "speak") {
    const auto v = speakValue(value);
    settings.speak = v.value_or(false);
    return v ? "" : badValue(k, "on or off", value, "off");
  }
  if (k == "letter-seconds") {
    const bool good = letterSecondsValue(value, settings.letterLimit);
    // letterSecondsValue left the old limit in place, so the default is stored here to match the
    // message.
    if (!good) settings.letterLimit = kDefaultLetterSeconds;
    return good ? "" : badValue(k, "5 to 120 or off", value, std::to_string(kDefaultLetterSeconds));
  }
  if (k == "volume") {
    const auto v = volumeValue(value);
    settings.volumePercent = v.value_or(kDefaultVolumePercent);
    return v ? "" : badValue(k, "0 to 100", value, std::to_string(kDefaultVolumePercent));
  }
  if (k == "computer-players") {
    const auto v = computerPlayersValue(value);
    settings.computers.count = v.value_or(0);
    return v ? "" : badValue(k, "0 to 3", value, "0");
  }
  if (k == "computer-level") {
    const auto v = computerLevelsValue(value);
    // An empty list means no level was chosen; settingsText then writes the default level's name.
    settings.computers.levels = v.value_or(std::vector<ComputerLevel>{});
    return v ? "" : badValue(k, "easy, fair or sharp (one for each computer, separated by commas)", value,
                             std::string(computerLevelName(kDefaultComputerLevel)));
  }
  if (k == "remember-puzzles" || k == "reduce-flashing") {
    bool& setting = k == "remember-puzzles" ? settings.rememberPuzzles : settings.reduceFlashing;
    const auto v = speakValue(value);
    setting = v.value_or(false);
    return v ? "" : badValue(k, "on or off", value, "off");
  }
  return "unknown setting \"" + std::string(trimmed(key)) +
         "\" (the settings are speak, letter-seconds, volume, computer-players, computer-level, "
         "remember-puzzles, reduce-flashing); ignored";
}

// Lines take effect in order, so a key given twice ends with its later value, and a bad line does
// not stop those after it.
std::vector<std::string> readSettingsText(std::string_view text, Settings& settings) {
  std::vector<std::string> problems;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // The line is cut off before it is handled, so each `continue` below still moves forward. A
    // final newline leaves empty text and counts no extra line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines count too, so the number matches the one an editor shows.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "settings line " + std::to_string(number) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      problems.push_back(where + "\"" + std::string(line) + "\" is not \"key = value\"; ignored");
      continue;
    }
    std::string_view value = line.substr(equals + 1);
    value = value.substr(0, value.find('#'));  // no value holds a '#': the rest is a comment
    const std::string problem = applySetting(settings, line.substr(0, equals), value);
    if (!problem.empty()) problems.push_back(where + problem);
  }
  return problems;
}

// Either pointer may be null, and an empty variable fails the '/' test like a relative one.
// HOME=/home/player alone, with program "spinword", gives /home/player/.config/spinword/settings.
std::optional<std::filesystem::path> settingsPath(std::string_view program, const char* xdg_config_home,
                                                  const char* home) {
  std::filesystem::path base;
  // A relative XDG_CONFIG_HOME is not to be used; then the default applies.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    base = xdg_config_home;
  } else if (home != nullptr && home[0] == '/') {
    base = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return base / std::string(program) / "settings";
}

void readSettingsFile(std::string_view program, Settings& settings, std::vector<std::string>& problems) {
  if (const auto path = settingsPath(program, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))) {
    std::string problem;
    if (const auto text = readSmallFile(*path, &problem)) {
      // These messages quote raw file text; loadSettings passes them through settingsShown before
      // printing.
      for (std::string& p : readSettingsText(*text, settings)) problems.push_back(path->string() + ": " + p);
    }
    if (!problem.empty()) problems.push_back(problem);
  }
}

// The file is read back through applySetting, so the names and values written here must stay ones
// it accepts.
std::string settingsText(const Settings& settings, std::string_view program) {
  const auto onOff = [](bool on) { return on ? "on" : "off"; };
  std::string levels;
  for (const ComputerLevel level : settings.computers.levels) {
    levels += (levels.empty() ? "" : ",") + std::string(computerLevelName(level));
  }
  if (levels.empty()) levels = computerLevelName(kDefaultComputerLevel);
  const std::string name(program);
  return "# The settings of " + name + ", one \"name = value\" a line. A '#' starts a comment, on a line\n"
         "# of its own or after a value. The command line's options of the same names win over\n"
         "# this file (see " + name + " --help). Each value below is the one in force when the file\n"
         "# was written.\n"
         "\n"
         "# Spoken play, the game saying what it shows: on or off (default off).\n"
         "speak = " + onOff(settings.speak) + "\n"
         "# The letter prompt's time limit: 5 to 120 seconds, or off for none (default 15).\n"
         "letter-seconds = " + (settings.letterLimit ? std::to_string(*settings.letterLimit) : "off") + "\n"
         "# The tones' level: 0 to 100, linear in loudness (default 100).\n"
         "volume = " + std::to_string(settings.volumePercent) + "\n"
         "# The last N players are the computer's: 0 to 3 (default 0).\n"
         "computer-players = " + std::to_string(settings.computers.count) + "\n"
         "# Their strength: easy, fair or sharp, one per computer in order or one for all (default fair).\n"
         "computer-level = " + levels + "\n"
         "# No puzzle comes back in a later game until all were played: on or off (default off).\n"
         "remember-puzzles = " + onOff(settings.rememberPuzzles) + "\n"
         "# A calmer start flash and spin, the sounds as they are: on or off (default off).\n"
         "reduce-flashing = " + onOff(settings.reduceFlashing) + "\n";
}

// Returns an empty string on success, else one message. After a failed write the new file is
// removed, as a partial one would be read as settings and would block the next attempt. Folders
// already made stay.
std::string writeNewSettingsFile(const std::filesystem::path& path, std::string_view text) {
  const std::string name = path.string();
  // The folders above it, made for the player alone when missing.
  std::filesystem::path folder;
  // For /a/b/settings this tries /, /a and /a/b in turn, with EEXIST for those present. A bare
  // file name has an empty parent, so nothing is made.
  for (const auto& part : path.parent_path()) {
    folder /= part;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot make the folder " + folder.string() + ": " + std::strerror(errno);
    }
  }
  // O_EXCL makes the test for an existing file and the creation one step, so a file appearing in
  // between is not overwritten. The umask narrows mode 0666.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return name + " exists; it is left as it is (move it away to write a new one)";
    return "cannot write " + name + ": " + std::strerror(errno);
  }
  std::size_t done = 0;
  // write may take only part of the text; the loop goes on from `done`.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Copied first, because close and unlink can change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(path.c_str());
      return "cannot write " + name + ": " + why;
    }
    done += static_cast<std::size_t>(n);
  }
  // Some filesystems report a failed write only at close, so success is not returned before it.
  if (::close(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(path.c_str());
    return "cannot write " + name + ": " + why;
  }
  return "";
}

}  // namespace sw
