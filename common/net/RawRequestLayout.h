#pragma once
// The opcode-1000 message: the untyped requests of the client library to the
// authorization server (kind 1 options cache, kind 2 ODBC proxy) and their
// replies. Shared by the client library and the server.
//
// All integers are unsigned 32-bit little-endian; offsets from the first byte
// of the message.
//   0    total length     552 + record length (requests and replies alike)
//   4    encryption mode  0 from the client library; replies go out unencrypted
//   8    compressed flag  1 when the record is a compressed buffer
//                         (CompressedBuffer.h), else 0
//   12   opcode           1000
//   16   reserved         0
//   20   reserved         0
//   24   record length    kind 1: bytes of the record as sent (compressed
//                         form when flagged); kind 2: 0 in requests
//   28   kind             1 options cache, 2 ODBC proxy
//   32   status           0 in requests; the operation's result in replies
//   36   text (512)       zero in requests; replies: NUL-terminated text
//   548  record           kind-specific
//   548+n slack (4)       zero
// So the record of a message of total length T is the T - 552 bytes from
// offset 548. Every reply is at least 552 bytes long.
//
// Kind-1 record (options cache), at least 280 bytes:
//   0    op (CacheOp)     a reply carries the request's first four bytes here
//   4, 8 reserved         0
//   12   count            request: LF characters in the text (not used by the
//                         server); reply: line, file or byte count, found flag
//   16   path (260)       NUL-terminated, relative to the options cache folder
//   276  data             NUL-terminated text, or the bytes of a fetch reply
//
// Kind-2 record (ODBC request), 592 fixed bytes and the item area:
//   0    reserved (256)   a reply carries the request's first four bytes
//   256  op               0-22 (OdbcOp); zero in replies
//   260  reserved (8)
//   268  result           reply: the op's result (= header status)
//   272  reserved (80)
//   352  length[20]       byte length of data item i (0: none)
//   432  text offset[20]  offset of text item i (0: none)
//   512  data offset[20]  offset of data item i (0: none)
//   592  item area        an item at offset k starts at record byte 592 + k;
//                         offsets start at 1. Each item is followed by one
//                         zero byte; texts first, then data items, in slot
//                         order. After the last item come 4 zero bytes, so a
//                         record holding items of s bytes in all (each
//                         counted with its zero byte) is 597 + s bytes long
//                         and its message 1149 + s bytes.

#include <cstddef>
#include <cstdint>

namespace tw::rawrequest {

inline constexpr std::uint32_t kOpcode = 1000;

inline constexpr std::size_t kTotalLengthOffset = 0;
inline constexpr std::size_t kEncryptionOffset = 4;
inline constexpr std::size_t kCompressedOffset = 8;
inline constexpr std::size_t kOpcodeOffset = 12;
inline constexpr std::size_t kRecordLengthOffset = 24;
inline constexpr std::size_t kKindOffset = 28;
inline constexpr std::size_t kStatusOffset = 32;
inline constexpr std::size_t kTextOffset = 36;
inline constexpr std::size_t kTextSize = 512;
inline constexpr std::size_t kRecordOffset = 548;
inline constexpr std::size_t kSlackSize = 4;
// Head and slack: the total length of a message is this plus its record length.
inline constexpr std::size_t kFrameSize = kRecordOffset + kSlackSize;

// The reply to a kind the server does not serve: all zero but total length,
// status 0 and the text.
inline constexpr std::size_t kUnsupportedReplySize = 832;
inline constexpr const char* kUnsupportedText = "Unsupported operation.";

enum Kind : std::uint32_t {
    kOptionsCache = 1,
    kOdbcProxy = 2,
};

// ---- kind 1 ------------------------------------------------------------------
inline constexpr std::size_t kCacheOpOffset = 0;
inline constexpr std::size_t kCacheCountOffset = 12;
inline constexpr std::size_t kCachePathOffset = 16;
inline constexpr std::size_t kCachePathSize = 260;
inline constexpr std::size_t kCacheDataOffset = 276;
inline constexpr std::size_t kCacheMinRecordSize = 280;

enum class CacheOp : std::uint32_t {
    Read = 0,
    Write = 1,
    CreateFolder = 2,
    DeleteFile = 3,
    ListFiles = 4,
    StatFile = 5,
    Fetch = 6,
};
inline constexpr std::uint32_t kCacheOpCount = 7;

// ---- kind 2 ------------------------------------------------------------------
inline constexpr std::size_t kOdbcPrefixSize = 256;
inline constexpr std::size_t kOdbcOpOffset = 256;
inline constexpr std::size_t kOdbcResultOffset = 268;
inline constexpr std::size_t kOdbcLengthsOffset = 352;
inline constexpr std::size_t kOdbcTextOffsetsOffset = 432;
inline constexpr std::size_t kOdbcDataOffsetsOffset = 512;
inline constexpr std::size_t kOdbcItemAreaOffset = 592;
inline constexpr std::size_t kOdbcItemCount = 20;
// The item area's unused first byte and the four zero bytes after the items.
inline constexpr std::size_t kOdbcEmptyRecordSize = kOdbcItemAreaOffset + 1 + 4;

} // namespace tw::rawrequest
