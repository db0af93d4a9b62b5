#pragma once
// RecordTable: many records of one shape, as a search hands back thousands
// of them. Every record has the same field keys in the same order, so the
// keys are held once; a record is its key and one value per field key, and
// every text lives in a few large blocks of the table. Adding a record
// allocates nothing of its own, and the table is freed a block at a time.
// It stands for the Records (Values.h) of the same keys: each record
// becomes, per key, a reference to a hash of its fields.
//
// A record is added as its key (AddRecord), then its values, one per field
// key in the keys' order (AddText, AddKept, AddRepeated, AddNumber). A value
// takes 8 bytes: a text is kept once in the blocks, behind its length, and
// most integers are held in the value itself. A value not given
// reads as the empty text; values past the last key are dropped. A text the
// table keeps already (what AddText or Keep gave) can be the value of many
// records without another copy (AddKept), as a search gives the log's name
// to all of its records, and so can a text equal to the same field's text in
// the record before (AddRepeated).
//
// Texts handed out stay valid while the table lives, also when it moves.
// One thread at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "agentmodule/src/core/Values.h"

namespace tw::quenra {

// A value of a table's record, without a copy: a text or an integer, as
// Value holds them.
using ValueView = std::variant<std::string_view, std::int64_t>;

class RecordTable {
public:
    // Records of no fields, until a table with keys is assigned.
    RecordTable() = default;
    explicit RecordTable(std::vector<std::string> keys);
    // A table moved from is empty, with its keys.
    RecordTable(RecordTable&& other) noexcept;
    RecordTable& operator=(RecordTable&& other) noexcept;
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    // The field keys of every record.
    const std::vector<std::string>& Keys() const { return m_keys; }
    std::size_t Size() const { return m_recordKeys.size(); }
    bool Empty() const { return m_recordKeys.empty(); }
    // Room for `records` records in all without growing.
    void Reserve(std::size_t records);

    // Adds a record under `key`; its values follow.
    void AddRecord(std::string_view key);
    // The values that follow replace those of the record `record` (which
    // keeps its key and place).
    void Replace(std::size_t record);
    // Adds a copy of `text`; where the table keeps it (nothing for a value
    // past the last key).
    std::string_view AddText(std::string_view text)
    {
        if (m_next == m_end)
            return {};
        const std::string_view kept = keep(text);
        m_cells[m_next++] = cellOf(kept);
        return kept;
    }
    // The same, without a copy where the same field of the record before
    // holds an equal text (one shorter than a block), for the texts that
    // records repeat (a log's source and computer names).
    void AddRepeated(std::string_view text)
    {
        if (m_next == m_end)
            return;
        // An empty text, which many records give (no user, no category),
        // costs no call.
        m_cells[m_next] = text.empty() ? 0 : repeatedOrKept(text);
        ++m_next;
    }
    // Adds a text the table keeps already, as AddText or Keep gave it, or
    // an empty one.
    void AddKept(std::string_view kept)
    {
        if (m_next < m_end)
            m_cells[m_next++] = cellOf(kept);
    }
    void AddNumber(std::int64_t number)
    {
        if (m_next == m_end)
            return;
        m_cells[m_next++] = number >= kSmallLeast && number <= kSmallMost
            ? (static_cast<Cell>(number) << 1) | kSmallNumber
            : keepNumber(number);
    }
    // A copy of `text` kept for AddKept, without adding a value.
    std::string_view Keep(std::string_view text) { return keep(text); }
    // The same for a text of at most `most` bytes that `write` writes
    // straight into the table (it is given where they go), rather than into
    // a text of its own that the table would copy: it returns the length it
    // wrote, and the table keeps only that much.
    template <typename Write> std::string_view KeepWritten(std::size_t most, Write&& write)
    {
        if (most == 0)
            return { "", 0 };
        char* kept = place(static_cast<std::uint32_t>(most), most);
        const std::size_t size = write(kept);
        return fitWritten(kept, most, size);
    }

