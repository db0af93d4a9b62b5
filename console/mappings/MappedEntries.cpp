/*
 * Turns the entries of one mapped kind into rows of four parallel lists, first the entries the
 * user may execute, then the marker rows. Each row goes through insertRow, which keeps the four
 * lists in step at the caller's count, so rows already behind that position move down.
 */
#include "console/mappings/MappedEntries.h"

#include "console/mappings/MappingKinds.h"

namespace tw::definitions {
namespace {

constexpr std::uint32_t kListedKinds = kMappedAlarms | kMappedSessions | kMappedCustomDisplays | kMappedSavedDisplays
    | kMappedFilters | kMappedReports | kMappedTasks | kMappedTelnetClients | kMappedRemoteDesktops
    | kMappedDosCommands;

void insertRow(
    MappedRows& rows, int& count, const QString& title, const QString& folder, std::uint32_t owner, std::uint32_t index)
{
    rows.titles.insert(count, title);
    rows.folders.insert(count, folder);
    rows.ownerCodes.insert(count, owner);
    rows.entryIndexes.insert(count, index);
    ++count;
}

} // namespace

bool IsListedMappingKind(std::uint32_t kindBit)
{
    // kindBit & (kindBit - 1) clears the lowest set bit, so the middle test passes single bits
    // only: 0x0006 & 0x0005 leaves 0x0004 and is refused.
    return kindBit != 0 && (kindBit & (kindBit - 1)) == 0 && (kindBit & kListedKinds) != 0;
}

void AddMappedKindRows(std::uint32_t kindBit, const MappedKind& kind, const QString& suffix,
    const std::function<bool(const QStringList& access)>& canExecute, MappedRows rows, int& count)
{
    if (!IsListedMappingKind(kindBit))
        return;
    // The third mapping (position 2), if a library, gets 3 * 65536 + 2 = 196610.
    const std::uint32_t owner = std::uint32_t(kind.position + 1) * 65536U + (kind.library ? 2U : 1U);
    const QString root = suffix.isEmpty() ? kind.ownerName : kind.ownerName + QLatin1Char('\\') + suffix;
    int added = 0;
    int listed = 0;
    for (qsizetype i = 0; i < kind.entries.size(); ++i) {
        const MappedEntry& entry = kind.entries[i];
        if (!canExecute(entry.access))
            continue;
        ++listed;
        // "A;;B" gives three rows, the middle one in the root folder.
        for (const QString& name : entry.folder.split(QLatin1Char(';'))) {
            const QString folder = name.isEmpty() ? root : root + QLatin1Char('\\') + name;
            // i counts refused entries too, so the index still finds the entry in the kind's own
            // list.
            insertRow(rows, count, entry.title, folder, owner, std::uint32_t(i));
            ++added;
        }
    }
    if (kind.valid && added == 0 && kindBit != kMappedSavedDisplays)
        insertRow(rows, count, QString(), root, owner, 0);
    const bool help
        = kindBit == kMappedReports || ((kindBit == kMappedAlarms || kindBit == kMappedCustomDisplays) && listed > 0);
    if (help)
        insertRow(rows, count, QStringLiteral("Help"), root, owner, kHelpEntryIndex);
    if (kindBit != kMappedSavedDisplays || added > 0)
        insertRow(rows, count, QStringLiteral("Edit"), root, owner, kEditEntryIndex);
}

} // namespace tw::definitions
