// Placeholder: the drawing command strings (being written).
#include "display/display.h"

namespace sw {
void Display::draw(std::string_view) {}
}  // namespace sw
