#include "agentmodule/src/registry/EventRecord.h"

#include <algorithm>

#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::registry {
namespace {

std::uint32_t loadLe(std::string_view bytes, std::size_t offset, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

// The NUL-ended text at `offset`, and the offset after its NUL.
std::pair<std::string, std::size_t> textAt(std::string_view record, std::size_t offset)
{
    const std::size_t end = std::min(record.find('\0', offset), record.size());
    return { std::string(record.substr(offset, end - offset)), end + 1 };
}

} // namespace

Result<EventRecord> ParseEventRecord(std::string_view bytes)
{
    if (bytes.size() < kEventRecordFixedSize)
        return Status::error("event record shorter than its fixed part", int(tw::winerror::ERROR_INVALID_DATA));
    const std::size_t length = loadLe(bytes, 0, 4);
    if (length < kEventRecordFixedSize)
        return Status::error("event record length smaller than its fixed part", int(tw::winerror::ERROR_INVALID_DATA));
    const std::string_view record = bytes.substr(0, std::min(length, bytes.size()));

    EventRecord result;
    result.eventId = loadLe(record, 20, 4);
    result.category = static_cast<std::uint16_t>(loadLe(record, 28, 2));
    result.sourceName = textAt(record, kEventRecordFixedSize).first;
    const std::size_t count = std::min<std::size_t>(loadLe(record, 26, 2), kMaxInsertionStrings);
    std::size_t offset = loadLe(record, 36, 4);
    result.strings.reserve(count);
    for (std::size_t i = 0; i < count && offset < record.size(); ++i) {
        auto [text, next] = textAt(record, offset);
        result.strings.push_back(std::move(text));
        offset = next;
    }
    return result;
}

} // namespace tw::quenra::registry
