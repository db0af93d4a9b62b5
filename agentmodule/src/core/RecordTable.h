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
// key in the keys' order (AddText, AddKept, AddRepeated, AddNumber). A value not given
// reads as the empty text; values past the last key are dropped. A text the
// table keeps already (what AddText or Keep gave) can be the value of many
// records without another copy (AddKept), as a search gives the log's name
// to all of its records, and so can a text equal to the same field's text in
// the record before (AddRepeated).
//
// Texts handed out stay valid while the table lives, also when it moves.
// One thread at a time.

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
        m_cells[m_next++] = Cell { kept.data(), kept.size() };
        return kept;
    }
    // The same, without a copy where the same field of the record before
    // holds an equal text, for the texts that records repeat (a log's
    // source and computer names).
    void AddRepeated(std::string_view text)
    {
        if (m_next < m_end)
            AddKept(repeatedAbove(text) ? above() : keep(text));
    }
    // Adds a text the table keeps already, as AddText or Keep gave it, or
    // an empty one.
    void AddKept(std::string_view kept)
    {
        if (m_next < m_end)
            m_cells[m_next++] = Cell { kept.data(), kept.size() };
    }
    void AddNumber(std::int64_t number)
    {
        if (m_next < m_end)
            m_cells[m_next++] = Cell { &kNumber, static_cast<std::uint64_t>(number) };
    }
    // A copy of `text` kept for AddKept, without adding a value.
    std::string_view Keep(std::string_view text) { return keep(text); }

    std::string_view Key(std::size_t record) const { return m_recordKeys[record]; }
    ValueView Value(std::size_t record, std::size_t field) const;
    // The record's fields as plain values, under their keys.
    Record Fields(std::size_t record) const;

private:
    // An integer `bits` when `text` is &kNumber, else a text of `bits` bytes
    // (empty when `text` is null, as a cell not given is).
    struct Cell {
        const char* text;
        std::uint64_t bits;
    };
    static constexpr char kNumber = 0;

    // A copy of `text` in the table's blocks; never null, as a text handed
    // out is never. Inline: a record gives a text per field.
    std::string_view keep(std::string_view text)
    {
        if (text.empty())
            return { "", 0 };
        if (text.size() > m_room)
            return keepElsewhere(text);
        char* kept = m_free;
        std::memcpy(kept, text.data(), text.size());
        m_free += text.size();
        m_room -= text.size();
        return { kept, text.size() };
    }
    // The same for a text the last block has no room for.
    std::string_view keepElsewhere(std::string_view text);
    // The text of the same field in the record before; only when there is one.
    std::string_view above() const
    {
        const Cell& cell = m_cells[m_next - m_keys.size()];
        return { cell.text, cell.bits };
    }
    bool repeatedAbove(std::string_view text) const
    {
        if (text.empty() || m_next < m_keys.size())
            return false;
        const Cell& cell = m_cells[m_next - m_keys.size()];
        return cell.text != &kNumber && cell.bits == text.size()
            && std::memcmp(cell.text, text.data(), text.size()) == 0;
    }
    // Room for `cells` cells in all.
    void reserveCells(std::size_t cells);

    std::vector<std::string> m_keys;
    std::vector<std::string_view> m_recordKeys;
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
