// Message encoding (fields, compression, Blowfish-CBC, send) and decoding
// (receive, decryption, inflation, parse) over loopback TCP, beside the raw
// rates of OpenSSL's Blowfish-CBC and zlib on the same bodies.

#include "common/net/AuthSvrMessage.h"
#include "common/net/CommsHost.h"
#include "testing/Loopback.h"

#include <benchmark/benchmark.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <zlib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tw::net;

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

std::vector<std::uint8_t> bodyBytes(std::size_t bytes)
{
    std::vector<std::uint8_t> body;
    for (const std::string& line : bodyLines(bytes))
        body.insert(body.end(), line.begin(), line.end() + 1);
    body.resize(bytes);
    return body;
}

void fillRequest(CNetMessage& message, const std::vector<std::string>& lines, std::uint32_t mode, bool compression)
{
    message.SetEncryption(mode);
    message.Reset(12);
    message.SetCompression(compression);
    message.PutBool(0, true);
    message.PutString(4, "User Accounts.txt");
    message.PutStringArray(0, lines);
}

void encode(benchmark::State& state, std::uint32_t mode, bool compression)
{
    const std::vector<std::string> lines = bodyLines(static_cast<std::size_t>(state.range(0)));
    const tw::testsupport::LoopbackConnection connection = tw::testsupport::connectLoopbackPair();
    std::thread reader([&] {
        std::vector<char> sink(1 << 16);
        while (recv(connection.server.get(), sink.data(), sink.size(), 0) > 0) { }
    });
    CAuthSvrMessage message(TransportPolicy::server(), stderrCommsHost());
    std::string holder;
    for (auto _ : state) {
        fillRequest(message, lines, mode, compression);
        if (!message.Send(connection.client.get(), holder)) {
            state.SkipWithError(holder.c_str());
            break;
        }
    }
    shutdown(connection.client.get(), SHUT_WR);
    reader.join();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void decode(benchmark::State& state, std::uint32_t mode, bool compression)
{
    const std::vector<std::string> lines = bodyLines(static_cast<std::size_t>(state.range(0)));
    const tw::testsupport::LoopbackConnection connection = tw::testsupport::connectLoopbackPair();
    // One finished image, captured once and then fed again and again.
    std::vector<std::uint8_t> image;
    {
        CAuthSvrMessage message(TransportPolicy::server(), stderrCommsHost());
        fillRequest(message, lines, mode, compression);
        std::string holder;
        message.Send(connection.client.get(), holder);
        image.assign(message.GetImage().begin(), message.GetImage().end());
        std::vector<std::uint8_t> discard(image.size());
        recv(connection.server.get(), discard.data(), discard.size(), MSG_WAITALL);
    }
    std::atomic<bool> stop = false;
    std::atomic<bool> stopped = false;
    std::thread writer([&] {
        while (!stop && send(connection.client.get(), image.data(), image.size(), MSG_NOSIGNAL) > 0) { }
        stopped = true;
    });
    CAuthSvrMessage message(TransportPolicy::server(), stderrCommsHost());
    std::string holder;
    for (auto _ : state) {
        if (!message.Receive(connection.server.get(), holder) || message.GetStringArray(0).size() != lines.size()) {
            state.SkipWithError("receive failed");
            break;
        }
    }
    // Read on until the writer notices the end: it may be blocked in a send.
    stop = true;
    std::vector<char> sink(1 << 16);
    while (!stopped)
        recv(connection.server.get(), sink.data(), sink.size(), MSG_DONTWAIT);
    writer.join();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EncodeEncryptCompress(benchmark::State& state)
{
    encode(state, kModeMessageKey, true);
}

void BM_EncodeEncrypt(benchmark::State& state)
{
    encode(state, kModeMessageKey, false);
}

void BM_DecodeCompressedEncrypted(benchmark::State& state)
{
    decode(state, kModeMessageKey, true);
}

void BM_DecodeEncrypted(benchmark::State& state)
{
    decode(state, kModeMessageKey, false);
}

void BM_RawBlowfishCbc(benchmark::State& state)
{
    std::vector<std::uint8_t> body = bodyBytes(static_cast<std::size_t>(state.range(0)));
    BF_KEY key;
    const char text[] = "00010040-0000000C";
    BF_set_key(&key, 17, reinterpret_cast<const unsigned char*>(text));
    for (auto _ : state) {
        unsigned char iv[8] = { 0x3A, 0x71, 0xC4, 0x0E, 0x9B, 0x52, 0xE8, 0x6D };
        BF_cbc_encrypt(body.data(), body.data(), static_cast<long>(body.size()), &key, iv, BF_ENCRYPT);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RawBlowfishKeySchedule(benchmark::State& state)
{
    BF_KEY key;
    const char text[] = "00010040-0000000C";
    for (auto _ : state) {
        BF_set_key(&key, 17, reinterpret_cast<const unsigned char*>(text));
        benchmark::DoNotOptimize(&key);
    }
}

void BM_RawDeflate(benchmark::State& state)
{
    const std::vector<std::uint8_t> body = bodyBytes(static_cast<std::size_t>(state.range(0)));
    std::vector<std::uint8_t> out(compressBound(body.size()));
    for (auto _ : state) {
        uLongf length = out.size();
        compress2(out.data(), &length, body.data(), body.size(), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RawInflate(benchmark::State& state)
{
    const std::vector<std::uint8_t> body = bodyBytes(static_cast<std::size_t>(state.range(0)));
    std::vector<std::uint8_t> packed(compressBound(body.size()));
    uLongf packedLength = packed.size();
    compress2(packed.data(), &packedLength, body.data(), body.size(), Z_DEFAULT_COMPRESSION);
    std::vector<std::uint8_t> out(body.size());
    for (auto _ : state) {
        uLongf length = out.size();
        uncompress(out.data(), &length, packed.data(), packedLength);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_EncodeEncryptCompress)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_EncodeEncrypt)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_DecodeCompressedEncrypted)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_DecodeEncrypted)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_RawBlowfishCbc)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_RawBlowfishKeySchedule);
BENCHMARK(BM_RawDeflate)->Arg(1 << 10)->Arg(64 << 10);
BENCHMARK(BM_RawInflate)->Arg(1 << 10)->Arg(64 << 10);
