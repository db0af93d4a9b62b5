/*
 * Chooses the category buttons of a pane and words them. ChooseCategories walks kCategories in
 * table order and keeps a row when the pane, the rights (through CategoryAllowed) and the state
 * word all agree, falling back to Filters when no row passes. CategoryButtonText looks up the same
 * table, except for Favorites.
 */
#include "console/selection/SelectionCategories.h"

#include "console/core/SessionPrivileges.h"
#include "console/selection/SelectionNodes.h"
#include "console/ui/core/EscapeMnemonics.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tw::selection {

namespace selection_categories {

using shell::Privilege;

// Row order is button order and has nothing to do with the numbers, which serve as bit positions
// in the state word and so must stay below 32. A new main-pane row also needs a case in
// CategoryAllowed, whose default hides it.
constexpr std::array<CategoryRow, 9> kCategories { {
    { kGettingStartedCategory, "Getting Started" },
    { kAlarmsCategory, "Alarms" },
    { kDisplaysCategory, "Displays" },
    { kFiltersCategory, "Filters" },
    { kReportsCategory, "Reports" },
    { kSessionsCategory, "Sessions" },
    { kTasksCategory, "Tasks" },
    { kVirtualDesktopCategory, "Virtual Desktop" },
    { kFavoritesCategory, "Favorites: " },
} };

bool AnyOf(const shell::SessionPrivileges& rights, std::initializer_list<Privilege> privileges)
{
    return std::any_of(privileges.begin(), privileges.end(),
        [&rights](Privilege privilege) { return rights.HasPrivilege(privilege); });
}

} // namespace selection_categories

using namespace selection_categories;

std::span<const CategoryRow> CategoryTable()
{
    return kCategories;
}

bool CategoryAllowed(int category, const shell::SessionPrivileges& rights)
{
    switch (category) {
    case kGettingStartedCategory:
        return rights.HasPrivilege(Privilege::ShowGettingStarted);
    // Filters needs no right, which fits its use as the fallback in ChooseCategories.
    case kAlarmsCategory:
    case kFiltersCategory:
        return true;
    case kDisplaysCategory:
        // One right out of the list is enough to show the button; DisplayEntries tests each
        // built-in display's own right again.
        return AnyOf(rights,
            { Privilege::StartAgentConnectionDisplay, Privilege::StartCustomDisplays, Privilege::StartPingDisplay,
                Privilege::StartMachinesDisplay, Privilege::FileSecurityExplorer, Privilege::StartEventsDisplay,
                Privilege::FileExplorer, Privilege::RegistryExplorer, Privilege::DefineCustomDisplays });
    case kReportsCategory:
        return AnyOf(rights, { Privilege::DefineReports, Privilege::GenerateReports });
    case kSessionsCategory:
        return rights.HasPrivilege(Privilege::StartSessions);
    case kTasksCategory:
        return AnyOf(rights, { Privilege::RunTasks, Privilege::DefineTasks });
    case kVirtualDesktopCategory:
        return AnyOf(rights,
            { Privilege::DefineDosCommands, Privilege::StartDosCommands, Privilege::DefineTelnetClients,
                Privilege::StartTelnetClients, Privilege::DefineRemoteDesktops, Privilege::StartRemoteDesktops });
    default:
        return false;
    }
}

ShownCategories ChooseCategories(
    const shell::SessionPrivileges& rights, std::uint32_t stateWord, bool favouritesPane, bool mainPane, bool simpleUi)
{
    // The mask keeps bits 0 and 5, so 0x61 (Sessions, Filters, Reports) becomes 0x21 and Reports
    // drops out.
    if (simpleUi)
        stateWord &= kSimpleUiStateMask;
    ShownCategories shown;
    for (const CategoryRow& row : kCategories) {
        const bool favourites = row.number == kFavoritesCategory;
        const bool add = favourites ? favouritesPane : mainPane;
        const bool profile = favourites ? favouritesPane : CategoryAllowed(row.number, rights);
        // Favorites depends on `favouritesPane` alone; its own bit in the state word is not
        // needed.
        const bool state = favouritesPane || (stateWord & (1U << row.number)) != 0;
        if (add && profile && state)
            shown.categories.append(row.number);
    }
    // A word of 0x40 (Reports) in simple mode is masked to 0 and ends here. Filters is added
    // without looking at its bit, and the flag tells the caller so.
    if (shown.categories.isEmpty()) {
        shown.categories.append(kFiltersCategory);
        shown.fallback = true;
    }
    return shown;
}

QString CategoryButtonText(int category, const QString& collection, bool simpleUi)
{
    if (category == kFavoritesCategory) {
        return (simpleUi ? QStringLiteral("Bookmarks: ") : QStringLiteral("Favorites: "))
            + ui::EscapeMnemonics(collection);
    }
    const auto row = std::find_if(kCategories.begin(), kCategories.end(),
        [category](const CategoryRow& entry) { return entry.number == category; });
    // An unknown number gives a null string.
    return row != kCategories.end() ? QString::fromLatin1(row->text) : QString();
}

} // namespace tw::selection
