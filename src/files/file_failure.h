#pragma once
// SPDX-License-Identifier: MIT
// An unexpected failure of a game file: it ends the program with a report naming it.

#include <stdexcept>
#include <string>

namespace sw {

class FileFailure : public std::runtime_error {
 public:
  // `file` is the file's name, `action` what was being done ("write record 3"), `error` the
  // errno value (0 when there is none).
  FileFailure(const std::string& file, const std::string& action, int error);
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

}  // namespace sw
