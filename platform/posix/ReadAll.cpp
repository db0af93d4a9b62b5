/*
 * One loop, fill, serves reads at the descriptor's position and at an offset; the two differ only
 * in the call they pass to it. The exact forms run the same read and then let complete turn its
 * count into success or failure.
 */
#include "platform/posix/ReadAll.h"

#include <unistd.h>

#include <cerrno>

namespace tw {
namespace read_all {

// Repeats `readSome(buffer, room, done)` until `length` bytes are in, the
// input ends or a read fails.
template <typename ReadSome> ssize_t fill(void* data, std::size_t length, ReadSome readSome)
{
    char* const buffer = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t count = readSome(buffer + done, length - done, done);
        // An interrupted read took nothing, so the same request is made again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<ssize_t>(done);
}

bool complete(ssize_t count, std::size_t length)
{
    if (count < 0)
        return false;
    // An early end is no system error and sets no errno, so one is given here.
    if (static_cast<std::size_t>(count) < length) {
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace read_all

ssize_t readFull(int fd, void* data, std::size_t length)
{
    return read_all::fill(
        data, length, [fd](char* next, std::size_t room, std::size_t) { return ::read(fd, next, room); });
}

ssize_t readFullAt(int fd, void* data, std::size_t length, std::uint64_t offset)
{
    return read_all::fill(data, length, [fd, offset](char* next, std::size_t room, std::size_t done) {
        // With offset 1000 and 100 bytes in, the next read starts at 1100.
        return ::pread(fd, next, room, static_cast<off_t>(offset + done));
    });
}

bool readExactly(int fd, void* data, std::size_t length)
{
    return read_all::complete(readFull(fd, data, length), length);
}

bool readExactlyAt(int fd, void* data, std::size_t length, std::uint64_t offset)
{
    return read_all::complete(readFullAt(fd, data, length, offset), length);
}

} // namespace tw
