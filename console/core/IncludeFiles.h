#pragma once
// The store of include-file definitions: named blocks of script lines that
// scripts and custom displays pull in by name. The definition loading fills
// it; the include-files manager edits it. One store holds the console's own
// include files (GetLibraryList); each mapped library or user keeps its own.
// No locking: the definitions code owns the threading.

#include <QString>
#include <QStringList>

#include <vector>

namespace tw {

class CIncludeFiles {
public:
    struct Entry {
        QString name;
        QStringList lines;
    };

    // Empty: no entries.
    CIncludeFiles() = default;

    int GetCount() const { return int(m_entries.size()); }
    // Adds the entry, or replaces the lines of the entry of that name.
    void Set(const QString& name, const QStringList& lines);
    // The entry of that name (case-sensitive), or null.
    const Entry* Find(const QString& name) const;
    void RemoveAll() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

// The store of the console's own include files: the same object for the
// whole life of the process, never null, empty until the definitions load.
CIncludeFiles* GetLibraryList();

} // namespace tw
