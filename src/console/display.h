#pragma once
// SPDX-License-Identifier: MIT
// The console layer: a text grid over a 16-colour pixel screen, the palette, the drawing pen,
// the keyboard with its key events and lock-key byte, tones, the clock and random numbers.
// Every screen, sound and key of the game goes through one Display.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/colour.h"
#include "console/screen_shape.h"
#include "console/keys.h"
#include "console/packed_pixels.h"
#include "console/speech.h"

namespace sw {

enum class Mode { Text, Graphics };

struct Cell {
  std::uint8_t ch = 0;  // code page 437; 0 shows as a blank
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool printed = false;  // printed since the last clear
};

// One screen's contents: the text grid and, in the graphics mode, the pixels.
struct Page {
  int rows = 0;
  int cols = 0;
  int widthPx = 0;
  int heightPx = 0;
  std::vector<Cell> cells;            // rows x cols
  std::vector<std::uint8_t> pixels;   // width x height attributes; empty for the text screen
  // Per pixel row, the change count (Display::changeCount) by which it was last written: a
  // reader that saw count C need only look at the rows stamped later.
  std::vector<std::uint64_t> rowStamps;

  Cell& cell(int row, int col) { return cells[static_cast<std::size_t>((row - 1) * cols + (col - 1))]; }
  const Cell& cell(int row, int col) const {
    return cells[static_cast<std::size_t>((row - 1) * cols + (col - 1))];
  }
};

// The pen of the drawing command strings. The point is kept in 1/256 pixel.
struct Pen {
  std::int64_t x256 = 0;
  std::int64_t y256 = 0;
  std::uint8_t attr = 0;
  int angleDeg = 0;
  bool blank = false;
  bool noUpdate = false;

  friend bool operator==(const Pen&, const Pen&) = default;
};

// What a drawing reads and leaves behind besides the pixels: the colours and the pen.
struct DrawingState {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  Pen pen;

  friend bool operator==(const DrawingState&, const DrawingState&) = default;
};

// A drawing command string outside the language (an error of the calling code).
struct DrawError {
  std::string commands;
  std::string message;
};

class Display {
 public:
  Display(const ScreenShape& shape, Backend& backend);
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  const ScreenShape& shape() const { return shape_; }

  // ---- Screens and text ----
  void textMode();
  // SPINWORD has one page: both arguments 0. Entering from the text mode clears the screen
  // and loads the default palette; again in the graphics mode only the pages change.
  void graphicsMode(int written_page = 0, int shown_page = 0);
  void clear();
  void locate(int row, int col, std::optional<bool> cursor_visible = std::nullopt);
  // Text is code page 437 bytes.
  void print(std::string_view text, bool line_end);
  void printNumber(double value, bool line_end);
  void printUsing(std::string_view format, double value);
  void setColor(int fg, std::optional<int> bg = std::nullopt);

  // ---- Palette ----
  void setPaletteSet(int set);  // 1 to 5
  void resetPalette();

  // ---- Pixels and the pen ----
  void fillBox(int x1, int y1, int x2, int y2, int attr);
  void paint(int x, int y, std::optional<int> fill = std::nullopt,
             std::optional<int> border = std::nullopt);
  void placePen(int x, int y);
  void circle(int cx, int cy, int radius, int attr, std::optional<double> start_rad = std::nullopt,
              std::optional<double> end_rad = std::nullopt);
  // Runs one drawing command string from the pen's current point. A string outside the
  // language throws DrawError naming it, and leaves what was drawn before it.
  void draw(std::string_view commands);
  // A straight line, both ends included, clipped to the screen.
  void line(int x1, int y1, int x2, int y2, int attr);
  void setPixel(int x, int y, int attr);  // clipped
  Pen& pen() { return pen_; }
  DrawingState drawingState() const { return DrawingState{fg_, bg_, pen_}; }
  void setDrawingState(const DrawingState& state);
  // The written page's pixels (empty on the text screen), and all of them put back at once
  // from a packed copy of as many, as the drawing that made them would leave them.
  const std::vector<std::uint8_t>& writtenPixels() const;
  void putPixels(const PackedPixels& pixels);

  // ---- Sound ----
  void tone(double frequency_hz, double duration_ticks);
  void rest(double duration_ticks);
  void click();
  void bell();

  // ---- Keyboard ----
  // Keys and key events are taken in the order they were pressed, from one queue. A key
  // event (an event key armed when it was pressed) runs its action at the first step
  // boundary at which it is first in line: a key read, a pause, a tone or a rest. It runs
  // only if its key is still armed then; a disarmed one is dropped. Keys pressed after it
  // stay queued for whatever reads next.
  //
  // Never waits: "" when no key is queued or when a key event ran instead, one character, or
  // character 0 and the scan code.
  std::string readKey();
  // The same, for a poll that watches the clock too: the back end may sleep until a key
  // comes or `seconds` have passed, not past that.
  std::string readKeyWithin(double seconds);
  // Polls readKey until a key arrives and returns it (consumed).
  std::string waitKey();
  void onKey(KeyEvent event, std::function<void()> action);
  void armKey(KeyEvent event);
  void disarmKey(KeyEvent event);
  bool armed(KeyEvent event) const;
  // A key pressed by the user (called by back ends). It joins the queue; an event key armed
  // at this moment joins it as a key event.
  void pressKey(const std::string& key);
  // One of the window's keys for spoken play (called by back ends). It joins the same queue
  // and is answered at the first step boundary at which it is first in line, so it reads
  // what the keys pressed before it made; it is no key to the game.
  void pressSpeechKey(SpeechRequest request);
  // A key or key event is queued (a reading key of spoken play is neither).
  bool keyQueued() const;
  // A step boundary: runs the key event first in line, if one is. Returns whether an action
  // ran.
  bool runKeyEvent();

