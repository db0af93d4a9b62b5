#pragma once
// An event-log record as the event-log reading call returns it (the 8-bit
// form), and the fields of it that the event texts use.
//
// Layout (all integers little-endian; offsets from the record's start):
//   0   length              u32  bytes of the whole record
//   4   signature           u32  0x654C664C ("LfLe")
//   8   record number       u32
//   12  time generated      u32  seconds since 1970-01-01 UTC
//   16  time written        u32  seconds since 1970-01-01 UTC
//   20  event identifier    u32  severity, customer and facility bits included
//   24  event type          u16
//   26  insertion strings   u16  how many
//   28  category            u16
//   30  reserved flags      u16
//   32  closing record      u32
//   36  string offset       u32  where the first insertion string starts
//   40  user SID length     u32
//   44  user SID offset     u32
//   48  data length         u32
//   52  data offset         u32
//   56  source name         8-bit text and a NUL; the computer name follows
// Each insertion string is 8-bit text ended by a NUL and starts right after
// the previous one's NUL.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tw::quenra::registry {

inline constexpr std::size_t kEventRecordFixedSize = 56;
inline constexpr std::size_t kMaxInsertionStrings = 1024;

// The texts are views into the bytes parsed, valid while those bytes are.
struct EventRecord {
    std::uint32_t eventId = 0;
    std::uint16_t category = 0;
    std::string_view sourceName;
    // At most kMaxInsertionStrings.
    std::vector<std::string_view> strings;
};

// The fields above, read from a record's bytes. Reads stay inside the record
// (the smaller of its length field and `bytes`): a source name or insertion
// string without its NUL ends at the record's end, and strings that would
// start past it are not read. Fails when the bytes are shorter than the
// fixed part or the length field is smaller than it.
Result<EventRecord> ParseEventRecord(std::string_view bytes);
// The same into `record`, whose list of strings keeps its room, as a walk
// over many records parses each into one; on failure `record` is left
// unspecified.
Status ParseEventRecordInto(std::string_view bytes, EventRecord& record);
// The insertion strings as those read them, into `strings` (which keeps its
// room): at most `count` (and kMaxInsertionStrings) from `offset` on, inside
// `record`, the record's bytes up to its length.
void ReadInsertionStrings(
    std::string_view record, std::size_t offset, std::size_t count, std::vector<std::string_view>& strings);
// Room enough for those strings joined by CR LF.
std::size_t JoinedInsertionStringsRoom(std::string_view record, std::size_t offset, std::size_t count);
// Those strings joined by CR LF, written at `into`, which has that room, as
// JoinLinesInto (StringArrayJoin.h) joins what ReadInsertionStrings reads;
// returns their length. For a walk that writes them straight where it keeps
// them, rather than into a list of strings first.
std::size_t WriteJoinedInsertionStrings(std::string_view record, std::size_t offset, std::size_t count, char* into);

} // namespace tw::quenra::registry
