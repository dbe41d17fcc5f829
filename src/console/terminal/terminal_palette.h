#pragma once
// SPDX-License-Identifier: MIT
// The terminal's own palette: where the terminal takes palette changes (the OSC 4 sequence
// of xterm and the many terminals that followed it, or the Linux console's ESC ] P), the
// picture is drawn in the 16 palette colour numbers and the terminal's entries are given the
// game's colours; a palette change of the game is then a few short sequences, not a repaint
// of the cells. Every entry changed is given back at the end.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/colour.h"

namespace sw {

// What a terminal answers to paletteQuery(): the colours of its first 16 entries (when it
// takes OSC 4), then its primary device attributes, which every terminal answers last.
class PaletteReplies {
 public:
  // Takes bytes the terminal sent; the bytes that belong to no reply (keys typed meanwhile)
  // are kept in others(), with any unfinished sequence at the end.
  void feed(std::string_view bytes);
  // The device attributes came: nothing more will.
  bool done() const { return done_; }
  // Whether any palette entry was reported.
  bool answered() const;
  const std::array<std::optional<Rgb>, 16>& entries() const { return entries_; }
  // The device attributes' parameters ("?6" for the Linux console, "?64;1;2;6..." for xterm).
  const std::string& attributes() const { return attributes_; }
  std::string others() const { return others_ + partial_; }

 private:
  void takeString(std::string_view body);
  std::string partial_;
  std::array<std::optional<Rgb>, 16> entries_{};
  std::string attributes_;
  std::string others_;
  bool done_ = false;
};

// The query: the first 16 entries' colours, then the device attributes.
std::string paletteQuery();

// A terminal whose palette the game sets.
class TerminalPalette {
 public:
  enum class Kind { Osc4, LinuxConsole };
  // `original`: the entries' colours as the terminal reported them (given back at the end);
  // an entry not reported goes back to the terminal's default.
  TerminalPalette(Kind kind, const std::array<std::optional<Rgb>, 16>& original);

  Kind kind() const { return kind_; }
  // Appends what gives the terminal's entries 0 to 15 the colours of `palette` (ANSI colour
  // number i shows palette[i]), sending only the entries that differ from those shown.
  void show(const Palette& palette, std::string& out);
  // The terminal's entries are not known (it was someone else's): the next show sends all.
  void invalidate() { shown_.fill(std::nullopt); }
  // Appends what gives every entry changed its colour back; the next show sends all.
  void restore(std::string& out);
  // The same, for a rescue: the sequence that gives back every entry this palette may change.
  std::string restoreSequence() const;

 private:
  void appendEntry(int entry, Rgb rgb, std::string& out) const;
  Kind kind_;
  std::array<std::optional<Rgb>, 16> original_;
  std::array<std::optional<Rgb>, 16> shown_{};
  bool changed_ = false;
};

}  // namespace sw
