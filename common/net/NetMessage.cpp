/*
 * Builds a message image by appending field records behind the header, and hands out the values a
 * parse has left in the slot tables. The puts encode their value and go through AddField, which
 * appends the record and moves m_used forward. The slot getters read m_slots and not the image, so
 * a field just put is not seen until Analyze has run. Reset or Clear comes before the puts of a
 * new message, as both take m_used back to the end of the header.
 */
#include "common/net/NetMessage.h"

#include "common/net/CompressedBuffer.h"
#include "common/text/BlockStringArray.h"
#include "platform/codec/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace tw::net {
namespace {

// The getters return references, so an absent slot needs an object that outlives the call.
const std::string kEmptyText;
const std::vector<std::string> kEmptyTexts;
const std::vector<std::uint32_t> kEmptyWords;

std::size_t paddingTo4(std::size_t length)
{
    // Length 5 gives 3; the outer remainder turns the 4 that length 8 would give into 0.
    return (4 - length % 4) % 4;
}

template <typename T> const T& slotOr(const std::vector<T>& slots, std::uint32_t slot, const T& none)
{
    // `none` is returned by reference, so a temporary must not be passed for it.
    return slot < slots.size() ? slots[slot] : none;
}

} // namespace

CNetMessage::CNetMessage(std::uint32_t opcode, const SlotCounts& counts, const TransportPolicy& policy, CommsHost& host)
    : m_policy(policy)
    , m_host(&host)
    , m_counts(counts)
{
    // m_image is still empty here; Reset sizes it before the first header is written.
    Reset(opcode);
}

CNetMessage::~CNetMessage() = default;

MessageHeader CNetMessage::header() const
{
    return MessageHeader::read(m_image.data());
}

void CNetMessage::writeHeader(const MessageHeader& header)
{
    header.write(m_image.data());
}

void CNetMessage::reserve(std::size_t capacity)
{
    if (m_image.size() < capacity)
        m_image.resize(capacity);
}

void CNetMessage::Reset(std::uint32_t opcode)
{
    // A new object and a grown image both come to the inline size here. An image already of that
    // size is not zeroed: AddField writes each byte of a record, padding included, so old bytes
    // never show below m_used.
    if (m_image.size() != kInlineCapacity)
        m_image.assign(kInlineCapacity, 0);
    // The header keeps the Unicode flag the object encodes StringArray entries
    // with, so that a reply built after a Unicode request reads back as written.
    writeHeader({ 0, m_encryption, m_unicode ? kFlagUnicode : 0u, opcode });
    m_used = kHeaderSize;
    m_opcode = opcode;
    m_parsed = false;
}

void CNetMessage::Clear()
{
    // Unlike Reset, this keeps a grown image at its size.
    MessageHeader current = header();
    current.totalSize = 0;
    writeHeader(current);
    m_used = kHeaderSize;
    m_parsed = false;
}

std::uint32_t CNetMessage::GetOpcode() const
{
    return header().opcode;
}

void CNetMessage::SetOpcode(std::uint32_t opcode)
{
    storeLe32(m_image.data() + kOpcodeOffset, opcode);
    m_opcode = opcode;
}

void CNetMessage::SetEncryption(std::uint32_t mode)
{
    // Kept beside the header word because Reset writes the next header from it.
    m_encryption = mode;
    storeLe32(m_image.data() + kEncryptionOffset, mode);
}

void CNetMessage::SetUnicode(bool on)
{
    // Records already in the image are not encoded again, and a parse decodes every StringArray by
    // this one flag, so set it before the first PutStringArray.
    m_unicode = on;
    MessageHeader current = header();
    current.flags = on ? current.flags | kFlagUnicode : current.flags & ~kFlagUnicode;
    writeHeader(current);
}

void CNetMessage::SetCompression(bool on)
{
    m_compressionRequested = on;
    MessageHeader current = header();
    current.flags = on ? current.flags | kFlagCompressionRequested : current.flags & ~kFlagCompressionRequested;
    current.flags &= ~kFlagCompressed;
    writeHeader(current);
}

