#pragma once
// Writes every byte to a file or pipe descriptor, repeating a write that was
// interrupted or wrote only part. False when a write fails (errno as that
// write left it) or writes nothing (errno EIO). Any thread.

#include <cstddef>
#include <string_view>

namespace tw {

bool writeAll(int fd, const void* data, std::size_t length);

inline bool writeAll(int fd, std::string_view bytes)
{
    return writeAll(fd, bytes.data(), bytes.size());
}

} // namespace tw
