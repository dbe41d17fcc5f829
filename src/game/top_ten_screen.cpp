// SPDX-License-Identifier: MIT
// The TOP TEN screen over the list kept in CHAMP.DAT.
#include "game/top_ten_screen.h"

#include <string>
#include <utility>

#include "console/display.h"
#include "edition/edition.h"
#include "files/fixed_field.h"
#include "files/top_ten.h"

namespace sw {

// Display and edition are held by reference and must outlive this object; the folder is taken by
// value and moved into the path.
TopTenList::TopTenList(Display& display, const Edition& edition, std::filesystem::path dir)
    : display_(display), edition_(edition), path_(std::move(dir) / kChampFileName) {}

void TopTenList::enterAndShow(const std::string& name, float total, bool enter) {
  Display& d = display_;
  const Edition& e = edition_;

  if (e.keepsBoardPage) d.graphicsMode(0, 0);  // the list goes on page 0, not on the board
  if (e.topTenPaletteSet != 0) d.setPaletteSet(e.topTenPaletteSet);
  d.clear();

  // Both fields are made into text first; the entry is used only when enter is true.
  const ChampionRecord entry{padRight(name, kChampNameWidth), scoreText(total)};
  const std::array<ChampionRecord, 10> list = enter ? enterChampion(path_, entry) : readChampions(path_);

  // Painted in this order, so a later box covers an earlier one where they overlap, and all text
  // must come after them.
  const std::pair<const Box&, int> frame[] = {
      {e.topTenBackground, 3}, {e.topTenPanel, 4}, {e.topTenShadowBelow, 1}, {e.topTenShadowRight, 1}};
  for (const auto& [box, colour] : frame) d.fillBox(box.x1, box.y1, box.x2, box.y2, colour);
  for (int i = 1; i <= 5; ++i) {
    // Centres run from x 245 to 385 in steps of 35; with a radius of 30 neighbours overlap and
    // join up. The fill has no pen move of its own and starts where the circle leaves the pen.
    d.circle(210 + 35 * i, e.topTenCloudY, 30, 9);
    d.draw("P9,9");
  }

  d.setColor(14);
  d.locate(5, 33);
  d.print("TOP TEN WHEELERS", false);
  d.locate(8, 13);
  d.print("No." + std::string(15, ' ') + "NAME" + std::string(20, ' ') + "SCORE", false);
  for (int i = 1; i <= 10; ++i) {
    std::string rank = numberText(i);
    rank.pop_back();
    d.locate(10 + i, 12);
    d.print("   ", false);
    // Right-aligned: whatever its length, the rank ends in column 14, so "10" starts in column 13.
    d.locate(10 + i, 15 - static_cast<int>(rank.size()));
    d.print(rank, false);
  }

  for (int n = 1; n <= 10; ++n) {
    const ChampionRecord& record = list[static_cast<std::size_t>(n - 1)];
    d.locate(10 + n, 25);
    d.print(record.name, false);
    d.locate(10 + n, 55);
    d.print(record.score, false);
  }
  d.say(SpeechKind::ScreenLine, "TOP TEN WHEELERS");
  for (int n = 1; n <= 10; ++n) {
    const ChampionRecord& record = list[static_cast<std::size_t>(n - 1)];
    // A place whose name is all padding is not spoken, but the others keep their true rank.
    if (trimRight(record.name).empty()) continue;
    d.say(SpeechKind::ScreenLine, std::to_string(n) + ". " + trimRight(record.name) + " " + record.score);
  }
}

}  // namespace sw
