#include "common/net/CompressedBuffer.h"

#include "common/net/WireFormat.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>

namespace tw::net {
namespace {

constexpr std::uint8_t kTag[4] = { '*', 'Z', 'i', 'p' };
constexpr std::uint32_t kChecksumSeed = 1957;

std::uint32_t byteSum(const std::uint8_t* bytes, std::size_t length)
{
    return std::accumulate(
        bytes, bytes + length, kChecksumSeed, [](std::uint32_t sum, std::uint8_t byte) { return sum + byte; });
}

// Decompression failures go to standard output as the container always
// reported them, each on a line of its own; callers also get the text.
Status reportFailure(const char* format, unsigned value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    std::printf("%s\n", text);
    return Status::error(text);
}

} // namespace

bool CompressBuffer(std::uint8_t* buffer, std::size_t& length, int level)
{
    if (length < kMinCompressibleLength || length > UINT32_MAX)
        return false;
    std::vector<std::uint8_t> work(length);
    z_stream stream {};
    if (deflateInit(&stream, level) != Z_OK)
        return false;
    stream.next_in = buffer;
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = work.data() + kCompressedHeaderSize;
    stream.avail_out = static_cast<uInt>(length - kCompressedHeaderSize);
    const int result = deflate(&stream, Z_FINISH);
    const bool finished = result == Z_STREAM_END && stream.avail_in == 0;
    const std::size_t streamLength = stream.total_out;
    if (deflateEnd(&stream) != Z_OK || !finished)
        return false;
    const std::size_t total = kCompressedHeaderSize + streamLength;
    if (total >= length)
        return false;

    storeLe32(work.data(), static_cast<std::uint32_t>(length));
    std::memcpy(work.data() + 4, kTag, sizeof kTag);
    storeLe32(work.data() + 8, byteSum(work.data() + kCompressedHeaderSize, streamLength));
    std::memcpy(buffer, work.data(), total);
    length = total;
    return true;
}

bool IsCompressedBuffer(const std::uint8_t* buffer, std::size_t length)
{
    return length >= kCompressedHeaderSize && std::memcmp(buffer + 4, kTag, sizeof kTag) == 0
        && loadLe32(buffer + 8) == byteSum(buffer + kCompressedHeaderSize, length - kCompressedHeaderSize);
}

Result<std::vector<std::uint8_t>> DecompressBuffer(
    const std::uint8_t* buffer, std::size_t length, std::size_t maxLength)
{
    if (!IsCompressedBuffer(buffer, length)) {
        std::fputs("Not compressed\n", stdout);
        return Status::error("Not compressed");
    }
    const std::uint32_t declared = loadLe32(buffer);
    // A declared length is only a claim of the sender: bound it before allocating.
    if (declared > maxLength)
        return reportFailure("Declared length %u is above the limit", declared);

    std::vector<std::uint8_t> out(declared);
    z_stream stream {};
    int result = inflateInit(&stream);
    if (result != Z_OK)
        return reportFailure("Failed to initialise inflation - %u", static_cast<unsigned>(result));
    stream.next_in = const_cast<std::uint8_t*>(buffer + kCompressedHeaderSize);
    stream.avail_in = static_cast<uInt>(length - kCompressedHeaderSize);
    // zlib wants a valid pointer even for an empty output.
    std::uint8_t none = 0;
    stream.next_out = out.empty() ? &none : out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    if (result != Z_STREAM_END) {
        inflateEnd(&stream);
        return reportFailure("Failed to inflate - %u", static_cast<unsigned>(result));
    }
    result = inflateEnd(&stream);
    if (result != Z_OK)
        return reportFailure("Failed to end deflation - %u", static_cast<unsigned>(result));
    out.resize(produced);
    return out;
}

} // namespace tw::net