void CNetMessage::AddField(
    std::uint32_t index, std::uint32_t type, std::uint32_t reserved, const void* bytes, std::size_t length)
{
    // Padding keeps the data of value records at a multiple of 4; a DT_NONE record is itself
    // padding and goes with the length given.
    const std::size_t pad = type == DT_NONE ? 0 : paddingTo4(length);
    const std::size_t need = m_used + kRecordHeaderSize + length + pad;
    // With 7990 bytes used, a 100-byte field leaves room for 8000 data bytes, so that small puts
    // do not each resize. The resize may move the image: `record` is taken after it, and `bytes`
    // must not point into the image.
    if (m_image.size() < need)
        m_image.resize(m_used + kRecordHeaderSize + std::max(length + pad, kInlineCapacity));
    std::uint8_t* record = m_image.data() + m_used;
    storeLe32(record, index);
    storeLe32(record + 4, type);
    storeLe32(record + 8, reserved);
    // The stored length includes the padding, so a reader steps to the next record by it but
    // cannot tell the value's own length.
    storeLe32(record + 12, static_cast<std::uint32_t>(length + pad));
    // An empty vector may give a null pointer, which memcpy must not get even for no bytes.
    if (length > 0)
        std::memcpy(record + kRecordHeaderSize, bytes, length);
    std::memset(record + kRecordHeaderSize + length, 0, pad);
    m_used = need;
}

void CNetMessage::PutBool(std::uint32_t index, bool value)
{
    std::uint8_t word[4];
    storeLe32(word, value ? 1 : 0);
    AddField(index, DT_BOOL, 0, word, sizeof word);
}

void CNetMessage::PutUInt(std::uint32_t index, std::uint32_t value)
{
    std::uint8_t word[4];
    storeLe32(word, value);
    AddField(index, DT_UINT, 0, word, sizeof word);
}

void CNetMessage::PutBinary(std::uint32_t index, const void* bytes, std::size_t length)
{
    AddField(index, DT_BINARY, 0, bytes, length);
}

void CNetMessage::PutString(std::uint32_t index, std::string_view text)
{
    const std::string latin1 = codec::utf8ToLatin1(text);
    // The terminator is sent too: "abcd" makes 5 bytes, padded to 8. A parse stops at the first
    // NUL, so text behind an embedded one is not read back.
    AddField(index, DT_STRING, 0, latin1.c_str(), latin1.size() + 1);
}

void CNetMessage::encodeStringArray(const std::vector<std::string>& entries, bool unicode)
{
    // An empty entry needs a mark of its own, as a bare terminator would read as the end of the
    // array.
    static constexpr char kEmptyEntry[2] = { '\xFF', '\0' };
    // U+00FF first would begin the entry with FF (FF 00 in UTF-16), which a
    // reader takes for an empty entry of two bytes, the rest of the entry
    // then read as another one; a ZERO WIDTH SPACE or a blank goes first.
    static constexpr char kUtf16Guard[2] = { '\x0B', '\x20' };
    std::string& data = m_fieldData;
    data.clear();
    // A high estimate: each entry is given its UTF-8 length in units plus two for guard and
    // terminator. "ab" in UTF-16 reserves 9 bytes and takes 6.
    std::size_t bytes = 1;
    for (const std::string& entry : entries)
        bytes += (unicode ? 2 : 1) * (entry.size() + 2) + 1;
    data.reserve(bytes);
    for (const std::string& entry : entries) {
        if (entry.empty()) {
            data.append(kEmptyEntry, 2);
            continue;
        }
        // A NUL would end the entry there, or the whole array when it comes
        // first, and the rest would be read as entries of their own.
        std::string blanked;
        if (entry.find('\0') != std::string::npos) {
            blanked = entry;
            std::replace(blanked.begin(), blanked.end(), '\0', ' ');
        }
        // The entry is not empty here, so an empty `blanked` means that it held no NUL.
        const std::string_view text = blanked.empty() ? std::string_view(entry) : blanked;
        const std::string encoded = unicode ? codec::utf8ToUtf16LeBytes(text) : codec::utf8ToLatin1(text);
        // In UTF-16 both bytes FF 00 must match: U+4EFF starts with FF 4E, which the parse tells
        // apart, and needs no guard.
        if (encoded.starts_with(std::string_view(kEmptyEntry, unicode ? 2 : 1)))
            data += unicode ? std::string_view(kUtf16Guard, 2) : std::string_view(" ");
        data += encoded;
        data.append(unicode ? 2 : 1, '\0');
    }
    // One zero byte is enough in UTF-16 too: the length is then odd, so AddField adds at least one
    // more. ["a"] gives 61 00 00 00 00, padded to 8 bytes.
    data += '\0';
}

void CNetMessage::PutStringArray(std::uint32_t index, const std::vector<std::string>& entries)
{
    encodeStringArray(entries, m_unicode);
    // m_fieldData is overwritten by the next encoding; AddField has copied it into the image by
    // then.
    AddField(index, DT_STRINGARRAY, 0, m_fieldData.data(), m_fieldData.size());
}

