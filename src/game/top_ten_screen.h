#pragma once
// SPDX-License-Identifier: MIT
// The TOP TEN screen: the winner is entered in CHAMP.DAT and the list is shown.

#include <filesystem>
#include <string>

namespace sw {

class Display;
struct Edition;

class TopTenList {
 public:
  TopTenList(Display& display, const Edition& edition, std::filesystem::path dir);
  // Enters the winner, rewrites the list and shows the TOP TEN screen (left on display).
  void enterAndShow(const std::string& name, float total);

 private:
  Display& display_;
  const Edition& edition_;
  std::filesystem::path path_;
};

}  // namespace sw
