// SPDX-License-Identifier: MIT
#include "files/posix_io.h"

#include <unistd.h>

#include <cerrno>

#include "files/file_failure.h"

namespace sw {

// Both functions loop because one call may move fewer bytes than asked, and pass the offset each
// time, so the descriptor's own position plays no part.
std::string readBytesAt(int fd, std::uint64_t offset, std::size_t size, const std::string& file,
                        const std::string& action) {
  // Filled with zeros first, so stopping at the end of the file leaves the rest zero: 60 bytes
  // asked with 45 there give 45 and 15 zeros.
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileFailure(file, action, errno);
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

void writeBytesAt(int fd, std::uint64_t offset, const std::string& bytes, const std::string& file,
                  const std::string& action) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      throw FileFailure(file, action, errno);
    }
    // Without this, a write that makes no progress would loop forever.
    if (put == 0) throw FileFailure(file, action + " (nothing was written)", 0);
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace sw
