// Placeholder: the top-ten list (being written).
#include "files/top_ten.h"

namespace sw {
std::string scoreText(float) { return "     0"; }
double scoreValue(const std::string&) { return 0; }
void sortChampions(std::array<ChampionRecord, kChampEntries>&) {}
TopTenList::TopTenList(Display& display, const Edition& edition, std::filesystem::path dir)
    : display_(display), edition_(edition), path_(std::move(dir) / kChampFileName) {}
void TopTenList::enterAndShow(const std::string&, float) {}
}  // namespace sw
