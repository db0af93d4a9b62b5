/*
 * Keeps two independent tables under one mutex: who holds which item, and which connections have
 * seen the latest change of a library. Locks are taken, forced and released by item, and
 * ReleaseConnection clears a connection out of both tables. Marks work by presence: asking adds
 * the connection to the set, and a change empties the set down to the connection that made it.
 */
#include "authserver/ItemLockTable.h"

namespace tw::authserver {

namespace {

bool isLibraryType(std::int32_t type)
{
    return type >= 0 && type < ItemLockTable::kLibraryTypes;
}

} // namespace

bool ItemLockTable::TakeLock(const ItemKey& item, LockHolder& holder)
{
    std::lock_guard lock(m_mutex);
    // The lock on the whole location, with its empty name, is looked up first, then the item
    // itself. A connection that holds the location gets true without a separate entry for the
    // item.
    for (const ItemKey& key : { ItemKey { item.type, item.location, {} }, item }) {
        const auto found = m_locks.find(key);
        if (found == m_locks.end())
            continue;
        if (found->second.connection == holder.connection)
            return true;
        holder = found->second;
        return false;
    }
    m_locks.emplace(item, holder);
    return true;
}

void ItemLockTable::ForceLock(const ItemKey& item, const LockHolder& holder)
{
    std::lock_guard lock(m_mutex);
    m_locks.insert_or_assign(item, holder);
}

void ItemLockTable::ReleaseLock(const ItemKey& item)
{
    std::lock_guard lock(m_mutex);
    m_locks.erase(item);
}

void ItemLockTable::ReleaseConnection(std::uint32_t connection)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_locks, [connection](const auto& entry) { return entry.second.connection == connection; });
    for (auto& [location, marks] : m_changeMarks)
        for (std::set<std::uint32_t>& seen : marks)
            seen.erase(connection);
}

void ItemLockTable::MarkLibraryChange(std::int32_t type, const std::string& location, std::uint32_t connection)
{
    if (!isLibraryType(type))
        return;
    std::lock_guard lock(m_mutex);
    const auto found = m_changeMarks.find(location);
    // Nothing is lost by returning: for a location without a record, the first question finds an
    // empty set and reports a change anyway.
    if (found == m_changeMarks.end())
        return;
    std::set<std::uint32_t>& seen = found->second[static_cast<std::size_t>(type)];
    // After connection 9 makes a change the set is just {9}, so connection 7, which had seen the
    // previous state, is told of a change when it next asks.
    seen.clear();
    seen.insert(connection);
}

bool ItemLockTable::HasLibraryChanged(std::int32_t type, const std::string& location, std::uint32_t connection)
{
    if (!isLibraryType(type))
        return false;
    std::lock_guard lock(m_mutex);
    // Creates the location's record on the first question; from then on MarkLibraryChange has
    // something to mark. The insertion is both answer and update: it succeeds, meaning changed,
    // only if the connection was not in the set.
    std::set<std::uint32_t>& seen = m_changeMarks[location][static_cast<std::size_t>(type)];
    return seen.insert(connection).second;
}

std::size_t ItemLockTable::MarkCount()
{
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const auto& [location, marks] : m_changeMarks)
        for (const std::set<std::uint32_t>& seen : marks)
            count += seen.size();
    return count;
}

ItemLockTable& GetItemLockTable()
{
    static ItemLockTable table;
    return table;
}

} // namespace tw::authserver
