// SPDX-License-Identifier: MIT
// Where screenshots go: the desktop's pictures folder, ~/Pictures, or the folder the game
// plays in, each only when it is there.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/pictures_folder.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

using std::filesystem::path;

TEST(PicturesFolder, TheUserDirsLineInItsTwoForms) {
  struct Case {
    std::string text;
    std::optional<path> dir;
  };
  const std::vector<Case> cases = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", path("/home/ann/Pictures")},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       path("/home/ann/Bilder")},
      {"XDG_PICTURES_DIR=\"/srv/pictures\"", path("/srv/pictures")},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Shots\"\n", path("/home/ann/My \"Best\" Shots")},
      {"  XDG_PICTURES_DIR=\"$HOME/Indented\"\n", path("/home/ann/Indented")},
      // The last line wins, as in the shell.
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", path("/home/ann/B")},
      // The home folder itself means none; other forms are not this file's.
      {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/Unclosed\n", std::nullopt},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(picturesDirOf(c.text, "/home/ann"), c.dir) << c.text;
}

TEST(PicturesFolder, EachChoiceOnlyWhenItIsAFolder) {
  test::TempDir dir;
  const path home = dir / "home";
  const path played = dir / "data";
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(played);
  const std::string h = home.string();
  // Nothing there: the folder the game plays in.
  EXPECT_EQ(picturesFolder(h.c_str(), nullptr, played), played);
  // ~/Pictures once it exists.
  std::filesystem::create_directories(home / "Pictures");
  EXPECT_EQ(picturesFolder(h.c_str(), nullptr, played), home / "Pictures");
  // The desktop's own folder wins, but only once it exists.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(picturesFolder(h.c_str(), nullptr, played), home / "Pictures");
  std::filesystem::create_directories(home / "Bilder");
  EXPECT_EQ(picturesFolder(h.c_str(), nullptr, played), home / "Bilder");
  // XDG_CONFIG_HOME, when absolute, holds the file instead.
  const path config = dir / "config";
  std::filesystem::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << played.string() << "\"\n";
  EXPECT_EQ(picturesFolder(h.c_str(), config.c_str(), dir.path()), played);
  EXPECT_EQ(picturesFolder(h.c_str(), "relative", dir.path()), home / "Bilder");
  // A file named like the folder is no folder; no usable HOME gives the fallback.
  std::filesystem::remove_all(home / "Bilder");
  std::filesystem::remove_all(home / "Pictures");
  std::ofstream(home / "Pictures") << "not a folder";
  EXPECT_EQ(picturesFolder(h.c_str(), nullptr, played), played);
  EXPECT_EQ(picturesFolder(nullptr, nullptr, played), played);
  EXPECT_EQ(picturesFolder("relative/home", nullptr, played), played);
}

TEST(PicturesFolder, AFifoInTheFilesPlaceIsNotWaitedOn) {
  test::TempDir dir;
  const path home = dir / "home";
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(home / "Pictures");
  ASSERT_EQ(::mkfifo((home / ".config" / "user-dirs.dirs").c_str(), 0600), 0);
  EXPECT_EQ(picturesFolder(home.c_str(), nullptr, dir.path()), home / "Pictures");
}

}  // namespace
}  // namespace sw