    std::string_view Key(std::size_t record) const { return textAt(m_recordKeys[record]); }
    ValueView Value(std::size_t record, std::size_t field) const;
    // The record's fields as plain values, under their keys.
    Record Fields(std::size_t record) const;

private:
    // A value in 8 bytes. All bits clear: the empty text, as a value not
    // given is. Lowest bit set: an integer of 63 bits, in the bits above it.
    // Else the address of what the table keeps in its blocks: bytes at an
    // even address behind a 4-byte header, the text's length; or, behind the
    // header kLongText, a text whose length is the 8 bytes before the
    // header (a text in a block of its own); or, behind kLargeNumber, the
    // 8 bytes of an integer that 63 bits do not hold.
    // Of a type that none of the table's counts has (std::size_t is unsigned
    // long here): were a cell's type that of the counts, each value written
    // could change them as far as the compiler knows, and every Add would
    // read the counts back from memory after the value before was stored.
    using Cell = unsigned long long;
    static constexpr Cell kSmallNumber = 1;
    static constexpr std::int64_t kSmallMost = (std::int64_t(1) << 62) - 1;
    static constexpr std::int64_t kSmallLeast = -(std::int64_t(1) << 62);
    static constexpr std::size_t kHeader = 4;
    static constexpr std::uint32_t kLongText = 0xFFFFFFFF;
    static constexpr std::uint32_t kLargeNumber = 0xFFFFFFFE;

    static_assert(sizeof(Cell) == 8 && sizeof(std::uintptr_t) <= sizeof(Cell));

    static Cell cellOf(std::string_view kept)
    {
        return kept.empty() ? 0 : static_cast<Cell>(reinterpret_cast<std::uintptr_t>(kept.data()));
    }
    static std::uint32_t headerOf(Cell cell)
    {
        std::uint32_t header = 0;
        std::memcpy(&header, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(cell)) - kHeader, kHeader);
        return header;
    }
    static bool isText(Cell cell)
    {
        return cell == 0 || ((cell & kSmallNumber) == 0 && headerOf(cell) != kLargeNumber);
    }
    // The text of a cell that holds one (isText).
    static std::string_view textAt(Cell cell)
    {
        if (cell == 0)
            return { "", 0 };
        const char* bytes = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(cell));
        const std::uint32_t header = headerOf(cell);
        if (header != kLongText)
            return { bytes, header };
        std::uint64_t length = 0;
        std::memcpy(&length, bytes - kHeader - sizeof length, sizeof length);
        return { bytes, static_cast<std::size_t>(length) };
    }

    // Room for `size` bytes at an even address behind the header `header`,
    // in the last block; the bytes are the caller's to write. Inline: a
    // record gives a text per field.
    char* place(std::uint32_t header, std::size_t size)
    {
        const std::size_t pad = reinterpret_cast<std::uintptr_t>(m_free) & 1;
        const std::size_t needed = pad + kHeader + size;
        if (needed > m_room)
            return placeElsewhere(header, size);
        char* bytes = m_free + pad + kHeader;
        std::memcpy(bytes - kHeader, &header, kHeader);
        m_free += needed;
        m_room -= needed;
        return bytes;
    }
    // The same where the last block has no room: a new block, or one of its
    // own for a long text (the header then kLongText).
    char* placeElsewhere(std::uint32_t header, std::size_t size);
    // A copy of `text` in the table's blocks; never null, as a text handed
    // out is never.
    std::string_view keep(std::string_view text)
    {
        if (text.empty())
            return { "", 0 };
        char* kept = place(static_cast<std::uint32_t>(text.size()), text.size());
        std::memcpy(kept, text.data(), text.size());
        return { kept, text.size() };
    }
    // A text placed for `most` bytes cut to the `size` written; the rest goes
    // back to the block where it was the last text placed.
    std::string_view fitWritten(char* kept, std::size_t most, std::size_t size);
    Cell keepNumber(std::int64_t number);
    // The same field of the record before holds `text`, which is not empty,
    // in a block shared with other texts (a header of its length: neither a
    // large integer's nor a long text's, which are not taken for repeats).
    bool repeatedAbove(std::string_view text) const
    {
        if (text.size() >= kLargeNumber || m_next < m_keys.size())
            return false;
        const Cell above = m_cells[m_next - m_keys.size()];
        if (above == 0 || (above & kSmallNumber) != 0 || headerOf(above) != text.size())
            return false;
        const char* kept = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(above));
        return std::memcmp(kept, text.data(), text.size()) == 0;
    }
    // The cell of a text that is not empty for the next value: the same
    // field's of the record before where that holds the text, else a copy.
    Cell repeatedOrKept(std::string_view text);
    // Room for `cells` cells in all.
    void reserveCells(std::size_t cells);

    std::vector<std::string> m_keys;
    std::vector<Cell> m_recordKeys;
    std::unique_ptr<Cell[]> m_cells; // Keys().size() per record, record after record
    std::size_t m_cellCount = 0;
    std::size_t m_cellRoom = 0;
    std::size_t m_next = 0; // the cell the next value goes to
    std::size_t m_end = 0; // the end of the record being given
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr; // the unused rest of the last block
    std::size_t m_room = 0;
};

} // namespace tw::quenra
