// Parsing of a message image into the slot tables, and the field dump.

#include "common/net/NetMessage.h"

#include "common/net/CommsHost.h"
#include "common/text/Format.h"
#include "platform/codec/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace tw::net {

struct CNetMessage::ParseState {
    bool report = false; // collect the lines of an error report
    bool dump = false; // collect one dump line per field
    std::vector<std::string> lines;
    std::vector<std::pair<std::uint32_t, std::string>> dumpLines; // {field key, text}
    std::uint32_t fieldsRead = 0;
    // Padding records, {offset, length}, which a report notes before the
    // lines of the records: their lines are written only when a report is
    // made, as every encrypted message has one.
    std::vector<std::pair<std::size_t, std::uint32_t>> paddings;
    std::size_t recordLinesFrom = 0; // the first line about a record

    void add(std::string line)
    {
        if (report)
            lines.push_back(std::move(line));
    }
};

namespace {

// A word of up to four data bytes; missing bytes read as zero.
std::uint32_t readWord(const std::uint8_t* data, std::size_t length)
{
    std::uint8_t word[4] = {};
    std::memcpy(word, data, std::min<std::size_t>(length, 4));
    return loadLe32(word);
}

void readLatin1(const std::uint8_t* data, std::size_t length, std::string& out)
{
    const auto* text = reinterpret_cast<const char*>(data);
    codec::latin1ToUtf8(std::string_view(text, strnlen(text, length)), out);
}

// The entries of a StringArray record into `entries`, whose strings are
// reused. An entry's first byte decides: 00 ends the array, FF is an empty
// entry of two bytes. In UTF-16 arrays the second byte is looked at too, so
// that a first character such as U+4E00 (00 4E) or U+4EFF (FF 4E) is not
// taken for the end or an empty entry: the array's end is followed only by
// zero bytes, and an empty entry's FF by 00. Reading never runs past the
// record, whatever its terminators.
void readStringArray(const std::uint8_t* data, std::size_t length, bool unicode, std::vector<std::string>& entries)
{
    std::size_t count = 0;
    const auto nextEntry = [&]() -> std::string& {
        if (count == entries.size())
            entries.emplace_back();
        return entries[count++];
    };
    std::size_t pos = 0;
    const auto secondByteIsZero = [&]() { return !unicode || pos + 1 >= length || data[pos + 1] == 0; };
    while (pos < length && (data[pos] != 0 || !secondByteIsZero())) {
        std::string& entry = nextEntry();
        if (data[pos] == 0xFF && secondByteIsZero()) {
            entry.clear();
            pos += 2;
        } else if (unicode) {
            std::size_t end = pos;
            while (end + 1 < length && (data[end] != 0 || data[end + 1] != 0))
                end += 2;
            const auto* bytes = reinterpret_cast<const char*>(data + pos);
            entry = codec::utf16ToUtf8(codec::utf16FromLeBytes(std::string_view(bytes, end - pos)));
            pos = end + 2;
        } else {
            const auto* text = reinterpret_cast<const char*>(data + pos);
            const std::size_t size = strnlen(text, length - pos);
            codec::latin1ToUtf8(std::string_view(text, size), entry);
            pos += size + 1;
        }
    }
    entries.resize(count);
}

} // namespace

bool CNetMessage::Analyze(Socket socket)
{
    ParseState state;
    state.report = m_policy.isConsole();
    return analyze(state, socket);
}

bool CNetMessage::analyze(ParseState& state, Socket socket)
{
    m_parsed = false;
    prepareSlots();
    bool ok = true;
    const auto fail = [&](std::string line) {
        state.add(std::move(line));
        ok = false;
    };

    const MessageHeader h = header();
    m_opcode = h.opcode;
    if (m_policy.isConsole() && (h.opcode == 0 || h.opcode > kMaxAgentOpcode))
        fail(text::FormatText("Invalid opcode ......: %d", static_cast<int>(h.opcode)));
    if (m_used < h.totalSize)
        fail(text::FormatText("Invalid msg size ....: %d, received %d", static_cast<int>(h.totalSize),
            static_cast<int>(m_sizes.afterInflating)));
    if (h.flags & kFlagReservedMask)
        fail(text::FormatText("Invalid compression .: %d", static_cast<int>(h.flags)));
    if (h.encryption > kModeSessionKey)
        fail(text::FormatText("Invalid encryption ..: %d", static_cast<int>(h.encryption)));
    m_unicode = (h.flags & kFlagUnicode) != 0;
    m_compressionRequested = (h.flags & kFlagCompressionRequested) != 0;
    m_compressed = (h.flags & kFlagCompressed) != 0;

    // A header fault is reported with the faults the records show, so the
    // records are read either way; values read before a fault are dropped.
    ok = parseRecords(state, ok) && ok;
    if (ok) {
        dropUnfilledSlots();
        m_parsed = true;
    } else {
        m_slots = Slots {};
        state.dumpLines.clear();
        if (m_policy.isConsole())
            reportParseFailure(state, socket);
    }
    return ok;
}

