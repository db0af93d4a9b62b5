/*
 * Turns two lists of optional items, texts and data, into one flat record, and reads the data
 * items back out of such a record. Packing adds up the sizes first, so the buffer is allocated
 * once. Reading checks both offset tables but returns only the data items, as views that are valid
 * only while the record's bytes are.
 */
#include "common/net/OdbcRequestRecord.h"

#include <algorithm>
#include <cstring>

#include "common/net/WireFormat.h"

namespace tw::rawrequest {
namespace {

std::size_t itemAreaEnd(std::size_t recordSize)
{
    // The closing zero bytes are not part of the item area, so they cannot pass as an item's
    // terminator.
    return recordSize > kSlackSize ? recordSize - kSlackSize : 0;
}

} // namespace

std::vector<std::uint8_t> PackOdbcRecord(
    std::span<const std::uint8_t> fixed, const OdbcItems& texts, const OdbcItems& data)
{
    OdbcItems cutTexts = texts;
    std::size_t itemBytes = 0;
    for (auto& text : cutTexts)
        if (text) {
            text = text->substr(0, text->find('\0'));
            itemBytes += text->size() + 1;
        }
    for (const auto& item : data)
        if (item)
            itemBytes += item->size() + 1;

    std::vector<std::uint8_t> record(kOdbcEmptyRecordSize + itemBytes, 0);
    std::copy_n(fixed.begin(), std::min(fixed.size(), kOdbcLengthsOffset), record.data());
    // Offset 0 marks an absent item, so the first one goes to 1. A text "ab" and a 3-byte data
    // item land at 1 and 4, in a record of 597 + 3 + 4 = 604 bytes.
    std::size_t offset = 1;
    const auto place = [&](const std::string_view& bytes, std::size_t tableOffset, std::size_t slot) {
        // No terminator is written: the buffer starts zeroed and the offset skips one byte past
        // the item.
        std::copy(bytes.begin(), bytes.end(), record.data() + kOdbcItemAreaOffset + offset);
        net::storeLe32(record.data() + tableOffset + 4 * slot, static_cast<std::uint32_t>(offset));
        offset += bytes.size() + 1;
    };
    for (std::size_t i = 0; i < kOdbcItemCount; ++i)
        if (cutTexts[i])
            place(*cutTexts[i], kOdbcTextOffsetsOffset, i);
    for (std::size_t i = 0; i < kOdbcItemCount; ++i)
        if (data[i]) {
            net::storeLe32(record.data() + kOdbcLengthsOffset + 4 * i, static_cast<std::uint32_t>(data[i]->size()));
            place(*data[i], kOdbcDataOffsetsOffset, i);
        }
    return record;
}

Result<OdbcItems> ReadOdbcItems(std::span<const std::uint8_t> record)
{
    if (record.size() < kOdbcEmptyRecordSize)
        return Status::error("The ODBC request record is too short.");
    // The size check above keeps this from wrapping. The smallest record, 597 bytes, gives 597 - 4
    // - 592 = 1, so any nonzero offset in it is refused.
    const std::size_t areaSize = itemAreaEnd(record.size()) - kOdbcItemAreaOffset;
    const std::uint8_t* area = record.data() + kOdbcItemAreaOffset;

    OdbcItems items;
    for (std::size_t i = 0; i < kOdbcItemCount; ++i) {
        const std::uint32_t textOffset = net::loadLe32(record.data() + kOdbcTextOffsetsOffset + 4 * i);
        if (textOffset != 0 && (textOffset >= areaSize || !std::memchr(area + textOffset, 0, areaSize - textOffset)))
            return Status::error("A text item of the ODBC request lies outside its record.");

        const std::uint32_t offset = net::loadLe32(record.data() + kOdbcDataOffsetsOffset + 4 * i);
        const std::uint32_t length = net::loadLe32(record.data() + kOdbcLengthsOffset + 4 * i);
        // Presence hangs on the offset alone: an empty data item has length 0 but a nonzero
        // offset, and comes back as an empty view.
        if (offset == 0)
            continue;
        // The item and its zero byte must lie inside the item area.
        if (offset >= areaSize || length >= areaSize - offset || area[offset + length] != 0)
            return Status::error("A data item of the ODBC request lies outside its record.");
        items[i] = std::string_view(reinterpret_cast<const char*>(area + offset), length);
    }
    return items;
}

} // namespace tw::rawrequest
