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
  // With `enter` false (a computer won: the list holds people) the list is shown as it is
  // and the file is not touched.
  void enterAndShow(const std::string& name, float total, bool enter = true);

 private:
  Display& display_;
  const Edition& edition_;
  std::filesystem::path path_;
};

}  // namespace sw