bool CNetMessage::parseRecords(ParseState& state, bool store)
{
    // One pass over the image: each record is checked, and its value read
    // from where it lies, before the next record is looked at.
    state.fieldsRead = 0;
    state.recordLinesFrom = state.lines.size();
    std::size_t offset = kHeaderSize;
    while (offset < m_used) {
        if (m_used - offset < kRecordHeaderSize) {
            state.add(text::FormatText("Invalid offset, end .: %d", static_cast<int>(offset)));
            return false;
        }
        const std::uint8_t* record = m_image.data() + offset;
        const std::uint32_t index = loadLe32(record);
        const std::uint32_t type = loadLe32(record + 4);
        const std::uint32_t length = loadLe32(record + 12);
        ++state.fieldsRead;
        if (!checkRecord(state, index, type, offset, length))
            return false;
        const std::size_t next = offset + kRecordHeaderSize + length;
        if (next > m_used) {
            state.add(text::FormatText("Buffer offset .......: %d", static_cast<int>(offset)));
            state.add(text::FormatText("Invalid offset, max .: %d", static_cast<int>(next)));
            return false;
        }
        if (store)
            storeRecord(state, index, type, record + kRecordHeaderSize, length);
        offset = next;
    }
    return true;
}

bool CNetMessage::checkRecord(
    ParseState& state, std::uint32_t index, std::uint32_t type, std::size_t offset, std::uint32_t length)
{
    const int at = static_cast<int>(offset);
    const int slot = static_cast<int>(index);
    switch (type) {
    case DT_BOOL:
        if (index < m_counts.bools)
            return true;
        state.add(text::FormatText("Buffer offset .......: %d", at));
        state.add(text::FormatText("Invalid BOOL index ..: %d", slot));
        return false;
    case DT_BINARY:
        return true;
    case DT_STRING:
        if (index < m_counts.strings)
            return true;
        state.add(text::FormatText("Invalid String idx ..: %d", slot));
        return false;
    case DT_STRINGARRAY:
        if (index < m_counts.stringArrays)
            return true;
        state.add(text::FormatText("Buffer offset ..............: %d", at));
        state.add(text::FormatText("Invalid StringArray index ..: %d", slot));
        return false;
    case DT_UINT:
        if (index < m_counts.uints)
            return true;
        state.add(text::FormatText("Invalid UINT index ..: %d", slot));
        return false;
    case DT_UINTARRAY:
        if (index < m_counts.uintArrays)
            return true;
        state.add(text::FormatText("Invalid UINT Array index ...: %d", slot));
        return false;
    case DT_NONE:
        // Padding, which every encrypted message has: noted only in a report.
        if (state.report)
            state.paddings.emplace_back(offset, length);
        return true;
    default:
        state.add(text::FormatText("Buffer offset .......: %d", at));
        state.add(text::FormatText("Invalid field type ..: %d", static_cast<int>(type)));
        return false;
    }
}

void CNetMessage::storeRecord(
    ParseState& state, std::uint32_t index, std::uint32_t type, const std::uint8_t* data, std::size_t length)
{
    switch (type) {
    case DT_BOOL:
        m_slots.bools[index] = readWord(data, length);
        break;
    case DT_BINARY:
        m_slots.binaryOffset = static_cast<std::size_t>(data - m_image.data());
        m_slots.binaryLength = length;
        break;
    case DT_STRING:
        readLatin1(data, length, m_slots.strings[index]);
        m_slots.filledStrings[index] = true;
        break;
    case DT_STRINGARRAY:
        readStringArray(data, length, m_unicode, m_slots.stringArrays[index]);
        m_slots.filledStringArrays[index] = true;
        break;
    case DT_UINT:
        m_slots.uints[index] = readWord(data, length);
        break;
    case DT_UINTARRAY: {
        std::vector<std::uint32_t>& words = m_slots.uintArrays[index];
        words.resize(length / 4);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = loadLe32(data + 4 * i);
        m_slots.filledUintArrays[index] = true;
        break;
    }
    default: // DT_NONE: padding
        return;
    }
    if (state.dump)
        state.dumpLines.emplace_back(fieldKey(type, index), dumpText(type, index));
}

