// Message encoding (fields, compression, Blowfish-CBC, send) and decoding
// (receive, decryption, inflation, parse) over loopback TCP, each beside a
// baseline doing the same work with raw zlib and libcrypto calls on the same
// bytes (and, for decoding, a plain walk of the records that splits out the
// same fields): the baseline keeps its deflate or inflate stream and its key
// schedule from message to message, as a hand-written sender of equal-sized
// messages would.

#include "common/net/AuthSvrMessage.h"
#include "common/net/CommsHost.h"
#include "common/net/CompressedBuffer.h"
#include "common/net/MessageKey.h"
#include "common/net/ProtocolConstants.h"
#include "testing/BenchRatios.h"
#include "testing/Loopback.h"

#include <benchmark/benchmark.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <zlib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tw::net;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kOpcode = 12;

// Definition-file-like text lines adding up to about `bytes` bytes.
std::vector<std::string> bodyLines(std::size_t bytes)
{
    std::vector<std::string> lines;
    std::size_t total = 0;
    for (int i = 0; total < bytes; ++i) {
        lines.push_back("Line " + std::to_string(i) + " = {{Disk free space}} on server " + std::to_string(i % 17));
        total += lines.back().size() + 1;
    }
    return lines;
}

void fillRequest(CNetMessage& message, const std::vector<std::string>& lines, std::uint32_t mode, bool compression)
{
    message.SetEncryption(mode);
    message.Reset(kOpcode);
    message.SetCompression(compression);
    message.PutBool(0, true);
    message.PutString(4, "User Accounts.txt");
    message.PutStringArray(0, lines);
}

struct Workload {
    std::vector<std::string> lines;
    Bytes fields; // the image before it is finished: header and field records
    Bytes wire; // the finished image as it travels
};

// The request of `size` bytes of lines, as built and as sent.
Workload workload(std::size_t size, bool compression)
{
    Workload work { bodyLines(size), {}, {} };
    const tw::testsupport::LoopbackConnection connection = tw::testsupport::connectLoopbackPair();
    CAuthSvrMessage message(TransportPolicy::server(), stderrCommsHost());
    fillRequest(message, work.lines, kModeMessageKey, compression);
    work.fields.assign(message.GetImage().begin(), message.GetImage().end());
    // The padding record an encrypted message ends with.
    const std::size_t used = work.fields.size();
    work.fields.resize(used + kRecordHeaderSize + 8 - used % 8);
    storeLe32(work.fields.data() + used + 4, DT_NONE);
    storeLe32(work.fields.data() + used + 12, static_cast<std::uint32_t>(8 - used % 8));
    std::thread reader([&] {
        Bytes header(kHeaderSize);
        recv(connection.server.get(), header.data(), header.size(), MSG_WAITALL);
        work.wire = header;
        work.wire.resize(loadLe32(header.data()));
        recv(connection.server.get(), work.wire.data() + kHeaderSize, work.wire.size() - kHeaderSize, MSG_WAITALL);
    });
    std::string holder;
    message.Send(connection.client.get(), holder);
    reader.join();
    return work;
}

// A loopback connection whose far end reads and drops everything.
class Sink {
public:
    Sink()
        : m_reader([this] {
            std::vector<char> sink(1 << 16);
            while (recv(m_connection.server.get(), sink.data(), sink.size(), 0) > 0) { }
        })
    {
    }
    ~Sink()
    {
        shutdown(m_connection.client.get(), SHUT_WR);
        m_reader.join();
    }
    int socket() const { return m_connection.client.get(); }

private:
    tw::testsupport::LoopbackConnection m_connection = tw::testsupport::connectLoopbackPair();
    std::thread m_reader;
};

// A loopback connection whose far end sends one image again and again.
class Source {
public:
    explicit Source(const Bytes& image)
        : m_writer([this, &image] {
            while (!m_stop && send(m_connection.client.get(), image.data(), image.size(), MSG_NOSIGNAL) > 0) { }
            m_stopped = true;
        })
    {
    }
    ~Source()
    {
        // Read on until the writer notices the end: it may be blocked in a send.
        m_stop = true;
        std::vector<char> sink(1 << 16);
        while (!m_stopped)
            recv(m_connection.server.get(), sink.data(), sink.size(), MSG_DONTWAIT);
        m_writer.join();
    }
    int socket() const { return m_connection.server.get(); }

private:
    tw::testsupport::LoopbackConnection m_connection = tw::testsupport::connectLoopbackPair();
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_stopped = false;
    std::thread m_writer;
};

