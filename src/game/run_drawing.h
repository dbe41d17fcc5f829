#pragma once
// SPDX-License-Identifier: MIT
// Runs a drawing of the edition (the wheel, the board's frame shapes) on the display.

#include "edition/drawing.h"

namespace sw {

class Display;

// Runs the steps of `drawing`, in order.
void runDrawing(Display& display, const Drawing& drawing);

}  // namespace sw
