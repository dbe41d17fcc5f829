// SPDX-License-Identifier: MIT
#include "programs/launch/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

#include "files/file_replace.h"

#ifndef SW_DATA_FROM_BIN
#error "SW_DATA_FROM_BIN (the installed data folder relative to the programs) must be defined by the build"
#endif

namespace sw {
namespace {

namespace fs = std::filesystem;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Makes `path` and any missing folder above it with mode 0700 (folders that exist stay as
// they are). Returns 0 or the errno of the failure.
int makeFolders(const fs::path& path) {
  fs::path made;
  for (const fs::path& part : path) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies `seed` into the folder `dir` as `name` unless `name` is there by then: the copy goes
// to a fresh temporary name (never through a link) and is then linked to `name`, which
// fails rather than replace anything. Returns an empty string or what went wrong.
std::string seedFolder(int dir, const std::string& name, const fs::path& seed) {
  const Fd in(::open(seed.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return "cannot read " + quoted(seed) + ": " + std::strerror(errno);
  std::random_device random;
  std::string temp;
  int out_fd = -1;
  for (int attempt = 0; attempt < 100 && out_fd < 0; ++attempt) {
    temp = "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(random() % 1000000);
    out_fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out_fd < 0 && errno != EEXIST) break;
  }
  if (out_fd < 0) return "cannot make a file in the data folder: " + std::string(std::strerror(errno));
  Fd out(out_fd);
  std::string problem;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = "cannot read " + quoted(seed) + ": " + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    if (!writeAll(out.get(), buffer, static_cast<std::size_t>(n))) {
      problem = "cannot write the puzzle file: " + std::string(std::strerror(errno));
      break;
    }
  }
  if (problem.empty() && ::fsync(out.get()) != 0) problem = "cannot write the puzzle file: " + std::string(std::strerror(errno));
  if (problem.empty() && ::close(out.release()) != 0) problem = "cannot write the puzzle file: " + std::string(std::strerror(errno));
  if (problem.empty() && ::linkat(dir, temp.c_str(), dir, name.c_str(), 0) != 0 && errno != EEXIST) {
    problem = "cannot put the puzzle file in place: " + std::string(std::strerror(errno));
  }
  ::unlinkat(dir, temp.c_str(), 0);
  return problem;
}

}  // namespace

std::string dataFolderName(const Edition& edition) {
  std::string name = edition.name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::optional<fs::path> installedPuzzleFile(const Edition& edition) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const fs::path file = (self.parent_path() / SW_DATA_FROM_BIN / dataFolderName(edition) / edition.puzzleFileName)
                            .lexically_normal();
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::optional<fs::path> dataFolder(const Edition& edition) {
  // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / dataFolderName(edition);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* account = ::getpwuid(::getuid());
    home = account != nullptr ? account->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return fs::path(home) / ".local" / "share" / dataFolderName(edition);
}

bool enterDataFolder(std::string_view program, const Edition& edition, std::FILE* err) {
  const auto say = [&](const std::string& problem) {
    std::fprintf(err, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), problem.c_str());
    return false;
  };
  struct stat st {};
  if (::stat(edition.puzzleFileName.c_str(), &st) == 0) return true;  // play here
  const std::optional<fs::path> seed = installedPuzzleFile(edition);
  if (!seed) return true;  // not installed: the game says the puzzle file is missing
  const std::optional<fs::path> folder = dataFolder(edition);
  if (!folder) {
    return say("cannot find your home folder for the data folder; set HOME or XDG_DATA_HOME");
  }
  if (const int error = makeFolders(*folder); error != 0) {
    return say("cannot make the data folder " + quoted(*folder) + ": " + std::strerror(error));
  }
  // A folder linked by the player is followed; what counts is the folder the link leads to.
  const Fd dir(::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0) {
    return say("cannot open the data folder " + quoted(*folder) + ": " + std::strerror(errno));
  }
  if (st.st_uid != ::geteuid()) {
    return say("the data folder " + quoted(*folder) + " belongs to another user (uid " + std::to_string(st.st_uid) +
               "); remove it or set XDG_DATA_HOME to a folder of your own");
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return say("the data folder " + quoted(*folder) + " can be written by others (mode " + mode +
               "); make it yours alone with: chmod go-w " + quoted(*folder));
  }
  if (::fchdir(dir.get()) != 0) {
    return say("cannot enter the data folder " + quoted(*folder) + ": " + std::strerror(errno));
  }
  // What a kill in the middle of an earlier seeding left goes.
  removeDeadTemporaries(dir.get(), edition.puzzleFileName);
  // Anything already under the puzzle file's name stays (a link too: the player's choice).
  if (::fstatat(dir.get(), edition.puzzleFileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (const std::string problem = seedFolder(dir.get(), edition.puzzleFileName, *seed); !problem.empty()) {
    return say("data folder " + quoted(*folder) + ": " + problem);
  }
  return true;
}

}  // namespace sw
