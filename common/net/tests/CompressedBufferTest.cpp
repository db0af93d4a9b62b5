/*
 * Covers the compressed block format from both sides: when data gets compressed, how a block is
 * recognised, and how inflating behaves when the header lies. A block is a 12-byte header followed
 * by the deflated stream; the header holds the original length, a tag and a checksum, in that
 * order. Several tests compress valid data first and then alter single header or stream bytes.
 * Failures are also printed to standard output, so those tests capture it around the call and
 * compare it with the returned status.
 */
#include "common/net/CompressedBuffer.h"
#include "common/net/WireFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace tw::net {
namespace compressed_buffer_test {

using Bytes = std::vector<std::uint8_t>;

// Compression works in place and reports the new size through length, so the vector has to be cut
// to that size afterwards. EXPECT is used because ASSERT cannot stand in a function that returns a
// value.
Bytes compressed(Bytes data)
{
    std::size_t length = data.size();
    EXPECT_TRUE(CompressBuffer(data.data(), length));
    data.resize(length);
    return data;
}

Bytes randomBytes(std::size_t length)
{
    // The fixed seed yields the same bytes on every run, so whether the data shrinks does not
    // vary.
    std::mt19937 generator(42);
    Bytes bytes(length);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

TEST(CompressedBuffer, CompressesFrom256BytesOn)
{
    // A run of equal letters would shrink well, so the refusal at 255 bytes is due to the size
    // alone.
    Bytes short255(255, 'a');
    std::size_t length = short255.size();
    EXPECT_FALSE(CompressBuffer(short255.data(), length));
    EXPECT_EQ(length, 255u);

    const Bytes block = compressed(Bytes(256, 'a'));
    ASSERT_LT(block.size(), 256u);
    EXPECT_EQ(loadLe32(block.data()), 256u);
    // These four bytes are the text "*Zip".
    EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + 8), (Bytes { 0x2A, 0x5A, 0x69, 0x70 }));
    // The checksum starts at 1957 and adds every byte after the header. The length word and the
    // tag do not enter into it.
    std::uint32_t sum = 1957;
    for (std::size_t i = 12; i < block.size(); ++i)
        sum += block[i];
    EXPECT_EQ(loadLe32(block.data() + 8), sum);
    EXPECT_TRUE(IsCompressedBuffer(block.data(), block.size()));

    auto inflated = DecompressBuffer(block.data(), block.size(), 1 << 20);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(*inflated, Bytes(256, 'a'));
}

TEST(CompressedBuffer, InputThatDoesNotShrinkStaysUntouched)
{
    // Random bytes offer nothing to compress. The caller's buffer and length must come back as
    // they were, since the data is then used uncompressed.
    const Bytes original = randomBytes(4096);
    Bytes buffer = original;
    std::size_t length = buffer.size();
    EXPECT_FALSE(CompressBuffer(buffer.data(), length));
    EXPECT_EQ(length, original.size());
    EXPECT_EQ(buffer, original);
}

TEST(CompressedBuffer, TrailingZeroBytesKeepABlockValid)
{
    Bytes block = compressed(Bytes(1000, 'z'));
    // Zeros add nothing to the checksum, and inflating ends where the stream ends, so padding
    // behind a block does no harm.
    block.resize(block.size() + 7, 0);
    ASSERT_TRUE(IsCompressedBuffer(block.data(), block.size()));
    auto inflated = DecompressBuffer(block.data(), block.size(), 1 << 20);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(*inflated, Bytes(1000, 'z'));
}

TEST(CompressedBuffer, DamagedOrShortBlocksAreNotRecognised)
{
    Bytes block = compressed(Bytes(600, 'q'));
    // Offset 14 lies in the stream, behind the 12 header bytes. Flipping its lowest bit moves the
    // sum by one, which no longer matches the stored checksum.
    block[14] ^= 0x01;
    EXPECT_FALSE(IsCompressedBuffer(block.data(), block.size()));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(DecompressBuffer(block.data(), block.size(), 1 << 20));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Not compressed\n");

    // A bare header: A5 07 read little-endian is 0x07A5 = 1957, the checksum of an empty stream.
    // Recognition needs the 12 bytes of the header and no more, so 12 pass and 11 fail.
    const Bytes tagOnly = { 0, 0, 0, 0, 0x2A, 0x5A, 0x69, 0x70, 0xA5, 0x07, 0, 0 };
    EXPECT_TRUE(IsCompressedBuffer(tagOnly.data(), 12));
    EXPECT_FALSE(IsCompressedBuffer(tagOnly.data(), 11));
}

