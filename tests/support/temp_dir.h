/*
 * Gives a test its own directory under the system's temporary path, deleted along with the object
 * that made it, and helpers that replace a file's contents or read it whole, in binary so that
 * bytes pass unchanged.
 */
#pragma once
// SPDX-License-Identifier: MIT
// A fresh directory for one test, removed afterwards, and a writer of small puzzle files.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace sw::test {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("swtest-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error code, remove_all does not throw for a file it cannot delete; an exception
    // leaving a destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy's destructor would delete the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes 60-byte puzzle records (category, phrase), space-padded, to `file`.
inline void writePuzzles(const std::filesystem::path& file,
                         const std::vector<std::pair<std::string, std::string>>& puzzles) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& [category, phrase] : puzzles) {
    // Longer text is cut and shorter text padded: THING becomes 5 letters and 15 blanks.
    std::string c = category.substr(0, 20), p = phrase.substr(0, 40);
    c.resize(20, ' ');
    p.resize(40, ' ');
    out << c << p;
  }
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sw::test
