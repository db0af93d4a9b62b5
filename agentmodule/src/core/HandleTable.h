#pragma once
// HandleTable: the objects the module keeps for a script between calls
// (open keys, event-log cursors and the like), handed to the script as
// integer ids of this table, never as addresses. Ids start at 1 and are
// never given twice by one table, so a stale or made-up id finds nothing.
//
// A table belongs to its topic's module state and is used under the module
// lock only.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace tw::quenra {

template <typename T> class HandleTable {
public:
    std::int64_t Add(T object)
    {
        const std::int64_t id = ++m_lastId;
        m_objects.emplace(id, std::move(object));
        return id;
    }

    // The object of `id`, or null.
    T* Find(std::int64_t id)
    {
        const auto found = m_objects.find(id);
        return found == m_objects.end() ? nullptr : &found->second;
    }

    // Takes the object out; nothing when the id is unknown.
    std::optional<T> Remove(std::int64_t id)
    {
        const auto found = m_objects.find(id);
        if (found == m_objects.end())
            return std::nullopt;
        std::optional<T> object(std::move(found->second));
        m_objects.erase(found);
        return object;
    }

    std::size_t Size() const { return m_objects.size(); }

private:
    std::map<std::int64_t, T> m_objects;
    std::int64_t m_lastId = 0;
};

} // namespace tw::quenra
