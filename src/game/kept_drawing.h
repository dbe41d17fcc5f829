#pragma once
// SPDX-License-Identifier: MIT
// A drawing's pixels follow from the page it starts on, the colours and the pen, and nothing
// else. The wheel is drawn on the same cleared page at every set-up, so its first drawing is
// kept whole and a later one from the same start is put back from it.

#include "edition/drawing.h"

namespace sw {

class Display;

// Runs `drawing` as runDrawing does, or puts back the pixels, colours and pen that a run of
// the same drawing from the same page, colours and pen left (the same pictures either way).
void runDrawingKept(Display& display, const Drawing& drawing);

}  // namespace sw
