/*
 * Builds the bytes of an event-log record from a writer's values and takes such bytes apart again.
 * `EncodeRecord` checks the texts and the total size before it builds anything, appends the
 * variable parts while noting where they start, and fills in the fixed part last. The parser
 * settles the record's length first, since the later bounds checks rest on it, then finds the
 * names and checks the offsets. Its results are views into the caller's bytes, which must outlive
 * them.
 */
#include "platform/eventlog/EventRecordLayout.h"

#include "platform/winerror/WinErrorCodes.h"

#include <cstring>

namespace tw::eventlog {
namespace {

std::uint16_t loadU16(std::string_view bytes, std::size_t offset)
{
    // Without the unsigned casts a byte of 0x80 or more could be sign-extended and set the bits
    // above it.
    return static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[offset]) | (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

void storeU16(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

Status invalid(const char* what)
{
    return Status::error(std::string("event record: ") + what, int(winerror::ERROR_INVALID_DATA));
}

bool holdsNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// The part [offset, offset + length) of the record without its closing
// length, or nothing when it lies outside.
bool inside(std::size_t offset, std::size_t length, std::size_t end)
{
    // Subtracting rather than adding keeps a huge length from wrapping round; a zero length at
    // `end` itself passes.
    return offset <= end && length <= end - offset;
}

} // namespace

void StoreU32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

Result<std::string> EncodeRecord(const NewEvent& event, std::uint32_t recordNumber, std::uint32_t timeWritten)
{
    const auto refuse = [](const char* what) {
        return Status::error(std::string("event record: ") + what, int(winerror::ERROR_INVALID_PARAMETER));
    };
    // Names and strings are stored with a NUL as their end, so one inside would split the text
    // when it is read back.
    if (holdsNul(event.sourceName) || holdsNul(event.computerName))
        return refuse("a name holds a NUL");
    if (event.strings.size() > kMaxInsertionStrings)
        return refuse("too many insertion strings");
    std::size_t size = kRecordFixedSize + event.sourceName.size() + 1 + event.computerName.size() + 1;
    for (const std::string& text : event.strings) {
        if (holdsNul(text))
            return refuse("an insertion string holds a NUL");
        size += text.size() + 1;
    }
    size += event.sid.size() + event.data.size();
    // Rounds up to a multiple of 4, then adds the closing length. Names "A" and "B", one string
    // "hi" and 3 data bytes without a SID give 56 + 2 + 2 + 3 + 3 = 66, padded to 68, so the
    // record is 72 bytes long.
    const std::size_t padded = (size + 3) / 4 * 4 + 4;
    if (padded > kMaxRecordSize)
        return refuse("record too long");

    // Zero-filled, so that the reserved flags at 30 and the closing record at 32, which are not
    // stored below, are 0.
    std::string bytes(kRecordFixedSize, '\0');
    bytes.reserve(padded);
    bytes += event.sourceName;
    bytes += '\0';
    bytes += event.computerName;
    bytes += '\0';
    const std::size_t stringOffset = bytes.size();
    for (const std::string& text : event.strings) {
        bytes += text;
        bytes += '\0';
    }
    const std::size_t sidOffset = bytes.size();
    bytes += event.sid;
    const std::size_t dataOffset = bytes.size();
    bytes += event.data;
    bytes.resize(padded, '\0');

    StoreU32(bytes, 0, static_cast<std::uint32_t>(padded));
    StoreU32(bytes, 4, kRecordSignature);
    StoreU32(bytes, 8, recordNumber);
    StoreU32(bytes, 12, event.timeGenerated);
    StoreU32(bytes, 16, timeWritten);
    StoreU32(bytes, 20, event.eventId);
    storeU16(bytes, 24, event.type);
    storeU16(bytes, 26, static_cast<std::uint16_t>(event.strings.size()));
    storeU16(bytes, 28, event.category);
    StoreU32(bytes, 36, static_cast<std::uint32_t>(stringOffset));
    StoreU32(bytes, 40, static_cast<std::uint32_t>(event.sid.size()));
    StoreU32(bytes, 44, static_cast<std::uint32_t>(event.sid.empty() ? 0 : sidOffset));
    StoreU32(bytes, 48, static_cast<std::uint32_t>(event.data.size()));
    StoreU32(bytes, 52, static_cast<std::uint32_t>(dataOffset));
    StoreU32(bytes, padded - 4, static_cast<std::uint32_t>(padded));
    return bytes;
}

namespace event_record_layout {

// The parts of the record at the start of `bytes` into `view`; what is wrong
// with the record, or null when nothing is.
const char* parseInto(std::string_view bytes, RecordView& view)
{
    // The fixed part and the closing length make 60 bytes; with fewer, the loads at fixed offsets
    // below could run past the end.
    if (bytes.size() < kRecordFixedSize + 4)
        return "shorter than its fixed part";
    view.length = LoadU32(bytes, 0);
    if (view.length < kRecordFixedSize + 4 || view.length > bytes.size() || view.length % 4 != 0)
        return "length out of range";
    if (LoadU32(bytes, 4) != kRecordSignature)
        return "no signature";
    const char* const record = bytes.data();
    if (LoadU32(bytes, view.length - 4) != view.length)
        return "closing length differs";
    const std::size_t end = view.length - 4;
    view.bytes = { record, view.length };
    view.recordNumber = LoadU32(bytes, 8);
    view.timeGenerated = LoadU32(bytes, 12);
    view.timeWritten = LoadU32(bytes, 16);
    view.eventId = LoadU32(bytes, 20);
    view.type = loadU16(bytes, 24);
    view.stringCount = loadU16(bytes, 26);
    view.category = loadU16(bytes, 28);

    // The names end before the closing length.
    const char* const source = record + kRecordFixedSize;
    const auto* sourceEnd = static_cast<const char*>(std::memchr(source, '\0', end - kRecordFixedSize));
    if (sourceEnd == nullptr)
        return "source name not ended";
    const char* const computer = sourceEnd + 1;
    // The source name's NUL lies before `end`, so `computer` is at most at `end`, where the search
    // covers no bytes and finds no NUL.
    const auto* computerEnd = static_cast<const char*>(std::memchr(computer, '\0', record + end - computer));
    if (computerEnd == nullptr)
        return "computer name not ended";
    view.sourceName = { source, static_cast<std::size_t>(sourceEnd - source) };
    view.computerName = { computer, static_cast<std::size_t>(computerEnd - computer) };
    view.names = { source, static_cast<std::size_t>(computerEnd - source) };

    const std::uint32_t stringOffset = LoadU32(bytes, 36);
    const std::uint32_t sidLength = LoadU32(bytes, 40);
    const std::uint32_t sidOffset = LoadU32(bytes, 44);
    const std::uint32_t dataLength = LoadU32(bytes, 48);
    const std::uint32_t dataOffset = LoadU32(bytes, 52);
    // Together these give 56 <= `stringOffset` <= `dataOffset` <= `end`, so the length of
    // `view.strings` below cannot wrap.
    if (stringOffset < kRecordFixedSize || !inside(dataOffset, dataLength, end) || stringOffset > dataOffset)
        return "string or data offset out of range";
    if (sidLength != 0 && !inside(sidOffset, sidLength, end))
        return "SID out of range";
    // In a record from `EncodeRecord` the SID bytes lie at the end of this range, so
    // `stringCount`, not the range's end, tells where the strings stop.
    view.strings = { record + stringOffset, dataOffset - stringOffset };
    view.sid = sidLength != 0 ? std::string_view(record + sidOffset, sidLength) : std::string_view();
    view.data = { record + dataOffset, dataLength };
    return nullptr;
}

} // namespace event_record_layout

Result<RecordView> ParseRecord(std::string_view bytes)
{
    RecordView view;
    if (const char* wrong = event_record_layout::parseInto(bytes, view))
        return invalid(wrong);
    return view;
}

bool ParseRecordInto(std::string_view bytes, RecordView& view)
{
    // Drops the reason, so that a walk meeting a bad record builds no error text.
    return event_record_layout::parseInto(bytes, view) == nullptr;
}

} // namespace tw::eventlog
