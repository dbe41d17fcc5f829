// SPDX-License-Identifier: MIT
// The terminal's palette: the query, its replies, and the sequences that set and give back
// the entries.
#include "console/terminal/terminal_palette.h"

#include <algorithm>
#include <cstring>

namespace sw {
namespace {

// Talks to a terminal about its first 16 colour entries in escape sequences, in both directions.
// Bytes from the terminal go through feed(), which cuts complete replies out of a buffer, hands
// colour reports to takeString() and leaves everything else for the keyboard reader. The colours
// gathered there can serve as the originals of a TerminalPalette, whose show() sends differences
// against what it last sent and whose restore() undoes them. Both directions append to strings and
// do no input or output themselves.
constexpr char kHex[] = "0123456789abcdef";

void appendHex2(std::uint8_t v, std::string& out) {
  out.push_back(kHex[v >> 4]);
  out.push_back(kHex[v & 15U]);
}

void appendNumber(int v, std::string& out) { out += std::to_string(v); }

// A colour component of an X colour name "rgb:R/G/B", of 1 to 4 hex digits each.
std::optional<std::uint8_t> component(std::string_view hex) {
  if (hex.empty() || hex.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (const char c : hex) {
    // Upper case is folded to lower. strchr also matches the terminating zero, so a zero byte in
    // the input is caught by the second test below.
    const char* at = std::strchr(kHex, c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    if (at == nullptr || *at == '\0') return std::nullopt;
    value = value * 16 + static_cast<unsigned>(at - kHex);
  }
  // Scales by the largest value of that many digits, rounding to nearest: "f" gives (15 * 255 + 7)
  // / 15 = 255, and "8000" gives 128.
  const unsigned top = (1U << (4 * hex.size())) - 1;
  return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

std::optional<Rgb> parseColour(std::string_view spec) {
  if (spec.substr(0, 4) != "rgb:") return std::nullopt;
  spec.remove_prefix(4);
  Rgb rgb;
  std::uint8_t* parts[] = {&rgb.r, &rgb.g, &rgb.b};
  for (int i = 0; i < 3; ++i) {
    // Blue takes all that is left, so trailing text makes it too long or not hex and the whole
    // colour is refused.
    const std::size_t slash = i < 2 ? spec.find('/') : spec.size();
    if (slash == std::string_view::npos) return std::nullopt;
    const auto c = component(spec.substr(0, slash));
    if (!c) return std::nullopt;
    *parts[i] = *c;
    spec.remove_prefix(i < 2 ? slash + 1 : slash);
  }
  return rgb;
}

// The Linux console's palette is in the order of its own attributes (red and blue swapped).
constexpr int kConsoleEntry[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace

void PaletteReplies::takeString(std::string_view body) {
  // "4;N;rgb:..." (entry N's colour).
  if (body.substr(0, 2) != "4;") return;
  body.remove_prefix(2);
  const std::size_t semi = body.find(';');
  if (semi == std::string_view::npos || semi == 0 || semi > 2) return;
  int entry = 0;
  for (const char c : body.substr(0, semi)) {
    if (c < '0' || c > '9') return;
    entry = entry * 10 + (c - '0');
  }
  if (entry >= 16) return;
  // A colour that does not parse leaves the entry as it was.
  if (const auto rgb = parseColour(body.substr(semi + 1))) entries_[static_cast<std::size_t>(entry)] = rgb;
}

void PaletteReplies::feed(std::string_view bytes) {
  partial_.append(bytes);
  std::size_t at = 0;
  while (at < partial_.size()) {
    if (partial_[at] != '\x1b') {
      others_.push_back(partial_[at++]);
      continue;
    }
    // A lone ESC may be the start of a reply split between two reads.
    if (at + 1 >= partial_.size()) break;  // the rest comes later
    const char kind = partial_[at + 1];
    if (kind == ']') {
      // An operating system command, ended by BEL or ESC backslash.
      const std::size_t bel = partial_.find('\a', at + 2);
      const std::size_t st = partial_.find("\x1b\\", at + 2);
      // npos is the largest value, so min picks whichever end comes first, and npos only when
      // neither has arrived.
      const std::size_t end = std::min(bel, st);
      if (end == std::string::npos) break;
      takeString(std::string_view(partial_).substr(at + 2, end - at - 2));
      at = end + (end == bel ? 1 : 2);
      continue;
    }
    if (kind == '[' && at + 2 >= partial_.size()) break;
    if (kind == '[' && partial_[at + 2] == '?') {
      std::size_t end = at + 3;
      while (end < partial_.size() && ((partial_[end] >= '0' && partial_[end] <= '9') || partial_[end] == ';')) ++end;
      if (end >= partial_.size()) break;
      if (partial_[end] == 'c') {
        // The question mark is kept: ESC [ ? 6 c stores "?6".
        attributes_ = partial_.substr(at + 2, end - at - 2);
        done_ = true;
        at = end + 1;
        continue;
      }
    }
    // Only the ESC is moved here; the bytes after it follow as ordinary ones on the next rounds.
    others_.push_back(partial_[at++]);  // a key's escape sequence: the keys' own
  }
  // What stays is the unfinished sequence, which the next call completes.
  partial_.erase(0, at);
}

bool PaletteReplies::answered() const {
  for (const auto& e : entries_) {
    if (e) return true;
  }
  return false;
}

std::string paletteQuery() {
  std::string q = "\x1b]4";
  for (int i = 0; i < 16; ++i) {
    q += ';';
    appendNumber(i, q);
    q += ";?";
  }
  q += "\a\x1b[c";
  return q;
}

TerminalPalette::TerminalPalette(Kind kind, const std::array<std::optional<Rgb>, 16>& original)
    : kind_(kind), original_(original) {}

// For OSC 4 this is only the fragment ";N;rgb:RR/GG/BB": the caller writes the opening and the
// closing BEL. The console form is complete in itself, with a fixed length and no terminator.
void TerminalPalette::appendEntry(int entry, Rgb rgb, std::string& out) const {
  if (kind_ == Kind::LinuxConsole) {
    out += "\x1b]P";
    out.push_back(kHex[kConsoleEntry[entry]]);
    appendHex2(rgb.r, out);
    appendHex2(rgb.g, out);
    appendHex2(rgb.b, out);
    return;
  }
  out.push_back(';');
  appendNumber(entry, out);
  out += ";rgb:";
  appendHex2(rgb.r, out);
  out.push_back('/');
  appendHex2(rgb.g, out);
  out.push_back('/');
  appendHex2(rgb.b, out);
}

void TerminalPalette::show(const Palette& palette, std::string& out) {
  bool open = false;
  for (int i = 0; i < 16; ++i) {
    const Rgb& want = palette[static_cast<std::size_t>(i)];
    // An unknown entry is an empty optional, which equals no colour, so it is sent.
    if (shown_[static_cast<std::size_t>(i)] == want) continue;
    // One OSC 4 carries every entry that changed.
    if (kind_ == Kind::Osc4 && !open) {
      out += "\x1b]4";
      open = true;
    }
    appendEntry(i, want, out);
    shown_[static_cast<std::size_t>(i)] = want;
    changed_ = true;
  }
  if (open) out.push_back('\a');
}

void TerminalPalette::restore(std::string& out) {
  if (changed_) out += restoreSequence();
  changed_ = false;
  // Must follow the reset, since shown_ still holds the game's colours and show() would skip them.
  invalidate();
}

// Ignores changed_ and covers all 16 entries, altering no state. Reported entries share one OSC 4
// and the others one OSC 104: with only entry 0 reported, the second lists 1 to 15.
std::string TerminalPalette::restoreSequence() const {
  if (kind_ == Kind::LinuxConsole) return "\x1b]R";  // the console's own palette again
  std::string out;
  std::string reset;
  for (int i = 0; i < 16; ++i) {
    const auto& was = original_[static_cast<std::size_t>(i)];
    if (was) {
      if (out.empty()) out += "\x1b]4";
      appendEntry(i, *was, out);
    } else {
      reset += reset.empty() ? "\x1b]104;" : ";";
      appendNumber(i, reset);
    }
  }
  if (!out.empty()) out.push_back('\a');
  if (!reset.empty()) out += reset + "\a";
  return out;
}

}  // namespace sw
