// SPDX-License-Identifier: MIT
#include "files/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_failure.h"
#include "files/posix_io.h"

namespace sw {
namespace {

// Closes the descriptor and removes the temporary file unless it was renamed.
class TempFile {
 public:
  TempFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  int fd() const { return fd_; }
  void closeNow(const std::string& name) {
    const int fd = fd_;
    // Cleared before close(), so a failed close is not followed by a second one in the destructor,
    // on a number that may by then be another file's.
    fd_ = -1;
    if (::close(fd) != 0) throw FileFailure(name, "write the file", errno);
  }
  const std::filesystem::path& path() const { return path_; }
  void markRenamed() { renamed_ = true; }

 private:
  int fd_;
  std::filesystem::path path_;
  bool renamed_ = false;
};

// For CHAMP.DAT in process 4120 this gives a name like ".CHAMP.DAT.4120.3fa2.0.tmp".
// removeDeadTemporaries reads the process number back out of it, so the two must change together.
std::string tempName(const std::filesystem::path& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%llx.%u", static_cast<long>(::getpid()), ticks % 0xFFFFFF,
                counter.fetch_add(1) + attempt);
  return "." + target.filename().string() + suffix + ".tmp";
}

}  // namespace

int createNoFollow(const std::filesystem::path& path, int access_flags, mode_t mode) {
  return ::open(path.c_str(), access_flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int openWithoutWaiting(const std::filesystem::path& path, int access_flags) {
  const int fd = ::open(path.c_str(), access_flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    // Only the open must not wait; without the flag, later reads and writes block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd;
}

bool isRegularFile(int fd) {
  struct stat info {};
  // Asks the descriptor, not the path, so the answer holds for the opened file even if the name
  // has since changed hands.
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

bool isDanglingLink(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
  // lstat() saw the link itself, stat() follows it. Only ENOENT counts: a link that fails
  // otherwise, such as a loop, gives false.
  return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

mode_t newFileMode() {
  // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void removeDeadTemporaries(int dir_fd, std::string_view name) {
  // closedir() closes the descriptor it reads from, so it gets a copy and the caller's stays open.
  const int fd = ::dup(dir_fd);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  const std::string prefix = "." + std::string(name) + ".";
  // Names are gathered first and removed after the scan, so the folder is not changed by this loop
  // while readdir() walks it.
  std::vector<std::string> dead;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view file = entry->d_name;
    if (file.substr(0, prefix.size()) != prefix) continue;
    // The process number, then a dot.
    const std::string rest(file.substr(prefix.size()));
    char* end = nullptr;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    // "4120.3fa2.0.tmp" passes with 4120; "bak" has no digits and is skipped. Zero and negative
    // numbers must not reach kill(), which takes them for process groups.
    if (end == rest.c_str() || *end != '.' || pid <= 0 || rest[0] == '+' || rest[0] == '-') continue;
    if (pid == static_cast<long>(::getpid())) continue;
    // Signal 0 sends nothing and only asks whether the process exists. EPERM means it runs under
    // another user, so ESRCH alone marks it dead.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
    dead.emplace_back(file);
  }
  for (const std::string& file : dead) {
    struct stat info {};
    if (::fstatat(::dirfd(dir), file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      ::unlinkat(::dirfd(dir), file.c_str(), 0);
    }
  }
  ::closedir(dir);
}

bool replaceFileIfFolderAllows(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                               const std::string& shown_name) {
  // A bare file name has no parent path; its folder is the current one.
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  // The folder may be writable but not readable. Then the clean-up and the folder's sync are
  // skipped, and the replacement goes on.
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) removeDeadTemporaries(dir_fd, target.filename().string());
  int fd = -1;
  std::filesystem::path temp;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temp = dir / tempName(target, attempt);
    // Private to the owner while it is being filled; fchmod() gives the final mode, which the
    // umask does not reduce.
    fd = createNoFollow(temp, O_WRONLY, 0600);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      if (dir_fd >= 0) ::close(dir_fd);
      return false;
    }
    // A taken name is tried again with a new one, up to attempt 101; any other error throws at
    // once.
    if (fd < 0 && (errno != EEXIST || attempt > 100)) {
      // Saved first, as close() may change errno.
      const int error = errno;
      if (dir_fd >= 0) ::close(dir_fd);
      throw FileFailure(shown_name, "create a temporary file in " + dir.string(), error);
    }
  }
  TempFile file(fd, temp);
  try {
    writeBytesAt(fd, 0, std::string(bytes), shown_name, "write the file");
    if (::fchmod(fd, mode) != 0) throw FileFailure(shown_name, "set the permissions", errno);
    // Must come before the rename, or a power loss could leave the target's name on a file whose
    // bytes never reached the disk.
    if (::fsync(fd) != 0) throw FileFailure(shown_name, "write the file to disk", errno);
    file.closeNow(shown_name);
    if (::rename(temp.c_str(), target.c_str()) != 0) throw FileFailure(shown_name, "replace the file", errno);
  } catch (...) {
    // The folder's descriptor has no owner object, so it is closed by hand; TempFile removes the
    // temporary file as the exception leaves.
    if (dir_fd >= 0) ::close(dir_fd);
    throw;
  }
  file.markRenamed();
  // The new name is on disk once its folder is.
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

void replaceFile(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                 const std::string& shown_name) {
  // For callers with no other way to write, the refusal becomes a failure.
  if (!replaceFileIfFolderAllows(target, bytes, mode, shown_name)) {
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    throw FileFailure(shown_name, "create a temporary file in " + dir.string(), EACCES);
  }
}

FileReplacement::FileReplacement(const std::filesystem::path& target, mode_t mode, std::string shown_name)
    : target_(target), mode_(mode), name_(std::move(shown_name)) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    removeDeadTemporaries(dir_fd, target.filename().string());
    ::close(dir_fd);
  }
  for (unsigned attempt = 0; fd_ < 0; ++attempt) {
    temp_ = dir / tempName(target, attempt);
    fd_ = createNoFollow(temp_, O_WRONLY, 0600);
    // A folder that refuses new files throws here too; there is no false to return. The destructor
    // does not run then, but no temporary file exists yet.
    if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
      throw FileFailure(name_, "create a temporary file in " + dir.string(), errno);
    }
  }
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  // Also reached after a commit() that failed before or at the rename.
  if (!done_) ::unlink(temp_.c_str());
}

void FileReplacement::write(std::string_view bytes) {
  // Pieces go end to end: after one of 100 bytes, the next is written at offset 100.
  writeBytesAt(fd_, written_, std::string(bytes), name_, "write the file");
  written_ += bytes.size();
}

// To be called once, after the last write(): it gives up the descriptor, so a second call fails at
// fchmod().
void FileReplacement::commit() {
  if (::fchmod(fd_, mode_) != 0) throw FileFailure(name_, "set the permissions", errno);
  if (::fsync(fd_) != 0) throw FileFailure(name_, "write the file to disk", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw FileFailure(name_, "write the file", errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) throw FileFailure(name_, "replace the file", errno);
  // Set only after the rename, so a failure in any step above leaves the target alone and the
  // temporary file to the destructor.
  done_ = true;
  const std::filesystem::path dir = target_.has_parent_path() ? target_.parent_path() : ".";
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

}  // namespace sw