  // ---- Lock keys ----
  std::uint8_t keyLocks() const { return locks_; }
  void saveKeyLocks();
  void setKeyLocks(std::uint8_t byte);
  void restoreKeyLocks();
  void forceCapsLock() { setKeyLocks(lockbit::CapsLock); }

  // ---- Time and random numbers ----
  double seconds();  // time of day
  void pause(int whole_seconds);  // a key ends it early and stays queued
  // One step of an animation: `seconds` pass with the screen live; keys are queued.
  void pace(double seconds);
  double random();  // uniform in [0, 1)
  void seedRandom(double seed);

  // ---- Line entry ----
  std::string promptText(std::string_view prompt);
  std::int16_t promptNumber(std::string_view prompt);

  // ---- Spoken play ----
  // The program's voice, and whether it speaks from the start. Without a voice nothing is
  // said and nothing is kept. The lines of the text screen are said as they are printed.
  void setSpeech(SpeechSink* sink, bool on);
  bool speaking() const { return speech_ != nullptr && speech_on_; }
  // One message; `text` is code page 437 like everything printed.
  void say(SpeechKind kind, std::string_view text);
  // The game's answers to the reading keys (the board, the used letters, the money).
  void onSpeechRequest(std::function<void(SpeechRequest)> handler);
  // Answers one of the window's keys for spoken play now.
  void requestSpeech(SpeechRequest request);

  // A note beside the screen on what the program waits for (Backend::statusNote).
  void statusNote(std::string_view note);

  // ---- What is on the screen (for back ends, the driver and tests) ----
  Mode mode() const { return mode_; }
  int rows() const;  // of the current screen
  int cols() const;
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_ > cols() ? cols() : col_; }
  bool cursorVisible() const { return cursor_visible_; }
  int writtenPage() const { return written_; }
  int shownPage() const { return shown_; }
  int paletteSetInForce() const { return palette_set_; }
  int foreground() const { return fg_; }
  const Palette& palette() const { return palette_; }
  // The page shown now (the text screen in the text mode).
  const Page& shown() const;
  // A graphics page, or the text screen for -1.
  const Page& page(int index) const;
  // The shown screen as 8-bit RGB, width x height x 3 bytes.
  void renderRgb(std::vector<std::uint8_t>& out, int& width, int& height) const;
  // Grows with every change that alters what the screen shows.
  std::uint64_t changeCount() const { return changes_; }

 private:
  Page& written();
  void touch() { ++changes_; }
  // Stamps pixel rows [first, end) of `page` (clipped) as written by the coming change.
  void stampRows(Page& page, std::int64_t first, std::int64_t end) const;
  void putChar(std::uint8_t ch);
  void newLine();
  void scrollUp();
  void drawGlyph(Page& page, int row, int col);
  std::string readLine();
  // The text printed on the text screen since the last line end or move, said as one line.
  void sayPrintedLine();
  std::string readKeyIdling(std::optional<double> within_seconds);

  const ScreenShape& shape_;
  Backend& backend_;

  Mode mode_ = Mode::Text;
  Page text_;
  std::vector<Page> pages_;
  int written_ = 0;
  int shown_ = 0;
  int row_ = 1;
  int col_ = 1;
  bool cursor_visible_ = false;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  Palette palette_{};
  int palette_set_ = 0;
  Pen pen_;

  struct QueuedKey {
    std::string key;
    std::optional<KeyEvent> event;  // armed when it was pressed
    std::optional<SpeechRequest> reading;  // a reading key of spoken play, not a key
  };
  std::deque<QueuedKey> queue_;
  std::array<std::function<void()>, kKeyEventCount> actions_{};
  std::array<bool, kKeyEventCount> armed_{};
  std::uint8_t locks_ = 0;
  std::uint8_t saved_locks_ = 0;

  // The flood fill's working space, kept from one fill to the next.
  struct FillPoint {
    int x = 0;
    int y = 0;
  };
  std::vector<std::uint64_t> fill_seen_;  // a bit per pixel, all 0 between fills
  std::vector<FillPoint> fill_seeds_;
  std::vector<FillPoint> fill_runs_;  // the runs filled: left end, then right end

  std::uint64_t rng_state_ = 0x853c49e6748fea9bULL;
  std::uint64_t changes_ = 0;

  SpeechSink* speech_ = nullptr;
  bool speech_on_ = false;
  std::string printed_line_;
  std::string last_said_;  // UTF-8
  std::function<void(SpeechRequest)> speech_requests_;
};

// The printed form of a number in running text: a sign position (blank or "-"), the digits
// of the value rounded to a whole number, one blank.
std::string numberText(double value);

// A number through a format of "$$" and "#" fields; too wide a value is printed in full after
// a "%".
std::string formatUsing(std::string_view format, double value);

// The item rules of line entry. Returns the item, or nothing when the line must be asked for
// again ("Redo from start").
std::optional<std::string> parseLineItem(std::string_view line);
// The number rules: nothing for "Redo from start"; an out-of-range value sets *overflow.
std::optional<std::int16_t> parseLineNumber(std::string_view line, bool* overflow);

}  // namespace sw
