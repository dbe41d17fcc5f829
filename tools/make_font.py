#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes src/console/font_data.cpp: the 256 code page 437 glyphs in 8 x 16 and 8 x 14.

The glyphs come from the public-domain VGA console fonts of Debian's console-setup-linux
(Uni2-VGA16.psf.gz and Uni2-VGA14.psf.gz), put into code page 437 order through the Unicode
tables the fonts carry. A glyph one font lacks is taken from the other (the two share their
letter rows, so 14 rows become 16 by two blank rows below, and 16 become 14 by dropping the
two blank rows below). The shade, block and box-drawing characters are drawn here so they
fill the cell and join up (the fonts draw double lines as single ones), and so are the four
pointers they lack.

    python3 tools/make_font.py [FONT_DIR] > src/console/font_data.cpp
"""

import gzip
import struct
import sys

FONT_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"

# Codes 0 to 31 show these pictures (0 a blank); 127 shows a house; 128 to 255 as the codec.
LOW_GLYPHS = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]

# Pointers and triangles the fonts lack or show as arrows (16 and 17 as 26 and 27, 30 and
# 31 as 24 and 25).
POINTERS = {
    30: [0x00, 0x00, 0x00, 0x00, 0x10, 0x38, 0x38, 0x7C, 0x7C, 0xFE, 0xFE, 0x00, 0x00, 0x00],
    31: [0x00, 0x00, 0x00, 0x00, 0xFE, 0xFE, 0x7C, 0x7C, 0x38, 0x38, 0x10, 0x00, 0x00, 0x00],
    16: [0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00],
    17: [0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00, 0x00],
}


BLANK_CODES = (0, 32, 255)


def code_point(code):
    if code < 32:
        return LOW_GLYPHS[code]
    if code == 127:
        return 0x2302
    return ord(bytes([code]).decode("cp437"))


def load_psf1(path):
    """Returns (height, {code point: rows}) of a PSF1 font with a Unicode table."""
    data = gzip.open(path).read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    if not mode & 2:
        sys.exit(f"{path}: the font has no Unicode table")
    table = data[4 + count * height:]
    glyphs = {}
    glyph, i, in_sequence = 0, 0, False
    while i + 1 < len(table) and glyph < count:
        (value,) = struct.unpack_from("<H", table, i)
        i += 2
        if value == 0xFFFF:
            glyph, in_sequence = glyph + 1, False
        elif value == 0xFFFE:
            in_sequence = True  # combining sequences are not single characters
        elif not in_sequence and value not in glyphs:
            start = 4 + glyph * height
            glyphs[value] = list(data[start:start + height])
    return height, glyphs


# The box-drawing characters by their arms: up, down, left, right; 0 none, 1 single, 2 double.
# The fonts draw the double lines as single ones, so all of them are drawn here alike.
BOX_ARMS = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0), 182: (2, 2, 1, 0),
    183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0), 186: (2, 2, 0, 0),
    187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 198: (1, 1, 0, 2),
    199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2),
    207: (1, 0, 2, 2), 208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1),
    211: (2, 0, 0, 1), 212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0), 218: (0, 1, 0, 1),
}

# Lines as the VGA fonts draw them: a single vertical in columns 3 and 4, a double one in
# columns 2-3 and 5-6; a single horizontal in row 7, a double one in rows 5 and 7.
ROW_SINGLE, ROW_TOP, ROW_BOTTOM = 7, 5, 7


def drawn_box(code, height):
    up, down, left, right = BOX_ARMS[code]
    last = height - 1
    grid = [[False] * 8 for _ in range(height)]

    def hline(row, x0, x1):
        for x in range(x0, x1 + 1):
            grid[row][x] = True

    def vline(cols, y0, y1):
        for y in range(y0, y1 + 1):
            for x in cols:
                grid[y][x] = True

    vertical = max(up, down)
    horizontal = max(left, right)
    if vertical == 2 and horizontal == 2:
        # Each stroke of a double line is broken where an arm leaves on its side.
        for cols, arm in (((2, 3), left), ((5, 6), right)):
            if not (up or down):
                continue
            if arm:
                if up:
                    vline(cols, 0, ROW_TOP)
                if down:
                    vline(cols, ROW_BOTTOM, last)
            else:
                vline(cols, 0 if up else ROW_TOP, last if down else ROW_BOTTOM)
        for row, arm in ((ROW_TOP, up), (ROW_BOTTOM, down)):
            if not (left or right):
                continue
            if arm:
                if left:
                    hline(row, 0, 3)
                if right:
                    hline(row, 5, 7)
            else:
                hline(row, 0 if left else 2, 7 if right else 6)
    elif vertical == 2:
        # A single horizontal meets a double vertical at its near stroke, or crosses it.
        if up or down:
            vline((2, 3, 5, 6), 0 if up else ROW_SINGLE, last if down else ROW_SINGLE)
        if up and down and not (left and right):
            if left:
                hline(ROW_SINGLE, 0, 3)
            if right:
                hline(ROW_SINGLE, 5, 7)
        elif left or right:
            hline(ROW_SINGLE, 0 if left else 2, 7 if right else 6)
    elif horizontal == 2:
        # A single vertical meets a double horizontal at its near stroke, or crosses it.
        for row in (ROW_TOP, ROW_BOTTOM):
            hline(row, 0 if left else 3, 7 if right else 4)
        if up and down and not (left and right):
            vline((3, 4), 0, last)
        elif left and right:
            if up:
                vline((3, 4), 0, ROW_TOP)
            if down:
                vline((3, 4), ROW_BOTTOM, last)
        else:
            vline((3, 4), 0 if up else ROW_TOP, last if down else ROW_BOTTOM)
    else:
        if up or down:
            vline((3, 4), 0 if up else ROW_SINGLE, last if down else ROW_SINGLE)
        if left or right:
            hline(ROW_SINGLE, 0 if left else 3, 7 if right else 4)
    return [sum(0x80 >> x for x in range(8) if grid[y][x]) for y in range(height)]


def drawn_block(code, height):
    """The glyphs drawn here: the pointers, and shades and blocks that tile without gaps."""
    half = height // 2
    patterns = {
        176: lambda r: 0x11 if r % 2 == 0 else 0x44,  # light shade
        177: lambda r: 0x55 if r % 2 == 0 else 0xAA,  # medium shade
        178: lambda r: 0xEE if r % 2 == 0 else 0xBB,  # dark shade: the light one inverted
        219: lambda r: 0xFF,                          # full block
        220: lambda r: 0xFF if r >= half else 0x00,   # lower half
        221: lambda r: 0xF0,                          # left half
        222: lambda r: 0x0F,                          # right half
        223: lambda r: 0xFF if r < half else 0x00,    # upper half
    }
    if code in POINTERS:
        return resized(POINTERS[code], height)
    if code in BOX_ARMS:
        return drawn_box(code, height)
    if code not in patterns:
        return None
    return [patterns[code](r) for r in range(height)]


def resized(rows, height):
    if len(rows) == height:
        return rows
    if len(rows) == 14 and height == 16:
        return rows + [0, 0]
    if len(rows) == 16 and height == 14:
        if rows[14:] == [0, 0]:
            return rows[:14]
        return rows[1:15]
    raise ValueError("unexpected glyph height")


def lookup(font, cp):
    return font.get(cp)


def build(height, own, other):
    glyphs = []
    for code in range(256):
        rows = drawn_block(code, height)
        if rows is None:
            # Some entries of a font's table are empty glyphs; only the blanks may be empty.
            blank = code in BLANK_CODES
            found = lookup(own, code_point(code))
            if found is None or (not blank and not any(found)):
                found = lookup(other, code_point(code))
            if found is None or (not blank and not any(found)):
                sys.exit(f"no glyph for code {code} (U+{code_point(code):04X})")
            rows = resized(found, height)
        glyphs.append(rows)
    return glyphs


def emit(name, height, glyphs):
    print(f"const std::array<std::uint8_t, 256 * {height}> {name} = {{")
    for code, rows in enumerate(glyphs):
        # Code points rather than the characters: a backslash would end the comment early.
        print("    " + ", ".join(f"0x{b:02X}" for b in rows) + f",  // {code} U+{code_point(code):04X}")
    print("};")


def main():
    h16, f16 = load_psf1(f"{FONT_DIR}/Uni2-VGA16.psf.gz")
    h14, f14 = load_psf1(f"{FONT_DIR}/Uni2-VGA14.psf.gz")
    if (h16, h14) != (16, 14):
        sys.exit("unexpected font heights")
    # The glyphs are the console fonts' (public domain); the drawn ones are ours (MIT).
    print("// SPDX-License-Identifier: LicenseRef-public-domain AND MIT")
    print("// Generated by tools/make_font.py from the public-domain VGA console fonts Uni2-VGA16 and")
    print("// Uni2-VGA14 (Debian console-setup-linux); remake with")
    print("//   python3 tools/make_font.py > src/console/font_data.cpp")
    print("// The code page 437 glyphs, one byte per pixel row, bit 7 the leftmost pixel.")
    print('#include "console/font.h"')
    print()
    print("namespace sw {")
    print()
    emit("kFont8x16", 16, build(16, f16, f14))
    print()
    emit("kFont8x14", 14, build(14, f14, f16))
    print()
    print("}  // namespace sw")


if __name__ == "__main__":
    main()
