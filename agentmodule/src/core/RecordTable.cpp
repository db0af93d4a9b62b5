#include "agentmodule/src/core/RecordTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tw::quenra {
namespace record_table {

// Texts go into blocks of this size; a longer one gets a block of its own.
constexpr std::size_t kBlockSize = 64 * 1024;

} // namespace record_table

RecordTable::RecordTable(std::vector<std::string> keys)
    : m_keys(std::move(keys))
{
}

RecordTable::RecordTable(RecordTable&& other) noexcept
    : m_keys(other.m_keys)
    , m_recordKeys(std::exchange(other.m_recordKeys, {}))
    , m_cells(std::exchange(other.m_cells, {}))
    , m_next(std::exchange(other.m_next, 0))
    , m_end(std::exchange(other.m_end, 0))
    , m_blocks(std::exchange(other.m_blocks, {}))
    , m_free(std::exchange(other.m_free, nullptr))
    , m_room(std::exchange(other.m_room, 0))
{
}

RecordTable& RecordTable::operator=(RecordTable&& other) noexcept
{
    if (this != &other) {
        m_keys = other.m_keys;
        m_recordKeys = std::exchange(other.m_recordKeys, {});
        m_cells = std::exchange(other.m_cells, {});
        m_next = std::exchange(other.m_next, 0);
        m_end = std::exchange(other.m_end, 0);
        m_blocks = std::exchange(other.m_blocks, {});
        m_free = std::exchange(other.m_free, nullptr);
        m_room = std::exchange(other.m_room, 0);
    }
    return *this;
}

void RecordTable::Reserve(std::size_t records)
{
    m_recordKeys.reserve(records);
    m_cells.reserve(records * m_keys.size());
}

void RecordTable::AddRecord(std::string_view key)
{
    m_recordKeys.push_back(keep(key));
    m_next = m_cells.size();
    m_cells.resize(m_next + m_keys.size());
    m_end = m_cells.size();
}

void RecordTable::Replace(std::size_t record)
{
    m_next = record * m_keys.size();
    m_end = m_next + m_keys.size();
    std::fill(m_cells.begin() + std::ptrdiff_t(m_next), m_cells.begin() + std::ptrdiff_t(m_end), Cell {});
}

ValueView RecordTable::Value(std::size_t record, std::size_t field) const
{
    const Cell& cell = m_cells[record * m_keys.size() + field];
    if (cell.text == nullptr)
        return static_cast<std::int64_t>(cell.bits);
    return std::string_view(cell.text, cell.bits);
}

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

std::string_view RecordTable::keepElsewhere(std::string_view text)
{
    if (text.empty())
        return { "", 0 };
    if (text.size() > record_table::kBlockSize / 4) {
        // A long text alone in a block; the last block keeps its room.
        auto& block = m_blocks.emplace_back(std::make_unique_for_overwrite<char[]>(text.size()));
        std::memcpy(block.get(), text.data(), text.size());
        return { block.get(), text.size() };
    }
    m_free = m_blocks.emplace_back(std::make_unique_for_overwrite<char[]>(record_table::kBlockSize)).get();
    m_room = record_table::kBlockSize;
    return keep(text);
}

} // namespace tw::quenra
