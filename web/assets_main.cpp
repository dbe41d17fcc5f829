// SPDX-License-Identifier: MIT
// web_assets: a step of the web build, run under Node. For each game it writes the wheel
// icons (FOLDER/<program>-<size>.png) and its first screen, the first question as the game
// draws it, as FOLDER/<program>-first.js: a script literal the page draws the moment it is
// parsed, before the game's WebAssembly has arrived.
//   node web_assets.js FOLDER
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/display.h"
#include "console/picture/picture.h"
#include "edition/edition.h"
#include "game/game.h"
#include "game/wheel_icon.h"

// Writes `size` x `size` RGBA pixels as a PNG file (Node's zlib packs the rows).
EM_JS(int, sw_write_png, (const char* path, const std::uint8_t* rgba, int size), {
  const fs = require('fs');
  const zlib = require('zlib');
  const crcTable = [];
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable.push(c >>> 0);
  }
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits a channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) {
    rows[y * (size * 4 + 1)] = 0;  // no filter
    rows.set(HEAPU8.subarray(rgba + y * size * 4, rgba + (y + 1) * size * 4), y * (size * 4 + 1) + 1);
  }
  const png = Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
  try {
    fs.writeFileSync(UTF8ToString(path), png);
    return 0;
  } catch (e) {
    console.error('web_assets: ' + e.message);
    return 1;
  }
});

// Writes the first screen as `{width, height, colours, runs}`: the colours as the canvas's
// 32-bit pixels (little-endian RGBA), the runs as base64 pairs of bytes (colour number,
// length less one) from the top left.
EM_JS(int, sw_write_first, (const char* path, int width, int height, const std::uint32_t* colours,
                            const std::uint8_t* runs, int run_bytes), {
  const fs = require('fs');
  const literal = {
    width: width,
    height: height,
    colours: Array.from(HEAPU32.subarray(colours >> 2, (colours >> 2) + 16)),
    runs: Buffer.from(HEAPU8.subarray(runs, runs + run_bytes)).toString('base64'),
  };
  try {
    fs.writeFileSync(UTF8ToString(path), JSON.stringify(literal));
    return 0;
  } catch (e) {
    console.error('web_assets: ' + e.message);
    return 1;
  }
});

namespace {

struct FirstWait {};

// Stops the game at its first wait for a key, with the screen it has drawn by then.
class FirstScreenBackend : public sw::Backend {
 public:
  void attach(sw::Display&) override {}
  double timeOfDay() override { return 43200; }
  void idle() override { throw FirstWait{}; }
  void wait(double, bool) override { throw FirstWait{}; }
  void tone(double, double) override {}
  void rest(double) override {}
  void click() override {}
  void bell() override {}
};

// 0xAARRGGBB as the canvas's bytes R, G, B, A read as one little-endian word.
std::uint32_t canvasWord(std::uint32_t argb) {
  return (argb & 0xFF00FF00U) | ((argb >> 16) & 0xFFU) | ((argb & 0xFFU) << 16);
}

int writeFirstScreen(const sw::Edition& edition, const std::string& path) {
  FirstScreenBackend backend;
  sw::Display display(edition.screen, backend);
  // The game makes no file before its first question: the folder is never used.
  sw::Game game(display, edition, "/nonexistent");
  try {
    game.runSession();
    std::fprintf(stderr, "web_assets: %s did not wait for a key\n", edition.name.c_str());
    return 1;
  } catch (const FirstWait&) {
  }
  // The cursor as the page shows it first: in the lit half of its blink.
  sw::CursorLook cursor;
  cursor.row = display.cursorRow();
  cursor.col = display.cursorCol();
  cursor.shown = display.mode() == sw::Mode::Text && display.cursorVisible();
  const sw::IndexedPicture picture = sw::renderIndexed(display, cursor);
  std::vector<std::uint8_t> runs;
  const std::vector<std::uint8_t>& index = picture.index;
  for (std::size_t at = 0; at < index.size();) {
    std::size_t length = 1;
    while (at + length < index.size() && length < 256 && index[at + length] == index[at]) ++length;
    runs.push_back(index[at]);
    runs.push_back(static_cast<std::uint8_t>(length - 1));
    at += length;
  }
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = canvasWord(picture.colours[i]);
  return sw_write_first(path.c_str(), picture.widthPx, picture.heightPx, colours.data(), runs.data(),
                        static_cast<int>(runs.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: node web_assets.js FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  struct Game {
    const sw::Edition* edition;
    const char* program;
  };
  try {
    for (const Game g : {Game{&sw::spinwordEdition(), "spinword"}, Game{&sw::turnwordEdition(), "turnword"}}) {
      for (const int size : {32, 180, 192, 512}) {
        const std::vector<std::uint8_t> rgba = sw::wheelIcon(*g.edition, size);
        const std::string file = folder + "/" + g.program + "-" + std::to_string(size) + ".png";
        if (sw_write_png(file.c_str(), rgba.data(), size) != 0) return 1;
      }
      if (writeFirstScreen(*g.edition, folder + "/" + g.program + "-first.js") != 0) return 1;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "web_assets: %s\n", failure.what());
    return 1;
  }
  return 0;
}
