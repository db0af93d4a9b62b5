#include "agentmodule/src/registry/EventRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::registry {
namespace {

// Written out byte by byte, which the compiler makes one load where the
// machine is little-endian.
std::uint32_t load32(std::string_view bytes, std::size_t offset)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::uint16_t load16(std::string_view bytes, std::size_t offset)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// The NUL-ended text at `offset`, or the rest of the record when no NUL ends it.
std::string_view textAt(std::string_view record, std::size_t offset)
{
    const std::string_view rest = record.substr(offset);
    return rest.substr(0, rest.find('\0'));
}

// Calls `visit` with each insertion string as those read them: at most
// `count` (and kMaxInsertionStrings) from `offset` on, inside `record`, each
// up to its NUL or the record's end.
template <typename Visit>
void eachInsertionString(std::string_view record, std::size_t offset, std::size_t count, Visit&& visit)
{
    count = std::min(count, kMaxInsertionStrings);
    for (std::size_t i = 0; i < count && offset < record.size(); ++i) {
        const char* const text = record.data() + offset;
        const std::size_t rest = record.size() - offset;
        const auto* const nul = static_cast<const char*>(std::memchr(text, '\0', rest));
        const std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - text) : rest;
        visit(std::string_view(text, length));
        offset += length + 1;
    }
}

} // namespace

Status ParseEventRecordInto(std::string_view bytes, EventRecord& record)
{
    if (bytes.size() < kEventRecordFixedSize)
        return Status::error("event record shorter than its fixed part", int(tw::winerror::ERROR_INVALID_DATA));
    const std::size_t length = load32(bytes, 0);
    if (length < kEventRecordFixedSize)
        return Status::error("event record length smaller than its fixed part", int(tw::winerror::ERROR_INVALID_DATA));
    const std::string_view bounded = bytes.substr(0, std::min(length, bytes.size()));

    record.eventId = load32(bounded, 20);
    record.category = load16(bounded, 28);
    record.sourceName = textAt(bounded, kEventRecordFixedSize);
    ReadInsertionStrings(bounded, load32(bounded, 36), load16(bounded, 26), record.strings);
    return Status::ok();
}

void ReadInsertionStrings(
    std::string_view record, std::size_t offset, std::size_t count, std::vector<std::string_view>& strings)
{
    strings.clear();
    eachInsertionString(record, offset, count, [&strings](std::string_view text) { strings.push_back(text); });
}

std::size_t JoinedInsertionStringsRoom(std::string_view record, std::size_t offset, std::size_t count)
{
    // The strings and their NULs fill at most the rest of the record, and
    // each NUL but the last becomes two bytes.
    return offset < record.size() ? record.size() - offset + 2 * std::min(count, kMaxInsertionStrings) : 0;
}

std::size_t WriteJoinedInsertionStrings(std::string_view record, std::size_t offset, std::size_t count, char* into)
{
    // One pass over the strings' bytes, as eachInsertionString reads them:
    // the bytes are copied eight at a time, and a NUL that ends a string
    // another follows becomes the CR LF between them. The strings are short,
    // so a look for each NUL and a copy per string cost more than the bytes.
    // A word copied whole writes at most what the room allows: what it
    // writes past the string's end lies before the room's end and is
    // written over or left out of the length.
    count = std::min(count, kMaxInsertionStrings);
    if (count == 0 || offset >= record.size())
        return 0;
    char* const start = into;
    const char* at = record.data() + offset;
    const char* const end = record.data() + record.size();
    std::size_t ended = 0;
    // Takes the NUL at `at`; false where the strings end there.
    const auto endString = [&] {
        ++at;
        if (++ended == count || at == end)
            return false;
        *into++ = '\r';
        *into++ = '\n';
        return true;
    };
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
    while (end - at >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        std::memcpy(into, &word, sizeof word);
        // The high bit of each NUL byte set, and every other bit clear.
        const std::uint64_t nuls = ~(((word & kLows) + kLows) | word | kLows);
        if (nuls == 0) {
            at += 8;
            into += 8;
            continue;
        }
        const auto before = static_cast<std::size_t>(
            (std::endian::native == std::endian::little ? std::countr_zero(nuls) : std::countl_zero(nuls)) / 8);
        at += before;
        into += before;
        if (!endString())
            return static_cast<std::size_t>(into - start);
    }
    while (at != end) {
        if (*at != '\0')
            *into++ = *at++;
        else if (!endString())
            break;
    }
    return static_cast<std::size_t>(into - start);
}

Result<EventRecord> ParseEventRecord(std::string_view bytes)
{
    EventRecord record;
    if (Status parsed = ParseEventRecordInto(bytes, record); !parsed)
        return parsed;
    return record;
}

} // namespace tw::quenra::registry