void CNetMessage::PutStringList(std::uint32_t index, const std::vector<std::string>& entries)
{
    encodeStringArray(entries, false);
    AddField(index, DT_STRINGARRAY, 0, m_fieldData.data(), m_fieldData.size());
}

void CNetMessage::PutUIntArray(std::uint32_t index, std::span<const std::uint32_t> values)
{
    std::vector<std::uint8_t> data(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        storeLe32(data.data() + 4 * i, values[i]);
    AddField(index, DT_UINTARRAY, 0, data.data(), data.size());
}

void CNetMessage::PutBlob(std::uint32_t index, const void* bytes, std::size_t length)
{
    // The record's data is the count word followed by the bytes; AddField pads
    // the last word with zeros.
    std::vector<std::uint8_t> data(4 + length);
    // The count keeps the length that padding hides: 5 bytes make 9 with the count, stored as 12.
    storeLe32(data.data(), static_cast<std::uint32_t>(length));
    if (length > 0)
        std::memcpy(data.data() + 4, bytes, length);
    AddField(index, DT_UINTARRAY, 0, data.data(), data.size());
}

bool CNetMessage::GetBool(std::uint32_t slot) const
{
    return slot < m_slots.bools.size() && m_slots.bools[slot] != 0;
}

std::uint32_t CNetMessage::GetUInt(std::uint32_t slot) const
{
    return slot < m_slots.uints.size() ? m_slots.uints[slot] : 0;
}

const std::string& CNetMessage::GetString(std::uint32_t slot) const
{
    return slotOr(m_slots.strings, slot, kEmptyText);
}

const std::vector<std::string>& CNetMessage::GetStringArray(std::uint32_t slot) const
{
    return slotOr(m_slots.stringArrays, slot, kEmptyTexts);
}

const std::vector<std::uint32_t>& CNetMessage::GetUIntArray(std::uint32_t slot) const
{
    return slotOr(m_slots.uintArrays, slot, kEmptyWords);
}

void CNetMessage::GetStringBlock(std::uint32_t slot, text::CBlockStringArray& block) const
{
    const std::vector<std::string>& entries = GetStringArray(slot);
    std::size_t total = 0;
    for (const std::string& entry : entries)
        total += entry.size() + 1;
    // The block is sized before the first add, with one byte more than the text for each entry.
    block.Reset();
    block.Allocate(entries.size(), total);
    for (const std::string& entry : entries)
        block.AddBlock(entry);
}

std::vector<std::uint8_t> CNetMessage::GetBlob(std::uint32_t slot) const
{
    const std::vector<std::uint32_t>& words = GetUIntArray(slot);
    if (words.empty())
        return {};
    // Word 0 is only the sender's claim: never hand out more than the field holds.
    const std::size_t length = std::min<std::size_t>(words[0], (words.size() - 1) * 4);
    std::vector<std::uint8_t> bytes(length);
    // The low byte of a word comes first: byte 5 is bits 8 to 15 of words[2].
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(words[1 + i / 4] >> (8 * (i % 4)));
    return bytes;
}

std::span<const std::uint8_t> CNetMessage::GetBinary() const
{
    // Reset and Clear leave the old offset in m_slots; m_parsed keeps it from being applied to an
    // image that has since changed.
    if (!m_parsed || m_slots.binaryLength == 0)
        return {};
    return { m_image.data() + m_slots.binaryOffset, m_slots.binaryLength };
}

std::string CNetMessage::GetFieldName(std::uint32_t type, std::uint32_t index) const
{
    return GetFieldNameByKey(fieldKey(type, index));
}

void CNetMessage::CopyFrom(const CNetMessage& other)
{
    m_sizes = other.m_sizes;
    m_sendSession = other.m_sendSession;
    m_receiveSession = other.m_receiveSession;
    m_image = other.m_image;
    m_used = other.m_used;
    m_opcode = other.m_opcode;
    m_encryption = other.m_encryption;
    m_unicode = other.m_unicode;
    m_compressionRequested = other.m_compressionRequested;
    m_compressed = other.m_compressed;
    m_counts = other.m_counts;
    // The slots are rebuilt from the copied image instead of being copied. This comes last, as the
    // parse needs the image, m_used and the slot counts; a malformed image leaves the slots empty.
    Analyze();
}

std::size_t CNetMessage::GetCompressedSize() const
{
    // Compression runs on a copy, so the image stays as it is. The header is not compressed and is
    // added to the result.
    std::vector<std::uint8_t> body(m_image.begin() + kHeaderSize, m_image.begin() + m_used);
    std::size_t length = body.size();
    return CompressBuffer(body.data(), length) ? kHeaderSize + length : m_used;
}

} // namespace tw::net
