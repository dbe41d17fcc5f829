#pragma once
// SPDX-License-Identifier: MIT
// Whether the machine has a sound device to play the tones on, for a program that shows no
// window: SDL's silent stand-ins (the dummy and disk drivers) do not count.

namespace sw {

bool soundDeviceExists();

}  // namespace sw
