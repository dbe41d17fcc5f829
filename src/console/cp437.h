#pragma once
// SPDX-License-Identifier: MIT
// Code page 437: the character set of the screen and the files.

#include <cstdint>
#include <string>
#include <string_view>

namespace sw {

// The Unicode code point of a code page 437 byte as the screen shows it (1 is U+263A,
// 24 is U+2191, 127 is U+2302); 0 shows as a blank (U+0020).
char32_t cp437ToUnicode(std::uint8_t code);

// UTF-8 text to code page 437 bytes; characters outside the code page are dropped.
std::string cp437(std::string_view utf8);

// Code page 437 bytes to UTF-8, each byte as cp437ToUnicode shows it.
std::string utf8FromCp437(std::string_view cp437_bytes);

// The code page 437 byte of a code point, or -1 when the code page lacks it.
int unicodeToCp437(char32_t code_point);

}  // namespace sw
