#pragma once
// SPDX-License-Identifier: MIT
// Numbers as the driver writes them: whole values without a decimal point, others in the
// shortest decimal form that reads back as the same value ("523", "0.055").

#include <string>

namespace sw {

std::string decimalText(double value);

}  // namespace sw