// The raw calls a hand-written peer makes: one deflate and one inflate
// stream and one key schedule, kept from message to message.
class RawCodec {
public:
    explicit RawCodec(const Bytes& wire)
    {
        deflateInit(&m_deflate, Z_DEFAULT_COMPRESSION);
        inflateInit(&m_inflate);
        const std::string_view key = MessageKey(loadLe32(wire.data()), kOpcode).bytes();
        BF_set_key(&m_key, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
    }
    ~RawCodec()
    {
        deflateEnd(&m_deflate);
        inflateEnd(&m_inflate);
    }

    // Compresses `length` bytes into `out` behind the container's 12 bytes; the compressed length.
    std::size_t deflateInto(const std::uint8_t* in, std::size_t length, std::uint8_t* out, std::size_t room)
    {
        deflateReset(&m_deflate);
        m_deflate.next_in = const_cast<std::uint8_t*>(in);
        m_deflate.avail_in = static_cast<uInt>(length);
        m_deflate.next_out = out + kCompressedHeaderSize;
        m_deflate.avail_out = static_cast<uInt>(room - kCompressedHeaderSize);
        deflate(&m_deflate, Z_FINISH);
        return kCompressedHeaderSize + m_deflate.total_out;
    }
    std::size_t inflateInto(const std::uint8_t* in, std::size_t length, std::uint8_t* out, std::size_t room)
    {
        inflateReset(&m_inflate);
        m_inflate.next_in = const_cast<std::uint8_t*>(in + kCompressedHeaderSize);
        m_inflate.avail_in = static_cast<uInt>(length - kCompressedHeaderSize);
        m_inflate.next_out = out;
        m_inflate.avail_out = static_cast<uInt>(room);
        inflate(&m_inflate, Z_FINISH);
        return m_inflate.total_out;
    }
    void cipher(std::uint8_t* bytes, std::size_t length, int direction)
    {
        unsigned char iv[8];
        std::memcpy(iv, kBlowfishIv.data(), sizeof iv);
        BF_cbc_encrypt(bytes, bytes, static_cast<long>(length), &m_key, iv, direction);
    }

private:
    z_stream m_deflate {};
    z_stream m_inflate {};
    BF_KEY m_key;
};

// The values a receiver takes out of the request's records: the BOOL, the
// String and the entries of the StringArray, each entry into a string kept
// from message to message. The texts are ASCII, the same in Latin-1 and UTF-8,
// so they are copied as they are.
struct RawFields {
    std::uint32_t flag = 0;
    std::string name;
    std::vector<std::string> lines;
};

void splitFields(const std::uint8_t* records, std::size_t length, RawFields& fields)
{
    std::size_t count = 0;
    for (std::size_t offset = 0; offset + kRecordHeaderSize <= length;) {
        const std::uint8_t* record = records + offset;
        const std::uint32_t type = loadLe32(record + 4);
        const std::size_t size = loadLe32(record + 12);
        if (size > length - offset - kRecordHeaderSize)
            break;
        const auto* data = reinterpret_cast<const char*>(record + kRecordHeaderSize);
        if (type == DT_BOOL) {
            fields.flag = loadLe32(record + kRecordHeaderSize);
        } else if (type == DT_STRING) {
            fields.name.assign(data, strnlen(data, size));
        } else if (type == DT_STRINGARRAY) {
            for (std::size_t pos = 0; pos < size && data[pos] != 0;) {
                const std::size_t entry = strnlen(data + pos, size - pos);
                if (count == fields.lines.size())
                    fields.lines.emplace_back();
                fields.lines[count++].assign(data + pos, entry);
                pos += entry + 1;
            }
        }
        offset += kRecordHeaderSize + size;
    }
    fields.lines.resize(count);
}

void encode(benchmark::State& state, bool compression)
{
    const std::vector<std::string> lines = bodyLines(static_cast<std::size_t>(state.range(0)));
    const Sink sink;
    CAuthSvrMessage message(TransportPolicy::server(), stderrCommsHost());
    std::string holder;
    for (auto _ : state) {
        fillRequest(message, lines, kModeMessageKey, compression);
        if (!message.Send(sink.socket(), holder)) {
            state.SkipWithError(holder.c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same bytes: the field records copied into place, compressed, padded,
// encrypted and sent.
void rawEncode(benchmark::State& state, bool compression)
{
    const Workload work = workload(static_cast<std::size_t>(state.range(0)), compression);
    const Sink sink;
    RawCodec codec(work.wire);
    Bytes image(work.fields.size() + 16);
    Bytes packed(work.fields.size() + 16);
    for (auto _ : state) {
        std::memcpy(image.data(), work.fields.data(), work.fields.size());
        std::size_t length = work.fields.size() - kHeaderSize;
        std::uint8_t* body = image.data() + kHeaderSize;
        if (compression) {
            length = codec.deflateInto(body, length, packed.data(), packed.size());
            std::memcpy(body, packed.data(), length);
        }
        const std::size_t padded = (length + 7) / 8 * 8;
        std::memset(body + length, 0, padded - length);
        codec.cipher(body, padded, BF_ENCRYPT);
        if (!tw::testsupport::sendAll(sink.socket(), image.data(), kHeaderSize + padded)) {
            state.SkipWithError("send failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void decode(benchmark::State& state, bool compression)
{
    const Workload work = workload(static_cast<std::size_t>(state.range(0)), compression);
    const Source source(work.wire);
    CAuthSvrMessage message(TransportPolicy::server(), stderrCommsHost());
    std::string holder;
    for (auto _ : state) {
        if (!message.Receive(source.socket(), holder) || message.GetStringArray(0).size() != work.lines.size()) {
            state.SkipWithError("receive failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same bytes: received (header, then body), decrypted, inflated and
// split into the same fields.
void rawDecode(benchmark::State& state, bool compression)
{
    const Workload work = workload(static_cast<std::size_t>(state.range(0)), compression);
    const Source source(work.wire);
    RawCodec codec(work.wire);
    Bytes image(work.wire.size());
    Bytes body(work.fields.size());
    RawFields fields;
    for (auto _ : state) {
        // The header first: it says how many bytes follow.
        if (recv(source.socket(), image.data(), kHeaderSize, MSG_WAITALL) != static_cast<ssize_t>(kHeaderSize)
            || loadLe32(image.data()) != image.size()
            || recv(source.socket(), image.data() + kHeaderSize, image.size() - kHeaderSize, MSG_WAITALL)
                != static_cast<ssize_t>(image.size() - kHeaderSize)) {
            state.SkipWithError("receive failed");
            break;
        }
        codec.cipher(image.data() + kHeaderSize, image.size() - kHeaderSize, BF_DECRYPT);
        if (compression) {
            const std::size_t length
                = codec.inflateInto(image.data() + kHeaderSize, image.size() - kHeaderSize, body.data(), body.size());
            splitFields(body.data(), length, fields);
        } else {
            splitFields(image.data() + kHeaderSize, image.size() - kHeaderSize, fields);
        }
        if (fields.lines.size() != work.lines.size()) {
            state.SkipWithError("split failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EncodeEncryptCompress(benchmark::State& state)
{
    encode(state, true);
}

void BM_RawEncodeEncryptCompress(benchmark::State& state)
{
    rawEncode(state, true);
}

void BM_EncodeEncrypt(benchmark::State& state)
{
    encode(state, false);
}

void BM_RawEncodeEncrypt(benchmark::State& state)
{
    rawEncode(state, false);
}

void BM_DecodeCompressedEncrypted(benchmark::State& state)
{
    decode(state, true);
}

void BM_RawDecodeCompressedEncrypted(benchmark::State& state)
{
    rawDecode(state, true);
}

void BM_DecodeEncrypted(benchmark::State& state)
{
    decode(state, false);
}

void BM_RawDecodeEncrypted(benchmark::State& state)
{
    rawDecode(state, false);
}

} // namespace

BENCHMARK(BM_EncodeEncryptCompress)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_RawEncodeEncryptCompress)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_EncodeEncrypt)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_RawEncodeEncrypt)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_DecodeCompressedEncrypted)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_RawDecodeCompressedEncrypted)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_DecodeEncrypted)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_RawDecodeEncrypted)->Arg(1 << 10)->Arg(64 << 10);

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_EncodeEncryptCompress/1024", "BM_RawEncodeEncryptCompress/1024", 1.2 },
        { "BM_EncodeEncryptCompress/65536", "BM_RawEncodeEncryptCompress/65536", 1.2 },
        { "BM_EncodeEncrypt/1024", "BM_RawEncodeEncrypt/1024", 1.2 },
        { "BM_EncodeEncrypt/65536", "BM_RawEncodeEncrypt/65536", 1.2 },
        { "BM_DecodeCompressedEncrypted/1024", "BM_RawDecodeCompressedEncrypted/1024", 1.2 },
        { "BM_DecodeCompressedEncrypted/65536", "BM_RawDecodeCompressedEncrypted/65536", 1.2 },
        { "BM_DecodeEncrypted/1024", "BM_RawDecodeEncrypted/1024", 1.2 },
        { "BM_DecodeEncrypted/65536", "BM_RawDecodeEncrypted/65536", 1.2 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
