/*
 * Keeps include files in a vector searched by exact name, in the order they were first added.
 */
#include "IncludeFiles.h"

#include <algorithm>

namespace tw {

void CIncludeFiles::Set(const QString& name, const QStringList& lines)
{
    for (Entry& entry : m_entries) {
        if (entry.name == name) {
            entry.lines = lines;
            return;
        }
    }
    m_entries.push_back({ name, lines });
}

const CIncludeFiles::Entry* CIncludeFiles::Find(const QString& name) const
{
    const auto it
        = std::find_if(m_entries.begin(), m_entries.end(), [&name](const Entry& entry) { return entry.name == name; });
    // This points into the vector, so adding an entry or calling RemoveAll leaves it dangling.
    return it == m_entries.end() ? nullptr : &*it;
}

CIncludeFiles* GetLibraryList()
{
    static CIncludeFiles store;
    return &store;
}

} // namespace tw
