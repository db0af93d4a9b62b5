/*
 * Keeps the display types in one name table and derives the column titles of a type from its
 * column table. Lookup and GetAll read only the name table. GetDisplayTypeColumnTitles builds a
 * short-lived format from the type's columns, so its titles match those a new display of the type
 * would have, and for Custom merges in the titles of the custom displays.
 */
#include "console/display/DisplayTypeNames.h"

#include "console/customdisplay/CusDspList.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumnTable.h"

#include <algorithm>
#include <iterator>

namespace tw::display {
namespace display_type_names {

struct TypeName {
    std::uint32_t type;
    const char* name;
};

// GetAll hands the types out in this order, so moving a row here reorders every list filled from
// it.
constexpr TypeName kTypes[] = {
    { kDisplayFileSecurity, "File Security Explorer" },
    { kDisplayCustom, "Custom" },
    { kDisplayEvents, "Events" },
    { kDisplayFileExplorer, "File & Directory Explorer" },
    { kDisplayMachines, "Machines" },
    { kDisplayAgentConnections, "Agent Connections" },
    { kDisplayPing, "Ping" },
    { kDisplayRegistry, "Registry" },
};

// A format with only the type's own columns, as a display of that type
// starts.
class ColumnsOnly final : public CDspBaseFormat {
public:
    explicit ColumnsOnly(const DspColumnTable& table) { SetFixedColumns(table); }
};

// Types without a fixed column table return false and leave `table` as it was, which ends in an
// empty title list.
bool tableOf(std::uint32_t type, DspColumnTable& table)
{
    switch (type) {
    case kDisplayEvents:
        table = EventsColumnTable();
        return true;
    case kDisplayMachines:
        table = MachinesColumnTable();
        return true;
    case kDisplayCustom:
        table = GenericColumnTable();
        return true;
    case kDisplayAgentConnections:
        table = ConnectionsColumnTable();
        return true;
    case kDisplayPing:
        table = PingColumnTable();
        return true;
    default:
        return false;
    }
}

} // namespace display_type_names

bool CDisplayTypeNames::Lookup(std::uint32_t type, QString& name) const
{
    for (const auto& row : display_type_names::kTypes) {
        if (row.type == type) {
            name = QString::fromLatin1(row.name);
            return true;
        }
    }
    name = QStringLiteral("Unknown");
    return false;
}

int CDisplayTypeNames::GetAll(QList<std::uint32_t>& types, QStringList& names) const
{
    types.clear();
    names.clear();
    for (const auto& row : display_type_names::kTypes) {
        types.append(row.type);
        names.append(QString::fromLatin1(row.name));
    }
    return int(std::size(display_type_names::kTypes));
}

QStringList GetDisplayTypeColumnTitles(std::uint32_t type, const QList<customdisplay::CCusDspList*>& customLists)
{
    DspColumnTable table {};
    if (!display_type_names::tableOf(type, table))
        return {};
    const display_type_names::ColumnsOnly format(table);
    QStringList titles(format.GetColumnCount());
    for (int i = 0; i < format.GetColumnCount(); ++i)
        titles[i] = format.GetColumn(i).GetTitle();
    // Built-in types return here with their titles in column order, untitled columns included, so
    // a position in the list is a column number.
    if (type != kDisplayCustom)
        return titles;
    QStringList more;
    for (customdisplay::CCusDspList* list : customLists) {
        list->GetAllColumnTitles(more);
        titles.append(more);
    }
    // std::unique removes only neighbours, so equal titles have to be sorted together first:
    // "Name", "", "Size", "Name" ends as "", "Name", "Size".
    std::stable_sort(titles.begin(), titles.end());
    titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
    return titles;
}

} // namespace tw::display
