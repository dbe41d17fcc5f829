// SPDX-License-Identifier: MIT
// CHAMP.DAT changed as one whole: under its lock, the new list is written to a temporary file
// beside it and renamed over it, so after a kill at any moment the file holds either the old
// list or the new one. Where that cannot be (a folder that lets no new file be made, a file
// longer than the list), the eleven records are written in place in one write and then to
// disk. Only those records are ever read or written; the rest of a file stays as it is.
#include "files/top_ten.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cerrno>
#include <system_error>

#include "files/file_failure.h"
#include "files/file_lock.h"
#include "files/file_replace.h"
#include "files/fixed_field.h"
#include "files/posix_io.h"

namespace sw {
namespace {

constexpr std::size_t kAllBytes = kChampEntries * kChampRecordSize;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The file that is replaced: CHAMP.DAT itself, or the target of the player's link to it.
std::filesystem::path fileToReplace(const std::filesystem::path& path, const std::string& name) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  if (isDanglingLink(path)) throw FileFailure(name, "create the file: it is a link to a file that does not exist", 0);
  std::error_code ec;
  std::filesystem::path target = std::filesystem::canonical(path, ec);
  if (ec) throw FileFailure(name, "follow the link", ec.value());
  return target;
}

// Opens the file for reading and writing, creating it when it is missing.
int openOrCreate(const std::filesystem::path& file, const std::string& name) {
  for (;;) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) {
      if (fd < 0) throw FileFailure(name, "open the file", errno);
      return fd;
    }
    fd = createNoFollow(file, O_RDWR);
    if (fd >= 0) return fd;
    // Made by another game at the same moment, or a link put there: open or refuse it.
    if (errno != EEXIST) throw FileFailure(name, "create the file", errno);
    if (isDanglingLink(file)) throw FileFailure(name, "create the file: it is a link to a file that does not exist", 0);
  }
}

std::size_t offsetOf(int n) { return static_cast<std::size_t>(n - 1) * kChampRecordSize; }

ChampionRecord recordAt(const std::string& bytes, int n) {
  const std::string record = bytes.substr(offsetOf(n), kChampRecordSize);
  return {record.substr(0, kChampNameWidth), record.substr(kChampNameWidth)};
}

}  // namespace

std::array<ChampionRecord, 10> enterChampion(const std::filesystem::path& path, const ChampionRecord& entry,
                                             const LockPatience& patience) {
  const std::string name = path.string();
  const std::filesystem::path file = fileToReplace(path, name);
  for (;;) {
    Descriptor fd(openOrCreate(file, name));
    const FileLock lock = FileLock::exclusiveWithin(fd.get(), name.c_str(), patience);
    struct stat locked {}, now {};
    if (::fstat(fd.get(), &locked) != 0) throw FileFailure(name, "measure the file", errno);
    // Another game replaced the file while this one waited for the lock: lock the new one.
    if (::stat(file.c_str(), &now) != 0 || now.st_ino != locked.st_ino || now.st_dev != locked.st_dev) continue;
    if (!S_ISREG(locked.st_mode)) throw FileFailure(name, "write the file: it is not a regular file", 0);

    // Unwritten records read as zero bytes; bytes past record 11 stay as they are.
    std::string bytes = readBytesAt(fd.get(), 0, kAllBytes, name, "read records 1 to 11");
    bytes.replace(offsetOf(kChampEntries), kChampRecordSize,
                  padRight(entry.name, kChampNameWidth) + padLeft(entry.score, kChampScoreWidth));
    std::array<ChampionRecord, kChampEntries> entries{};
    for (int n = 1; n <= kChampEntries; ++n) entries[static_cast<std::size_t>(n - 1)] = recordAt(bytes, n);
    if (scoreValue(entries[kChampEntries - 1].score) != 0) {
      sortChampions(entries);
      for (int n = 1; n <= 10; ++n) {
        const ChampionRecord& e = entries[static_cast<std::size_t>(n - 1)];
        bytes.replace(offsetOf(n), kChampRecordSize,
                      padRight(e.name, kChampNameWidth) + padLeft(e.score, kChampScoreWidth));
      }
    }
    const bool whole = static_cast<std::uint64_t>(locked.st_size) <= kAllBytes;
    if (!whole || !replaceFileIfFolderAllows(file, bytes, locked.st_mode & 07777, name)) {
      writeBytesAt(fd.get(), 0, bytes, name, "write records 1 to 11");
      if (::fsync(fd.get()) != 0) throw FileFailure(name, "write the file to disk", errno);
    }
    std::array<ChampionRecord, 10> list;
    for (int n = 1; n <= 10; ++n) list[static_cast<std::size_t>(n - 1)] = recordAt(bytes, n);
    return list;
  }
}

std::array<ChampionRecord, 10> readChampions(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::string bytes;
  const int raw = openWithoutWaiting(path, O_RDONLY);
  if (raw < 0 && errno != ENOENT) throw FileFailure(name, "open the file", errno);
  if (raw >= 0) {
    Descriptor fd(raw);
    // Opened without waiting, as a FIFO nobody writes to would hold the game up for ever.
    if (!isRegularFile(fd.get())) throw FileFailure(name, "read the file: it is not a regular file", 0);
    // No lock: a change renames a whole new file over this one, or writes its records in one
    // write, so it reads the old list or the new one. Only the records the list uses are read
    // (those past the file's end as zero bytes), however long the file.
    bytes = readBytesAt(fd.get(), 0, kAllBytes, name, "read records 1 to 10");
  }
  bytes.resize(kAllBytes, '\0');  // a missing file: ten empty places
  std::array<ChampionRecord, 10> list;
  for (int n = 1; n <= 10; ++n) list[static_cast<std::size_t>(n - 1)] = recordAt(bytes, n);
  return list;
}

}  // namespace sw
