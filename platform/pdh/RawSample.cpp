/*
 * Turns a raw counter sample into a fixed-size string and back. Both directions move integers byte
 * by byte with shifts, so the layout does not depend on the host's byte order; their offsets and
 * widths must agree.
 */
#include "platform/pdh/RawSample.h"

namespace tw::pdh {
namespace {

void store(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t load(std::string_view bytes, std::size_t offset, std::size_t size)
{
    std::uint64_t value = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could sign-extend and set the
    // higher bits.
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

} // namespace

std::string EncodeRawSample(const RawCounter& sample)
{
    // The zero fill also sets the gaps at 4 and 36, which no store below writes.
    std::string bytes(kRawSampleSize, '\0');
    store(bytes, 0, sample.status, 4);
    store(bytes, 8, sample.timeStamp, 8);
    store(bytes, 16, static_cast<std::uint64_t>(sample.firstValue), 8);
    store(bytes, 24, static_cast<std::uint64_t>(sample.secondValue), 8);
    store(bytes, 32, sample.multiCount, 4);
    return bytes;
}

RawCounter DecodeRawSample(std::string_view bytes)
{
    RawCounter sample;
    sample.status = static_cast<std::uint32_t>(load(bytes, 0, 4));
    sample.timeStamp = load(bytes, 8, 8);
    sample.firstValue = static_cast<std::int64_t>(load(bytes, 16, 8));
    sample.secondValue = static_cast<std::int64_t>(load(bytes, 24, 8));
    sample.multiCount = static_cast<std::uint32_t>(load(bytes, 32, 4));
    return sample;
}

} // namespace tw::pdh
