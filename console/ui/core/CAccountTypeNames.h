#pragma once
// The display names of account types (the SID use values of account
// lookups): 1 "User", 2 "Group", 3 "Domain", 4 "Alias", 5 "Well-known
// group", 6 "Deleted account", 7 "Invalid", 8 "Unknown". A type the map
// does not hold has no name in it. The display formats build one with
// themselves. Read-only after construction; thread-safe to read.

#include <QHash>
#include <QString>

namespace tw::ui {

class CAccountTypeNames {
public:
    CAccountTypeNames();

    // The type's name in `name` and true; false (name unchanged) for a type
    // without one.
    bool Lookup(int type, QString& name) const;
    int GetCount() const { return static_cast<int>(m_names.size()); }

private:
    QHash<int, QString> m_names;
};

} // namespace tw::ui
