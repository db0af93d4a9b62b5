#include "common/net/CompressedBuffer.h"

#include "common/net/WireFormat.h"

#include <zlib.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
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

// One deflate and one inflate stream per thread, reset between buffers: the
// set-up and tear-down of a stream (about 260 KB of state) cost far more than
// compressing a small message. Reset streams produce exactly the bytes of new
// ones. The work buffer of the compressor is kept as well, up to
// kKeptWorkBytes: a connection thread that once compressed a large buffer
// does not hold its size for the rest of its life.
constexpr std::size_t kKeptWorkBytes = 1u << 20;

// The output room a buffer's inflation starts with, before it doubles.
constexpr std::size_t kFirstInflateRoom = 64u << 10;

class DeflateStream {
public:
    DeflateStream() = default;
    ~DeflateStream()
    {
        if (m_level)
            deflateEnd(&m_stream);
        OPENSSL_cleanse(m_work.data(), m_work.size());
    }
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    // A stream at `level`, reset; null when zlib cannot make one.
    z_stream* begin(int level)
    {
        if (m_level && *m_level != level) {
            deflateEnd(&m_stream);
            m_level.reset();
        }
        if (!m_level) {
            m_stream = z_stream {};
            if (deflateInit(&m_stream, level) != Z_OK)
                return nullptr;
            m_level = level;
        } else if (deflateReset(&m_stream) != Z_OK) {
            return nullptr;
        }
        return &m_stream;
    }
    std::uint8_t* work(std::size_t length)
    {
        if (m_work.size() < length)
            m_work.resize(length);
        return m_work.data();
    }
    // Frees a work buffer larger than the one that is kept.
    void trimWork()
    {
        if (m_work.size() <= kKeptWorkBytes)
            return;
        OPENSSL_cleanse(m_work.data(), m_work.size());
        std::vector<std::uint8_t>().swap(m_work);
    }

private:
    z_stream m_stream {};
    std::optional<int> m_level; // set while m_stream is initialised
    std::vector<std::uint8_t> m_work;
};

class InflateStream {
public:
    InflateStream() = default;
    ~InflateStream()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // The stream, reset, or the zlib code that refused it.
    int begin(z_stream*& stream)
    {
        const int result = m_ready ? inflateReset(&m_stream) : inflateInit(&m_stream);
        m_ready = result == Z_OK;
        stream = &m_stream;
        return result;
    }

private:
    z_stream m_stream {};
    bool m_ready = false;
};

} // namespace

bool CompressBuffer(std::uint8_t* buffer, std::size_t& length, int level)
{
    if (length < kMinCompressibleLength || length > UINT32_MAX)
        return false;
    thread_local DeflateStream deflater;
    z_stream* stream = deflater.begin(level);
    if (!stream)
        return false;
    std::uint8_t* work = deflater.work(length);
    stream->next_in = buffer;
    stream->avail_in = static_cast<uInt>(length);
    stream->next_out = work + kCompressedHeaderSize;
    stream->avail_out = static_cast<uInt>(length - kCompressedHeaderSize);
    const int result = deflate(stream, Z_FINISH);
    const std::size_t streamLength = stream->total_out;
    const std::size_t total = kCompressedHeaderSize + streamLength;
    const bool smaller = result == Z_STREAM_END && stream->avail_in == 0 && total < length;
    if (smaller) {
        storeLe32(work, static_cast<std::uint32_t>(length));
        std::memcpy(work + 4, kTag, sizeof kTag);
        storeLe32(work + 8, byteSum(work + kCompressedHeaderSize, streamLength));
        std::memcpy(buffer, work, total);
        length = total;
    }
    deflater.trimWork();
    return smaller;
}

bool IsCompressedBuffer(const std::uint8_t* buffer, std::size_t length)
{
    return length >= kCompressedHeaderSize && std::memcmp(buffer + 4, kTag, sizeof kTag) == 0
        && loadLe32(buffer + 8) == byteSum(buffer + kCompressedHeaderSize, length - kCompressedHeaderSize);
}

Result<std::size_t> DecompressBufferInto(const std::uint8_t* buffer, std::size_t length, std::size_t maxLength,
    std::vector<std::uint8_t>& out, std::size_t offset)
{
    if (!IsCompressedBuffer(buffer, length)) {
        std::fputs("Not compressed\n", stdout);
        return Status::error("Not compressed");
    }
    const std::uint32_t declared = loadLe32(buffer);
    // A declared length is only a claim of the sender: bound it before allocating.
    if (declared > maxLength)
        return reportFailure("Declared length %u is above the limit", declared);

    thread_local InflateStream inflater;
    z_stream* stream = nullptr;
    int result = inflater.begin(stream);
    if (result != Z_OK)
        return reportFailure("Failed to initialise inflation - %u", static_cast<unsigned>(result));
    stream->next_in = const_cast<std::uint8_t*>(buffer + kCompressedHeaderSize);
    stream->avail_in = static_cast<uInt>(length - kCompressedHeaderSize);
    // Nor is the claim what the stream holds: the output grows with what it
    // inflates to, doubling at most, so a few bytes that declare the limit
    // commit little. zlib wants a valid pointer even for an empty output.
    std::uint8_t none = 0;
    for (std::size_t room = std::min<std::size_t>(declared, kFirstInflateRoom);;
         room = std::min<std::size_t>(declared, room * 2)) {
        if (out.size() < offset + room)
            out.resize(offset + room);
        const std::size_t produced = stream->total_out;
        stream->next_out = declared == 0 ? &none : out.data() + offset + produced;
        stream->avail_out = static_cast<uInt>(room - produced);
        result = inflate(stream, Z_FINISH);
        if (result == Z_STREAM_END)
            return static_cast<std::size_t>(stream->total_out);
        // Z_FINISH without room for all of the output answers Z_BUF_ERROR,
        // and inflation goes on once there is more room.
        if (result != Z_BUF_ERROR || stream->avail_out != 0 || room == declared)
            return reportFailure("Failed to inflate - %u", static_cast<unsigned>(result));
    }
}

Result<std::vector<std::uint8_t>> DecompressBuffer(
    const std::uint8_t* buffer, std::size_t length, std::size_t maxLength)
{
    std::vector<std::uint8_t> out;
    auto produced = DecompressBufferInto(buffer, length, maxLength, out, 0);
    if (!produced)
        return produced.status();
    out.resize(produced.value());
    return out;
}

} // namespace tw::net
