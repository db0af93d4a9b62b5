/*
 * Builds one empty store per table row and finds stores by a linear scan in table order, so the
 * first matching row wins.
 */
#include "console/definitions/DefinitionStores.h"

namespace tw::definitions {

DefinitionStores::DefinitionStores(std::span<const DefinitionKindRow> table, const StoreContext& context)
{
    m_entries.reserve(table.size());
    for (const DefinitionKindRow& row : table)
        m_entries.push_back({ row, row.make(context) });
}

CDefinitionList* DefinitionStores::Find(std::uint32_t kind) const
{
    for (const Entry& entry : m_entries)
        if (entry.row.info.kind == kind)
            return entry.store.get();
    return nullptr;
}

CDefinitionList* DefinitionStores::FindMapped(std::uint32_t mappedBit) const
{
    // Rows that are never mapped carry bit 0, so a zero argument must match nothing instead of the
    // first of them.
    for (const Entry& entry : m_entries)
        if (mappedBit != 0 && entry.row.mappedBit == mappedBit)
            return entry.store.get();
    return nullptr;
}

} // namespace tw::definitions
