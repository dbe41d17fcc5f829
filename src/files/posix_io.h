#pragma once
// SPDX-License-Identifier: MIT
// Whole reads and writes at an offset of an open file, with POSIX calls, retried across
// interruptions and short transfers.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sw {

// The `size` bytes at `offset`; bytes beyond the end of the file read as zero bytes. A failure
// throws FileFailure naming `file` and `action`.
std::string readBytesAt(int fd, std::uint64_t offset, std::size_t size, const std::string& file,
                        const std::string& action);

// Writes all of `bytes` at `offset`. A failure throws FileFailure naming `file` and `action`.
void writeBytesAt(int fd, std::uint64_t offset, const std::string& bytes, const std::string& file,
                  const std::string& action);

}  // namespace sw