TEST(CompressedBuffer, AStreamLongerThanItsDeclaredLengthFails)
{
    Bytes block = compressed(Bytes(600, 'q'));
    storeLe32(block.data(), 100); // the length word is not part of the checksum
    ::testing::internal::CaptureStdout();
    // The block still counts as compressed, but its 600 bytes do not fit the declared 100. The
    // call must fail and not hand out the first 100.
    const auto inflated = DecompressBuffer(block.data(), block.size(), 1 << 20);
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(inflated);
    EXPECT_EQ(output.rfind("Failed to inflate - ", 0), 0u) << output;
    EXPECT_EQ(output, std::string(inflated.status().message()) + "\n");
}

TEST(CompressedBuffer, ADeclaredLengthAboveTheLimitIsRefusedBeforeInflating)
{
    Bytes block = compressed(Bytes(600, 'q'));
    // 4,294,967,280 bytes declared against a limit of 104,857,600.
    storeLe32(block.data(), 0xFFFF'FFF0u);
    ::testing::internal::CaptureStdout();
    const auto inflated = DecompressBuffer(block.data(), block.size(), 104'857'600);
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(inflated);
    EXPECT_NE(inflated.status().message().find("above the limit"), std::string::npos);
    EXPECT_EQ(output, std::string(inflated.status().message()) + "\n");
}

// The declared length is only the sender's claim: memory follows what the
// stream really inflates to, whether the block then inflates or not.
TEST(CompressedBuffer, ADeclaredLengthFarAboveTheStreamCommitsOnlyWhatInflates)
{
    // 64 MiB. The same value is passed as the limit below, so the declared length is allowed and
    // the limit check does not end the test early.
    constexpr std::uint32_t kDeclared = 64u << 20;
    const Bytes whole = compressed(Bytes(600, 'q'));
    // Twenty bytes leave 8 bytes of stream behind the 12-byte header, too few to finish inflating.
    const Bytes cut(whole.begin(), whole.begin() + 20);
    struct Case {
        const char* name;
        Bytes stream; // after the header
        bool inflates;
    };
    const Case cases[] = {
        { "whole stream", Bytes(whole.begin() + 12, whole.end()), true },
        { "stream cut short", Bytes(cut.begin() + 12, cut.end()), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block(12, 0);
        block.insert(block.end(), c.stream.begin(), c.stream.end());
        std::memcpy(block.data() + 4, "*Zip", 4);
        // The checksum is computed anew for the stream at hand; otherwise the shortened one would
        // be turned away as not compressed and never reach the inflater.
        std::uint32_t sum = 1957;
        for (std::size_t i = 12; i < block.size(); ++i)
            sum += block[i];
        storeLe32(block.data() + 8, sum);
        storeLe32(block.data(), kDeclared);

        // Sixteen marker bytes with an offset of 16: output is appended behind them, and they must
        // survive success and failure alike.
        Bytes out(16, 0xEE);
        ::testing::internal::CaptureStdout();
        const auto produced = DecompressBufferInto(block.data(), block.size(), kDeclared, out, 16);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(bool(produced), c.inflates);
        if (produced) {
            EXPECT_EQ(*produced, 600u);
            EXPECT_EQ(Bytes(out.begin() + 16, out.begin() + 16 + 600), Bytes(600, 'q'));
        }
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), Bytes(16, 0xEE));
        // Under 1 MiB in both cases, though 64 MiB was declared.
        EXPECT_LT(out.size(), std::size_t { 1 } << 20);
    }
}

// A stream inflating past the first room the output is given still arrives whole.
TEST(CompressedBuffer, ALargeStreamInflatesWholeIntoAGrowingOutput)
{
    Bytes data = randomBytes(3 << 20);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(data[i] % 4); // compressible, yet not trivially
    const Bytes block = compressed(data);
    Bytes out(8, 0x11);
    // The limit equals the real size of 3,145,728 bytes, so a length exactly at the limit is
    // accepted.
    const auto produced = DecompressBufferInto(block.data(), block.size(), data.size(), out, 8);
    ASSERT_TRUE(produced);
    EXPECT_EQ(*produced, data.size());
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 8 + static_cast<std::ptrdiff_t>(data.size())), data);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Bytes(8, 0x11));
}

} // namespace compressed_buffer_test
} // namespace tw::net
