#pragma once
// The display types with their names, in the order lists of types offer them,
// and the column titles of a display type.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::customdisplay {
class CCusDspList;
}

namespace tw::display {

// Display type numbers.
enum DisplayType : std::uint32_t {
    kDisplayEvents = 0,
    kDisplayMachines = 1,
    kDisplayCustom = 2,
    kDisplayFileExplorer = 3,
    kDisplayAgentConnections = 4,
    kDisplayPing = 5,
    kDisplayRegistry = 6,
    kDisplayFileSecurity = 7,
};

class CDisplayTypeNames final {
public:
    // True and the name for one of the eight types; false and "Unknown"
    // otherwise.
    bool Lookup(std::uint32_t type, QString& name) const;
    // The eight types and names in table order; returns 8.
    int GetAll(QList<std::uint32_t>& types, QStringList& names) const;
};

// The column titles of a display type: for the built-in types and Custom one
// element per column of the type's format (empty for an untitled column);
// for Custom also every column title of the given lists of custom displays
// (the user's and each library mapping's, CMapping::GetCustomDisplays), the
// whole sorted with case and each title once. Other types give an empty
// list.
QStringList GetDisplayTypeColumnTitles(std::uint32_t type, const QList<customdisplay::CCusDspList*>& customLists);

} // namespace tw::display
