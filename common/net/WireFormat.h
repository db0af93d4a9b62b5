#pragma once
// The message wire format shared by every TCP conversation of the system.
// All integers are unsigned 32-bit little-endian words.
//
// Header (16 bytes):
//   0  total size       bytes of the whole message as it travels, header
//                       included (after compression and padding)
//   4  encryption mode  0 none; 1 inverted body; 2 Blowfish-CBC keyed by the
//                       message; 3 Blowfish-CBC keyed by the message and the
//                       connection's session string
//   8  flags            bit 31 StringArray entries are UTF-16LE; bit 30
//                       compression requested; bit 29 body compressed;
//                       bits 0-27 must be zero; bit 28 unused
//   12 opcode           kind of request or reply (1-37 console and agents,
//                       1-31 and 1000 authorization server)
//
// Body: field records from offset 16 to the total size, with no gaps:
//   0  index     slot number within the field's type
//   4  type      FieldType
//   8  reserved  0 when written, ignored when read
//   12 length    data bytes that follow
//   16 data      types 0-5 padded with zero bytes to a multiple of 4 (the
//                padded length is recorded); DT_NONE keeps its exact length
//
// StringArray data: entries one after another, then one zero byte, then zero
// padding. A non-empty entry is its Latin-1 bytes and a zero byte, or with
// flag bit 31 its UTF-16LE code units and a zero unit; an empty entry is the
// two bytes FF 00 in both encodings. Readers look at an entry's first byte:
// 00 ends the array, FF is an empty entry of two bytes; with bit 31 only when
// the second byte is 00 as well, so that U+4E00 (00 4E) or U+4EFF (FF 4E)
// can start an entry.
//
// Blob convention (keys, challenges): n bytes travel as a UINT Array of
// 1 + ceil(n / 4) words: word 0 is n, the bytes follow in order.
//
// Encryption key texts: mode 2 "%08X-%08X" of (total size, opcode); mode 3
// "%08X-%08X-%s" with the session string; the key is the text's bytes
// without terminator (MessageKey writes them).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::net {

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kRecordHeaderSize = 16;

// Byte offsets of the header words.
inline constexpr std::size_t kTotalSizeOffset = 0;
inline constexpr std::size_t kEncryptionOffset = 4;
inline constexpr std::size_t kFlagsOffset = 8;
inline constexpr std::size_t kOpcodeOffset = 12;

inline constexpr std::uint32_t kFlagUnicode = 0x8000'0000u;
inline constexpr std::uint32_t kFlagCompressionRequested = 0x4000'0000u;
inline constexpr std::uint32_t kFlagCompressed = 0x2000'0000u;
inline constexpr std::uint32_t kFlagReservedMask = 0x0FFF'FFFFu;

// Encryption modes. kModeSendPlain is only a request to the sender: it goes
// out as kModeNone. Modes above kModeSessionKey are read as kModeNone.
inline constexpr std::uint32_t kModeNone = 0;
inline constexpr std::uint32_t kModeInverted = 1;
inline constexpr std::uint32_t kModeMessageKey = 2;
inline constexpr std::uint32_t kModeSessionKey = 3;
inline constexpr std::uint32_t kModeSendPlain = 4;

// Highest opcode of console and agent traffic; the raw request of the client
// library to the authorization server.
inline constexpr std::uint32_t kMaxAgentOpcode = 37;
inline constexpr std::uint32_t kRawRequestOpcode = 1000;

enum FieldType : std::uint32_t {
    DT_BOOL = 0,
    DT_BINARY = 1,
    DT_STRING = 2,
    DT_STRINGARRAY = 3,
    DT_UINT = 4,
    DT_UINTARRAY = 5,
    DT_NONE = 6,
};
inline constexpr std::uint32_t kFieldTypeCount = 7;

// A field slot of one type: the index of a field of that type. The message
// kinds name their fields as slots (AgentFields.h, AuthSvrFields.h), so that
// a name cannot be read as a field of another type.
template <FieldType Type> struct Slot {
    std::uint32_t index;
};

// "DT_BOOL" ... "DT_NONE"; "DT_INVALID" for any other value.
std::string_view toString(std::uint32_t type);

// Key of a field in name tables and dumps: type << 16 | index.
constexpr std::uint32_t fieldKey(std::uint32_t type, std::uint32_t index)
{
    return type << 16 | index;
}

inline std::uint32_t loadLe32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

inline void storeLe32(std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
    bytes[2] = static_cast<std::uint8_t>(value >> 16);
    bytes[3] = static_cast<std::uint8_t>(value >> 24);
}

struct MessageHeader {
    std::uint32_t totalSize = 0;
    std::uint32_t encryption = 0;
    std::uint32_t flags = 0;
    std::uint32_t opcode = 0;

    // `bytes` holds at least kHeaderSize bytes.
    static MessageHeader read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;
};

} // namespace tw::net
