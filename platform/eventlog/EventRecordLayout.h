#pragma once
// The bytes of one event-log record, as the log files hold them and as the
// read calls hand them out.
//
// Layout (all integers little-endian; offsets from the record's start):
//   0   length              u32  bytes of the whole record, padding and the
//                                closing length included; a multiple of 4
//   4   signature           u32  0x654C664C ("LfLe")
//   8   record number       u32
//   12  time generated      u32  seconds since 1970-01-01 UTC
//   16  time written        u32  seconds since 1970-01-01 UTC
//   20  event identifier    u32
//   24  event type          u16
//   26  insertion strings   u16  how many
//   28  category            u16
//   30  reserved flags      u16  0
//   32  closing record      u32  0
//   36  string offset       u32  where the first insertion string starts
//   40  user SID length     u32  0 when the record has no SID
//   44  user SID offset     u32
//   48  data length         u32
//   52  data offset         u32
//   56  source name         8-bit text and a NUL; the computer name and its
//                           NUL follow
//   then the insertion strings, each ended by a NUL; the SID bytes; the data
//   bytes; zero bytes up to a multiple of 4; the length again (u32), so that
//   a reader going backwards finds where the record starts.
//
// Pure functions; thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tw::eventlog {

inline constexpr std::size_t kRecordFixedSize = 56;
inline constexpr std::uint32_t kRecordSignature = 0x654C664C;
// A record of the layer is at most this long (strings, SID and data included).
inline constexpr std::size_t kMaxRecordSize = 1024 * 1024;
inline constexpr std::size_t kMaxInsertionStrings = 256;

// Event types as they are stored.
enum EventType : std::uint16_t {
    kSuccess = 0,
    kError = 1,
    kWarning = 2,
    kInformation = 4,
    kAuditSuccess = 8,
    kAuditFailure = 16,
};

// What a writer gives for a new record; the log adds the number and the
// time written.
struct NewEvent {
    std::uint32_t timeGenerated = 0;
    std::uint32_t eventId = 0;
    std::uint16_t type = kInformation;
    std::uint16_t category = 0;
    std::string sourceName;
    std::string computerName;
    std::vector<std::string> strings;
    std::string sid;
    std::string data;
};

// The fixed part and the parts of a record's bytes.
struct RecordView {
    std::string_view bytes; // the whole record, its closing length included
    std::uint32_t length = 0;
    std::uint32_t recordNumber = 0;
    std::uint32_t timeGenerated = 0;
    std::uint32_t timeWritten = 0;
    std::uint32_t eventId = 0;
    std::uint16_t type = 0;
    std::uint16_t stringCount = 0;
    std::uint16_t category = 0;
    std::string_view sourceName;
    std::string_view computerName;
    std::string_view names; // both names and the NUL between them, as they lie in the record
    std::string_view strings; // from the string offset up to the data offset
    std::string_view sid;
    std::string_view data;
};

// The record's bytes. Fails with ERROR_INVALID_PARAMETER when a text holds a
// NUL, there are more than kMaxInsertionStrings strings, or the record would
// be longer than kMaxRecordSize.
Result<std::string> EncodeRecord(const NewEvent& event, std::uint32_t recordNumber, std::uint32_t timeWritten);

// The parts of `bytes`, which hold one record at their start. Every offset
// and length is checked against the record's length, which must fit in
// `bytes`; fails with ERROR_INVALID_DATA otherwise.
Result<RecordView> ParseRecord(std::string_view bytes);
// The same into `view`, for walks over many records: false, with `view`
// unspecified, where ParseRecord fails.
bool ParseRecordInto(std::string_view bytes, RecordView& view);

// Inline: record walks load several fields per record. Written out byte by
// byte, which the compiler makes one load where the machine is little-endian.
inline std::uint32_t LoadU32(std::string_view bytes, std::size_t offset)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}
void StoreU32(std::string& bytes, std::size_t offset, std::uint32_t value);

} // namespace tw::eventlog
