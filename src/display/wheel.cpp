// Placeholder: the wheel (being written).
#include "display/wheel.h"

#include "display/display.h"

namespace sw {
// Accepts the display, then answers with fixed values: zero for slots and spins, ten blanks for
// the hub, 18 for steps.
Wheel::Wheel(Display& display) : display_(display) {}
std::int16_t Wheel::slotValue(int, int) { return 0; }
std::string Wheel::hubText(std::int16_t) const { return std::string(10, ' '); }
void Wheel::draw() {}
void Wheel::drawFrameShapes() {}
std::int16_t Wheel::spin(int, bool) { return 0; }
int Wheel::stepsFor(double) { return 18; }
}  // namespace sw
