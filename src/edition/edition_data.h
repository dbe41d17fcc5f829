#pragma once
// SPDX-License-Identifier: MIT
// The larger data of the two editions, for their records: the screens with the palette sets,
// and the drawings.

#include "edition/edition.h"

namespace sw {

extern const ScreenShape kSpinwordScreen;
extern const ScreenShape kTurnwordScreen;

// The wheel around its centre `c`: SPINWORD's on its one page, TURNWORD's on page 1.
Drawing spinwordWheel(PixelPoint c);
Drawing turnwordWheel(PixelPoint c);
// TURNWORD's legend bar at the left and the black band behind the prompt rows.
Drawing turnwordFrameShapes();

}  // namespace sw
