#pragma once
// ItemLockTable: named locks on shared items and the library-change marks,
// process-wide and in memory only (nothing survives a restart).
//
// An item is {type, location, name}; texts compare exactly (case matters). A
// lock with an empty name stands for the whole location: it locks every name
// of that type there. Holders are told apart by their connection number alone
// (numbers are never reused); the names only travel back in replies.
//
// Library-change marks: per location and library type (0 to 20), the set of
// connections that have seen the latest change. Types outside 0 to 20 are
// ignored: marking them does nothing and asking reports no change.
//
// Thread safety: every operation is atomic under the table's own lock.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace tw::authserver {

struct ItemKey {
    std::int32_t type = 0;
    std::string location;
    std::string name;

    friend bool operator<(const ItemKey& a, const ItemKey& b)
    {
        return std::tie(a.type, a.location, a.name) < std::tie(b.type, b.location, b.name);
    }
};

struct LockHolder {
    std::uint32_t connection = 0;
    std::string userName;
    std::string computerName;
};

class ItemLockTable {
public:
    static constexpr int kLibraryTypes = 21;

    // Grants the item to `holder` (true), also when its connection already
    // holds it or the whole location. When another connection holds the item
    // or its whole location, copies that holder into `holder` and returns false.
    bool TakeLock(const ItemKey& item, LockHolder& holder);
    // The item's lock now belongs to `holder`, whoever held it.
    void ForceLock(const ItemKey& item, const LockHolder& holder);
    // Removes the item's lock, whoever holds it.
    void ReleaseLock(const ItemKey& item);
    // Removes every lock and change mark held under the connection number.
    void ReleaseConnection(std::uint32_t connection);

    // Records a change of the type at the location, seen by the connection.
    // Without a record for the location (nobody asked yet) nothing is marked.
    void MarkLibraryChange(std::int32_t type, const std::string& location, std::uint32_t connection);
    // True when the connection has not yet seen the latest change (or asks for
    // the first time); it has seen it afterwards.
    bool HasLibraryChanged(std::int32_t type, const std::string& location, std::uint32_t connection);
    // The marks held: one per connection, location and type it has seen.
    std::size_t MarkCount();

private:
    using LibraryChangeMarks = std::array<std::set<std::uint32_t>, kLibraryTypes>;

    std::mutex m_mutex;
    std::map<ItemKey, LockHolder> m_locks; // guarded by m_mutex
    std::map<std::string, LibraryChangeMarks> m_changeMarks; // guarded by m_mutex
};

// The process-wide table.
ItemLockTable& GetItemLockTable();

} // namespace tw::authserver
