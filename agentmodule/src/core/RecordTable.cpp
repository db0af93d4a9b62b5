/*
 * Stores records as rows of 8-byte cells in one array, while the characters the cells point to lie
 * in blocks that never move. AddRecord, or Replace for a record already there, opens a row by
 * setting m_next and m_end, and the Add methods of the header then fill it from left to right.
 * Texts and large integers get their bytes from place, which turns to placeElsewhere when the
 * current block is full. Value reads a cell back by its lowest bit and by the header in front of
 * its bytes, and Fields builds on Value. Growing the cell array or moving the table therefore
 * leaves the texts where they are.
 */
#include "agentmodule/src/core/RecordTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tw::quenra {
namespace record_table {

// Texts go into blocks of this size; a longer one gets a block of its own.
constexpr std::size_t kBlockSize = 64 * 1024;

} // namespace record_table

// Allocates neither cells nor blocks. With m_room at 0, the first text that is not empty goes
// through placeElsewhere, which makes the first block.
RecordTable::RecordTable(std::vector<std::string> keys)
    : m_keys(std::move(keys))
{
}

// The keys are copied, so the source can take records of the same shape again. The rest is
// exchanged for empty values, since a plain copy of the counts and of m_free would leave the
// source writing into a block this table now owns. The blocks change owner without moving, so the
// addresses in the cells stay right.
RecordTable::RecordTable(RecordTable&& other) noexcept
    : m_keys(other.m_keys)
    , m_recordKeys(std::exchange(other.m_recordKeys, {}))
    , m_cells(std::exchange(other.m_cells, {}))
    , m_cellCount(std::exchange(other.m_cellCount, 0))
    , m_cellRoom(std::exchange(other.m_cellRoom, 0))
    , m_next(std::exchange(other.m_next, 0))
    , m_end(std::exchange(other.m_end, 0))
    , m_blocks(std::exchange(other.m_blocks, {}))
    , m_free(std::exchange(other.m_free, nullptr))
    , m_room(std::exchange(other.m_room, 0))
{
}

// Does what the move constructor does, for a table that may already hold records; those are
// dropped.
RecordTable& RecordTable::operator=(RecordTable&& other) noexcept
{
    if (this != &other) {
        // Copied, not taken, so that `other` keeps its width for later records.
        m_keys = other.m_keys;
        m_recordKeys = std::exchange(other.m_recordKeys, {});
        m_cells = std::exchange(other.m_cells, {});
        m_cellCount = std::exchange(other.m_cellCount, 0);
        m_cellRoom = std::exchange(other.m_cellRoom, 0);
        m_next = std::exchange(other.m_next, 0);
        m_end = std::exchange(other.m_end, 0);
        // Frees the blocks this table had, and with them the texts it handed out before. Texts
        // handed out by `other` keep their addresses and now live as long as this table.
        m_blocks = std::exchange(other.m_blocks, {});
        // Must go along with the blocks: null and a room of 0 make `other` start a block of its
        // own at its next text.
        m_free = std::exchange(other.m_free, nullptr);
        m_room = std::exchange(other.m_room, 0);
    }
    return *this;
}

// Sets room aside for record keys and cells only; text blocks are still made as texts come. For
// 100 records of 8 keys this is 800 cells, or 6400 bytes.
void RecordTable::Reserve(std::size_t records)
{
    m_recordKeys.reserve(records);
    reserveCells(records * m_keys.size());
}

// Only ever grows the array. The new one is allocated and filled before m_cells is replaced, so a
// failed allocation leaves the old cells in place.
void RecordTable::reserveCells(std::size_t cells)
{
    if (cells <= m_cellRoom)
        return;
    // The cells are left unset here; AddRecord clears those of a record when it opens the row.
    auto room = std::make_unique_for_overwrite<Cell[]>(cells);
    // A table without cells may have a null m_cells, which must not be given to memcpy.
    if (m_cellCount != 0)
        std::memcpy(room.get(), m_cells.get(), m_cellCount * sizeof(Cell));
    m_cells = std::move(room);
    m_cellRoom = cells;
}

// Opens a new row at the end of the cells. Values the record before did not get stay empty,
// because m_next leaves that row here.
void RecordTable::AddRecord(std::string_view key)
{
    // The record's key is held in the same form as a text value, so an empty key is the cell 0 and
    // Key reads it with textAt.
    m_recordKeys.push_back(cellOf(keep(key)));
    const std::size_t width = m_keys.size();
    // Room at least doubles, so that adding many records copies few cells in all. With 5 keys the
    // room goes from 0 to 5, then 10, then 20 at the third record.
    if (m_cellCount + width > m_cellRoom)
        reserveCells(std::max(m_cellCount + width, 2 * m_cellRoom));
    // The row starts at the count before it grows. With no keys m_next equals m_end, and the Add
    // methods drop what they are given.
    m_next = m_cellCount;
    m_cellCount += width;
    m_end = m_cellCount;
    // All bits clear: the empty text, until a value is given.
    if (width != 0)
        std::memset(static_cast<void*>(m_cells.get() + m_next), 0, width * sizeof(Cell));
}

// Points the Add methods at an existing row; `record` must be below Size(), which is not checked.
// The old texts stay in their blocks until the table is freed, since other cells may share them. A
// later AddRecord still appends, as it starts from m_cellCount and not from m_next.
void RecordTable::Replace(std::size_t record)
{
    // With 5 keys, record 2 has the cells 10 to 14. AddRepeated then compares with record 1, the
    // row above in the table, and not with the record added last.
    m_next = record * m_keys.size();
    m_end = m_next + m_keys.size();
    // Cleared first, so that a value not given again reads as the empty text and not as the old
    // value.
    if (m_end != m_next)
        std::memset(static_cast<void*>(m_cells.get() + m_next), 0, (m_end - m_next) * sizeof(Cell));
}

