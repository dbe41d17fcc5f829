#pragma once
// SPDX-License-Identifier: MIT
// What the console model needs from the machine it runs on: time, waiting, sound and the
// presenting of frames. Each back end implements it: the window (SDL2), the terminal
// (curses), the web page, headless (the driver's) and the null one (nothing at all).

#include <cstdint>

namespace sw {

class Display;

// Thrown by a back end at a waiting point to stop the game where it stands (the window was
// closed, or the driver ended the session). Files are only written between waiting points,
// so nothing is left half-written.
struct GameStopped {};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once, when the Display is made; the back end may keep the reference to present
  // its screen and to deliver keys (Display::pressKey).
  virtual void attach(Display& display) = 0;

  // The time of day in seconds since midnight.
  virtual double timeOfDay() = 0;

  // The game polled an empty key queue. Present a changed frame, then sleep until an input
  // event or the next frame is due, delivering any keys that came. Headless: the idle point.
  virtual void idle() = 0;
  // The same, from a game waiting on its own clock as well: it needs to look again within
  // `seconds` even without an event. A back end whose idle wakes on every clock tick anyway
  // need not tell the two apart.
  virtual void idleWithin(double /*seconds*/) { idle(); }

  // Let `seconds` pass while the screen stays live. With `until_key`, return as soon as a
  // key is queued. Used by `pause` (until_key) and the pace of animations (not).
  virtual void wait(double seconds, bool until_key) = 0;

  // Sound. Each returns when the sound has ended.
  virtual void tone(double frequency_hz, double duration_ticks) = 0;
  virtual void rest(double duration_ticks) = 0;
  virtual void click() = 0;
  virtual void bell() = 0;

  // A palette set was put in force (for the driver's record).
  virtual void paletteSetApplied(int /*set*/) {}

  // Called from busy operations of the game so a stopped session can end it.
  virtual void checkpoint() {}
};

}  // namespace sw
