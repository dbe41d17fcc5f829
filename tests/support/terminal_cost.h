#pragma once
// SPDX-License-Identifier: MIT
// The terminal output the game's screens cost: a back end that brings a model terminal up to
// date at every frame the terminal back end could present (each step of an animation, each
// poll of the keys), and counts the bytes that takes. With the terminal's own palette, a
// frame is the palette's changed entries and the changed cells.

#include <cstdint>
#include <string>

#include "console/display.h"
#include "console/null_backend.h"
#include "console/terminal/terminal_painter.h"
#include "console/terminal/terminal_palette.h"
#include "console/terminal/terminal_picture.h"

namespace sw::test {

class PaintingBackend : public NullBackend {
 public:
  explicit PaintingBackend(ColourDepth depth, int rows = 30, int cols = 80) : depth_(depth), painter_(depth) {
    painter_.setTerminalSize(rows, cols);
    painter_.setBareLineFeed(true);  // as curses leaves the terminal
  }

  void attach(Display& display) override { display_ = &display; }
  void idle() override { present(); }
  void wait(double, bool) override { present(); }

  // Brings the terminal up to date with the screen; returns the bytes that took.
  std::size_t present() {
    if (display_ == nullptr) return 0;
    buildPicture(*display_, depth_, picture_, cellShape);
    TermCursor cursor;
    cursor.row = display_->cursorRow() - 1;
    cursor.col = display_->cursorCol() - 1;
    cursor.visible = display_->mode() == Mode::Text && display_->cursorVisible();
    last_.clear();
    if (repaintEverything) painter_.invalidate();
    if (depth_ == ColourDepth::OwnPalette) {
      if (repaintEverything) palette_.invalidate();
      palette_.show(shownPalette(*display_), last_);
    }
    painter_.paint(picture_, cursor, last_);
    bytes += last_.size();
    ++frames;
    return last_.size();
  }

  const std::string& lastOutput() const { return last_; }
  const TermPicture& picture() const { return picture_; }

  std::uint64_t bytes = 0;
  int frames = 0;
  // The baseline: every frame sent whole, as a terminal program that redraws would.
  bool repaintEverything = false;
  CellShape cellShape = CellShape::Halves;

 private:
  Display* display_ = nullptr;
  ColourDepth depth_;
  TerminalPainter painter_;
  TerminalPalette palette_{TerminalPalette::Kind::Osc4, {}};
  TermPicture picture_;
  std::string last_;
};

}  // namespace sw::test