std::string CNetMessage::dumpText(std::uint32_t type, std::uint32_t index) const
{
    switch (type) {
    case DT_BOOL:
        return text::FormatText("%d", static_cast<int>(m_slots.bools[index]));
    case DT_BINARY:
        return text::FormatText("%d bytes", static_cast<int>(m_slots.binaryLength));
    case DT_STRING:
        return m_slots.strings[index];
    case DT_STRINGARRAY:
        return text::FormatText("%d entries", static_cast<int>(m_slots.stringArrays[index].size()));
    case DT_UINT:
        return text::FormatText("%d", static_cast<int>(m_slots.uints[index]));
    default: // DT_UINTARRAY
        return text::FormatText("%d entries", static_cast<int>(m_slots.uintArrays[index].size()));
    }
}

void CNetMessage::prepareSlots()
{
    // Texts and arrays keep their storage for the next message of the kind,
    // which mostly fills the same slots; dropUnfilledSlots empties the rest.
    m_slots.bools.assign(m_counts.bools, 0);
    m_slots.uints.assign(m_counts.uints, 0);
    m_slots.strings.resize(m_counts.strings);
    m_slots.stringArrays.resize(m_counts.stringArrays);
    m_slots.uintArrays.resize(m_counts.uintArrays);
    m_slots.binaryOffset = 0;
    m_slots.binaryLength = 0;
    m_slots.filledStrings.assign(m_counts.strings, false);
    m_slots.filledStringArrays.assign(m_counts.stringArrays, false);
    m_slots.filledUintArrays.assign(m_counts.uintArrays, false);
}

void CNetMessage::dropUnfilledSlots()
{
    const auto drop = [](auto& slots, const std::vector<bool>& filled) {
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            if (!filled[slot])
                slots[slot].clear();
        }
    };
    drop(m_slots.strings, m_slots.filledStrings);
    drop(m_slots.stringArrays, m_slots.filledStringArrays);
    drop(m_slots.uintArrays, m_slots.filledUintArrays);
}

std::vector<std::string> CNetMessage::bufferReportLines(Socket socket, const std::uint32_t* fieldsRead) const
{
    const MessageHeader h = header();
    std::vector<std::string> lines = { text::FormatText("Buffer address ..: %08X",
                                           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_image.data()))),
        text::FormatText("Buffer used .....: %u", static_cast<unsigned>(m_used)) };
    if (fieldsRead)
        lines.push_back(text::FormatText("Fields read .....: %u", *fieldsRead));
    lines.push_back(text::FormatText("Socket ..........: %u", static_cast<unsigned>(socket)));
    lines.push_back(text::FormatText("Header size .....: %u", h.totalSize));
    lines.push_back(text::FormatText("Header encrypt ..: %u", h.encryption));
    lines.push_back(text::FormatText("Header compress .: %u", h.flags));
    lines.push_back(text::FormatText("Header op code ..: %u", h.opcode));
    return lines;
}

void CNetMessage::reportParseFailure(const ParseState& state, Socket socket)
{
    const auto recordLines = state.lines.begin() + static_cast<std::ptrdiff_t>(state.recordLinesFrom);
    std::vector<std::string> lines(state.lines.begin(), recordLines);
    for (const auto& [offset, length] : state.paddings) {
        lines.push_back(text::FormatText("Buffer offset .........: %d", static_cast<int>(offset)));
        lines.push_back(text::FormatText("Field type = DT_NONE ..: %d", static_cast<int>(length)));
    }
    lines.insert(lines.end(), recordLines, state.lines.end());
    for (std::string& line : bufferReportLines(socket, &state.fieldsRead))
        lines.push_back(std::move(line));
    m_host->logError("Error Pre-analyzing Received Message", lines);
}

std::vector<std::string> CNetMessage::Dump()
{
    ParseState state;
    state.report = m_policy.isConsole();
    state.dump = true;
    analyze(state, kInvalidSocket);
    std::vector<std::pair<std::string, const std::string*>> named;
    std::size_t width = 0;
    for (const auto& [key, text] : state.dumpLines) {
        named.emplace_back(GetFieldNameByKey(key), &text);
        width = std::max(width, named.back().first.size());
    }
    std::vector<std::string> lines;
    for (const auto& [name, text] : named) {
        std::string line = name + ' ';
        line.append(std::max<std::size_t>(1, width + 4 - line.size()), '.');
        line += ": ";
        line += *text;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace tw::net
