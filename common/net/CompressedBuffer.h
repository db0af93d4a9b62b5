#pragma once
// The compressed-buffer container that wraps every zlib block of the system
// (message bodies, compressed texts in definition files and databases).
// All integers unsigned 32-bit little-endian:
//   0   uncompressed length (bytes the stream inflates to)
//   4   tag "*Zip" (2A 5A 69 70)
//   8   checksum: 1957 plus the byte sum of offset 12 to the end, mod 2^32
//   12  a zlib stream (RFC 1950); bytes after the stream's end are allowed
// Because the checksum is a plain byte sum, zero bytes appended after the
// stream leave a block valid.
//
// All functions are thread-safe. Each thread keeps one deflate and one
// inflate stream (and the compressor's work buffer) between calls.

#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::net {

inline constexpr std::size_t kCompressedHeaderSize = 12;
// Inputs shorter than this are never compressed.
inline constexpr std::size_t kMinCompressibleLength = 256;
inline constexpr int kDefaultCompressionLevel = -1; // zlib's default

// Compresses `length` bytes in place. True when the buffer now holds a
// compressed buffer of the new `length` bytes; false, with buffer and length
// unchanged, when the input is shorter than 256 bytes, does not shrink, or
// zlib fails.
bool CompressBuffer(std::uint8_t* buffer, std::size_t& length, int level = kDefaultCompressionLevel);

// True when the block is at least 12 bytes long and its tag and checksum match.
bool IsCompressedBuffer(const std::uint8_t* buffer, std::size_t length);

// The inflated bytes of a compressed buffer. A block that is not recognised,
// declares more than `maxLength` bytes, or does not inflate fails with the
// text that was also written to standard output ("Not compressed\n",
// "Failed to inflate - %u", ...).
Result<std::vector<std::uint8_t>> DecompressBuffer(
    const std::uint8_t* buffer, std::size_t length, std::size_t maxLength);

// As DecompressBuffer, inflating into `out` from `offset` on. `out` grows
// as the stream inflates, to at most offset plus the declared length, so a
// block that declares more than it holds commits little; it is never
// shrunk. What lies past the bytes inflated is unspecified. Gives the
// number of bytes inflated. `buffer` must not lie inside `out`.
Result<std::size_t> DecompressBufferInto(const std::uint8_t* buffer, std::size_t length, std::size_t maxLength,
    std::vector<std::uint8_t>& out, std::size_t offset);

} // namespace tw::net
