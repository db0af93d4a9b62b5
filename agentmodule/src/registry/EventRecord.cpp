#include "agentmodule/src/registry/EventRecord.h"

#include <algorithm>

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

// The NUL-ended text at `offset`, and the offset after its NUL.
std::pair<std::string_view, std::size_t> textAt(std::string_view record, std::size_t offset)
{
    const std::size_t end = std::min(record.find('\0', offset), record.size());
    return { record.substr(offset, end - offset), end + 1 };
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
    record.sourceName = textAt(bounded, kEventRecordFixedSize).first;
    const std::size_t count = std::min<std::size_t>(load16(bounded, 26), kMaxInsertionStrings);
    std::size_t offset = load32(bounded, 36);
    record.strings.clear();
    for (std::size_t i = 0; i < count && offset < bounded.size(); ++i) {
        const auto [text, next] = textAt(bounded, offset);
        record.strings.push_back(text);
        offset = next;
    }
    return Status::ok();
}

Result<EventRecord> ParseEventRecord(std::string_view bytes)
{
    EventRecord record;
    if (Status parsed = ParseEventRecordInto(bytes, record); !parsed)
        return parsed;
    return record;
}

} // namespace tw::quenra::registry