// Neither index is checked: `record` must be below Size() and `field` below the number of keys. A
// text is returned as a view into the blocks, not as a copy.
ValueView RecordTable::Value(std::size_t record, std::size_t field) const
{
    const Cell cell = m_cells[record * m_keys.size() + field];
    // Tested before anything else, because a cell with this bit set is no address and must not be
    // followed to a header. The signed shift brings the sign back: -3 is held as -5 (twice -3,
    // plus the bit), and -5 shifted right by one is -3.
    if ((cell & kSmallNumber) != 0)
        return static_cast<std::int64_t>(cell) >> 1;
    // What is left here is an integer behind kLargeNumber. It is copied out bytewise, as its
    // address is even but need not be a multiple of 8.
    if (!isText(cell)) {
        std::int64_t number = 0;
        std::memcpy(&number, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(cell)), sizeof number);
        return number;
    }
    return textAt(cell);
}

// Copies keys and texts, so the result may outlive the table.
Record RecordTable::Fields(std::size_t record) const
{
    Record fields;
    fields.reserve(m_keys.size());
    for (std::size_t field = 0; field < m_keys.size(); ++field) {
        const ValueView value = Value(record, field);
        if (const auto* text = std::get_if<std::string_view>(&value))
            fields.push_back({ m_keys[field], std::string(*text) });
        else
            fields.push_back({ m_keys[field], std::get<std::int64_t>(value) });
    }
    return fields;
}

// Called when the last block cannot take the text, so a long text that still fits there shares
// that block: 20,000 bytes go into a block with 30,000 free, but get their own block when only
// 10,000 are left.
char* RecordTable::placeElsewhere(std::uint32_t header, std::size_t size)
{
    // The limit is 16,384 bytes. It bounds what is lost when a shared block is given up below: a
    // text no longer than this did not fit, so little more than its length was left.
    if (size > record_table::kBlockSize / 4) {
        // A long text alone in a block, its length before the header; the
        // last block keeps its room.
        constexpr std::size_t kLengthAndHeader = sizeof(std::uint64_t) + kHeader;
        // The length takes bytes 0 to 7 and the header bytes 8 to 11, so the text begins at byte
        // 12, an even address as every cell needs. m_free and m_room are not touched, and short
        // texts go on filling the earlier block.
        char* block = m_blocks.emplace_back(std::make_unique_for_overwrite<char[]>(kLengthAndHeader + size)).get();
        const std::uint64_t length = size;
        std::memcpy(block, &length, sizeof length);
        std::memcpy(block + sizeof length, &kLongText, kHeader);
        return block + kLengthAndHeader;
    }
    // The rest of the block before is given up, while the block itself stays in m_blocks because
    // cells point into it.
    m_free = m_blocks.emplace_back(std::make_unique_for_overwrite<char[]>(record_table::kBlockSize)).get();
    m_room = record_table::kBlockSize;
    // Comes back here no second time: at most 4 + 16,384 bytes are needed, and the fresh block has
    // 65,536.
    return place(header, size);
}

// Corrects the length that place recorded as `most`. `size` must not exceed `most`, or the
// subtractions below would wrap and the text would have run past its room.
std::string_view RecordTable::fitWritten(char* kept, std::size_t most, std::size_t size)
{
    // The header tells which kind of block the text is in. One in its own block has only its
    // length rewritten; the block keeps its full size.
    if (headerOf(static_cast<Cell>(reinterpret_cast<std::uintptr_t>(kept))) == kLongText) {
        const std::uint64_t length = size;
        std::memcpy(kept - kHeader - sizeof length, &length, sizeof length);
    } else {
        const auto header = static_cast<std::uint32_t>(size);
        std::memcpy(kept - kHeader, &header, kHeader);
        // True only while nothing was placed after this text; otherwise moving m_free back would
        // let later texts overwrite that one. With 100 bytes asked for and 30 written, 70 go back
        // to the block.
        if (kept + most == m_free) {
            m_free -= most - size;
            m_room += most - size;
        }
    }
    // An empty result points to a literal and not into the block, and its cell becomes 0 like that
    // of any other empty text.
    return size == 0 ? std::string_view("", 0) : std::string_view(kept, size);
}

// Two records with the same text then hold the same address, and a run of equal texts costs one
// copy. With 5 keys and m_next at 12, the cell above is 7; repeatedAbove has already made sure
// that there is a row above.
RecordTable::Cell RecordTable::repeatedOrKept(std::string_view text)
{
    return repeatedAbove(text) ? m_cells[m_next - m_keys.size()] : cellOf(keep(text));
}

// Takes the integers below -2^62 or above 2^62 - 1, which would lose their top bit in the shifted
// form. The header marks the 8 bytes as a number, so that isText does not take them for a text.
// The even address from place keeps the cell's lowest bit clear, which tells it from a small
// number.
RecordTable::Cell RecordTable::keepNumber(std::int64_t number)
{
    char* kept = place(kLargeNumber, sizeof number);
    // Copied bytewise, because the place is only known to be at an even address.
    std::memcpy(kept, &number, sizeof number);
    return static_cast<Cell>(reinterpret_cast<std::uintptr_t>(kept));
}

} // namespace tw::quenra
