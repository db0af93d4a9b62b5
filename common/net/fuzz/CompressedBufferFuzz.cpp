// libFuzzer target of the compressed-buffer container: arbitrary bytes are
// read as a compressed buffer, as message bodies, definition files and
// databases give them, and compressed and read back.
//
// Input: one byte of choices, then the bytes.
//   bit 0  inflate into a buffer already holding bytes, after an offset
//   bit 1  compress the bytes first; they must come back unchanged
#include "common/net/CompressedBuffer.h"
#include "testing/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using tw::testsupport::FuzzCheck;

namespace {

// Small enough that a declared length cannot exhaust the fuzzer's memory.
constexpr std::size_t kLimit = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t choices = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);

    if (choices & 2) {
        std::vector<std::uint8_t> packed = bytes;
        std::size_t length = packed.size();
        if (!tw::net::CompressBuffer(packed.data(), length)) {
            FuzzCheck(length == bytes.size() && packed == bytes);
            return 0;
        }
        FuzzCheck(length < bytes.size() && tw::net::IsCompressedBuffer(packed.data(), length));
        auto unpacked = tw::net::DecompressBuffer(packed.data(), length, bytes.size());
        FuzzCheck(unpacked && unpacked.value() == bytes);
        return 0;
    }

    if (choices & 1) {
        const std::size_t offset = choices >> 2;
        std::vector<std::uint8_t> out(offset + 3, 0xA5);
        auto produced = tw::net::DecompressBufferInto(bytes.data(), bytes.size(), kLimit, out, offset);
        FuzzCheck(std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(offset),
            [](std::uint8_t byte) { return byte == 0xA5; }));
        if (produced)
            FuzzCheck(offset + produced.value() <= out.size());
        return 0;
    }

    auto inflated = tw::net::DecompressBuffer(bytes.data(), bytes.size(), kLimit);
    if (inflated)
        FuzzCheck(tw::net::IsCompressedBuffer(bytes.data(), bytes.size()) && inflated.value().size() <= kLimit);
    return 0;
}
