#pragma once
// SPDX-License-Identifier: MIT
// The output that brings a terminal from what it shows to a new picture: only the cells that
// changed, reached by the shortest cursor moves, with a colour sequence only where the
// colours differ from those in force. It keeps what the terminal shows, so a palette change
// costs the cells whose colour changed and nothing else.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/terminal_picture.h"

namespace sw {

struct TermCursor {
  int row = 0;  // 0-based cell of the picture
  int col = 0;
  bool visible = false;
  friend bool operator==(const TermCursor&, const TermCursor&) = default;
};

class TerminalPainter {
 public:
  explicit TerminalPainter(ColourDepth depth) : depth_(depth) {}

  ColourDepth depth() const { return depth_; }
  // Whether a line feed moves the cursor straight down (the terminal's output is not turning
  // it into a new line); then the painter may use it as the shortest move down.
  void setBareLineFeed(bool bare) { bare_line_feed_ = bare; }
  // The terminal's size in cells; a change repaints everything.
  void setTerminalSize(int rows, int cols);
  // The terminal's contents are unknown (something else wrote to it): repaint everything.
  void invalidate() { whole_ = true; }

  // Appends to `out` what turns the terminal's screen into `picture` (placed at the top
  // left) with the cursor as given.
  void paint(const TermPicture& picture, const TermCursor& cursor, std::string& out);
  // Appends a screen holding only `text`, its words wrapped to the terminal's width; the
  // next paint repaints everything.
  void paintNotice(std::string_view text, std::string& out);
  // Appends what leaves the terminal as the program found it: plain colours, cursor shown.
  void finish(std::string& out);

 private:
  void moveTo(int row, int col, std::string& out);
  void planMove(int row, int col);  // into move_
  void fillGap(const TermPicture& picture, int row, int col, std::string& out);
  // The character that shows `cell` in the colours in force, if they can.
  std::optional<char32_t> formUnder(const TermCell& cell) const;
  // Puts in force colours that can show `cell`, changing as few as it can.
  void takeColoursOf(const TermCell& cell, std::string& out);
  void appendColour(bool background, TermColour colour, std::string& out) const;
  void showCursor(bool visible, std::string& out);
  // The terminal's cells beyond the picture, in the margin's colour.
  void paintMargin(const TermPicture& picture, std::string& out);

  ColourDepth depth_;
  int term_rows_ = 0;
  int term_cols_ = 0;
  bool whole_ = true;
  bool bare_line_feed_ = false;
  std::vector<TermCell> shown_;  // picture cells as the terminal shows them
  std::vector<std::size_t> remaining_;
  std::string move_;
  std::string other_;
  int shown_rows_ = 0;
  int shown_cols_ = 0;
  // The terminal's cursor and colours; nothing = not known.
  std::optional<int> at_row_;
  std::optional<int> at_col_;
  std::optional<TermColour> fg_;
  std::optional<TermColour> bg_;
  std::optional<bool> cursor_shown_;
  std::optional<TermColour> margin_;  // the margin's colour as shown
};

inline constexpr char32_t kLowerHalfBlock = U'\u2584';

// UTF-8 of one code point.
void appendUtf8(char32_t cp, std::string& out);

}  // namespace sw
