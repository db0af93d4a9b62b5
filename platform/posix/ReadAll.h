#pragma once
// Reads from a file or pipe descriptor until the bytes asked for are in,
// repeating a read that was interrupted or read only part; the counterpart of
// writeAll. A failed read leaves errno as it left it. Any thread.
//
//   readFull       up to `length` bytes: fewer only when the input ends first
//   readExactly    exactly `length` bytes: the input ending first is a
//                  failure with errno EIO
//   readWhole      every byte up to the end of the input
// The ...At forms read with pread from `offset` on and leave the
// descriptor's position where it was.

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tw {

// The count read, or -1 when a read fails.
ssize_t readFull(int fd, void* data, std::size_t length);
ssize_t readFullAt(int fd, void* data, std::size_t length, std::uint64_t offset);

bool readExactly(int fd, void* data, std::size_t length);
bool readExactlyAt(int fd, void* data, std::size_t length, std::uint64_t offset);

// Replaces `bytes` (a std::string, a byte vector or a QByteArray) with the
// rest of the input. `expected` sizes the first read (a file's size, say);
// the input may be longer or shorter. The first read asks for one byte more
// than expected, so that an input of the expected size ends within it rather
// than growing `bytes` by half for a last read that finds the end. On a
// failure `bytes` holds what was read before it.
template <typename Bytes> bool readWhole(int fd, Bytes& bytes, std::size_t expected = 0)
{
    using Size = typename Bytes::size_type;
    constexpr std::size_t kStep = 64 * 1024;
    std::size_t filled = 0;
    bytes.resize(static_cast<Size>(std::max(expected + 1, kStep)));
    for (;;) {
        const std::size_t room = static_cast<std::size_t>(bytes.size()) - filled;
        const ssize_t count = readFull(fd, bytes.data() + filled, room);
        if (count < 0) {
            bytes.resize(static_cast<Size>(filled));
            return false;
        }
        filled += static_cast<std::size_t>(count);
        if (static_cast<std::size_t>(count) < room)
            break;
        bytes.resize(static_cast<Size>(filled + std::max(filled / 2, kStep)));
    }
    bytes.resize(static_cast<Size>(filled));
    return true;
}

} // namespace tw
