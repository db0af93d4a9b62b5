#pragma once
// The rows under which the selection bar and the pickers list one kind of a
// mapping's definitions, as pure arithmetic on the mapping's entries.
//
// For the mapping at position `position` (0-based) the owner code is
// (position + 1) * 65536 plus 1 for a user mapping or 2 for a library
// mapping. The root folder is the owner's name, or the name, "\" and the
// suffix when a suffix is given. Every entry the user may execute gives one
// row per folder name of its ";"-separated folder text (an empty text is
// one empty name): an empty name is the root folder, any other the root,
// "\" and the name. After the entries come the marker rows, each under the
// root folder:
//  - an empty title, index 0: when the list passed its file check, no row
//    was added for it, and the kind is not saved displays;
//  - "Help", index 0xFFFB: alarms and custom displays with a listed entry,
//    reports always;
//  - "Edit", index 0xFFFF: alarms, sessions, custom displays, filters,
//    reports, tasks, telnet clients, remote desktops and DOS commands
//    always, saved displays when a row was added.
// Kinds other than those ten add nothing.

#include "console/definitions/EntryFacts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace tw::definitions {

// An entry as its store describes it (CDefinitionList::DescribeEntries).
using MappedEntry = EntryFacts;

// The four parallel arrays the callers fill.
struct MappedRows {
    QStringList& titles;
    QStringList& folders;
    QList<std::uint32_t>& ownerCodes;
    QList<std::uint32_t>& entryIndexes;
};

struct MappedKind {
    // The mapping's position in the list of mappings and whether it maps a library.
    int position = 0;
    bool library = false;
    // The user name or the library name, without prefix.
    QString ownerName;
    // The kind's list: whether it passed its file check, and its entries in order.
    bool valid = false;
    QList<MappedEntry> entries;
};

inline constexpr std::uint32_t kHelpEntryIndex = 0xFFFB;
inline constexpr std::uint32_t kEditEntryIndex = 0xFFFF;

// True for the ten kinds that are listed.
bool IsListedMappingKind(std::uint32_t kindBit);
// Inserts the rows of one mapping's kind at `count`, which grows with each.
void AddMappedKindRows(std::uint32_t kindBit, const MappedKind& kind, const QString& suffix,
    const std::function<bool(const QStringList& access)>& canExecute, MappedRows rows, int& count);

} // namespace tw::definitions
