// The loaders' entries from the session's rights, the access lines and
// the mappings of a real authorization server, filled into their trees and
// checked against golden dumps.

#include "console/alarms/FilterDefinitionList.h"
#include "console/customdisplay/CusDspList.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/MappingKinds.h"
#include "console/selection/SelectionActivation.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/SelectionTree.h"
#include "console/selection/tests/SampleFavourites.h"
#include "console/selection/tests/SelectionServerFixture.h"
#include "console/selection/tests/TreeDump.h"
#include "console/tools/DosCommandList.h"

#include <gtest/gtest.h>

namespace tw::selection {
namespace selection_entries_test {

using shell::Privilege;
using test::Dump;
using test::Lines;

class SelectionEntriesTest : public test::SelectionServerFixture {
protected:
    // The lambda holds the fixture and reads m_session when a fill calls it, so it follows the
    // profile of the latest Grant. It must not be kept beyond the test.
    std::function<bool(std::uint16_t)> EditRights() const
    {
        return [this](std::uint16_t kind) { return CanEditKind(kind, m_session); };
    }

    // One model serves the trees of a test in turn: a fill replaces the rows of the fill before
    // it, as the dump of the reports after that of the filters shows.
    ui::TreeItemModel m_model;
};

// Seven rights, yet five built-in displays in the dump: the right is needed, but it does not
// suffice where a setting switches the display as well.
constexpr std::initializer_list<Privilege> kBuiltInRights { Privilege::StartPingDisplay,
    Privilege::StartMachinesDisplay, Privilege::FileSecurityExplorer, Privilege::FileExplorer,
    Privilege::StartEventsDisplay, Privilege::RegistryExplorer, Privilege::StartAgentConnectionDisplay };

TEST_F(SelectionEntriesTest, TheDisplaysTreeHoldsTheExecutableOwnAndMappedDisplaysAndTheDefaultBuiltIns)
{
    Grant(kBuiltInRights);
    const int shared = MapLibrary(QStringLiteral("Shared"), definitions::kMappedCustomDisplays);
    customdisplay::CCusDspDef services;
    services.SetTitle(QStringLiteral("Services"));
    m_mappings.GetAt(shared).GetCustomDisplays().Add(services);
    // An entry's index is its position in this list, and a denied entry keeps its number: Disks is
    // 0, Hidden 1 and Top 2, hence 00040002 for Top although Hidden is left out. "A;B" names two
    // folders, so Disks appears twice with the same data 00040000.
    const QList<EntryFacts> own = Facts({ Fact("Disks", "A;B"), Fact("Hidden", "", "bob"), Fact("Top", "") });

    SelectionTree tree(m_model, kDisplaysCategory);
    tree.FillInOrder(DisplayEntries(Sources(), m_prefs, own, {}), EditRights());
    // "Registry" and "Agent Connections" are off by default; no "Edit"
    // without right 8, the "Help" nodes all the same.
    EXPECT_EQ(Dump(m_model),
        Lines({ "KOR Library|96|0000FFFC", "  Events|16|00020000", "  File & Directory Explorer|64|00020003",
            "  File Security Explorer|84|00020007", "  Machines|18|00020001", "  Ping|72|00020005",
            "Own Library|92|0000FFFC", "  Help|62|0004FFFB", "  Top|10|00040002", "  A|44|0000FFFC",
            "    Disks|10|00040000", "  B|44|0000FFFC", "    Disks|10|00040000", "Shared|44|0001FFFE",
            "  Help|62|0004FFFB", "  Services|10|00040000" }));

    // Grant replaces the whole profile instead of adding to it, so the built-in displays lose
    // their rights and "KOR Library" goes with them.
    Grant({ Privilege::DefineCustomDisplays });
    // A setting without its right shows nothing: the dump below still has no "KOR Library".
    m_prefs.SetValue(settings::kStartupRegEx, 1);
    tree.FillInOrder(DisplayEntries(Sources(), m_prefs, own, {}), EditRights());
    EXPECT_EQ(Dump(m_model),
        Lines({ "Own Library|92|0000FFFC", "  Help|62|0004FFFB", "  Edit|50|0004FFFF", "  Top|10|00040002",
            "  A|44|0000FFFC", "    Disks|10|00040000", "  B|44|0000FFFC", "    Disks|10|00040000",
            "Shared|44|0001FFFE", "  Help|62|0004FFFB", "  Edit|50|0004FFFF", "  Services|10|00040000" }));
}

TEST_F(SelectionEntriesTest, SavedDisplaysLieUnderSavedWithTheirEditNode)
{
    // This right admits the "Edit" of the saved displays, 0001FFFF. The custom displays have
    // neither entries nor their right here, so "Own Library" itself gets no "Help" and no "Edit".
    Grant({ Privilege::SaveDisplays });
    SelectionTree tree(m_model, kDisplaysCategory);
    tree.FillInOrder(
        DisplayEntries(Sources(), m_prefs, {}, Facts({ Fact("Weekly disks", "Weekly;Other") })), EditRights());
    // Only the first folder lies under "Saved"; the folder "Saved" takes its own image.
    EXPECT_EQ(Dump(m_model),
        Lines({ "Own Library|92|0000FFFC", "  Other|44|0000FFFC", "    Weekly disks|2|00010000", "  Saved|66|0000FFFC",
            "    Edit|50|0001FFFF", "    Weekly|44|0000FFFC", "      Weekly disks|2|00010000" }));
}

TEST_F(SelectionEntriesTest, TheVirtualDesktopHoldsEachToolUnderItsFolderAndALibrarysDosCommands)
{
    Grant({ Privilege::DefineDosCommands });
    const int library = MapLibrary(QStringLiteral("Tools"), definitions::kMappedDosCommands);
    tools::CDosCommandDef net;
    net.SetTitle(QStringLiteral("Net"));
    m_mappings.GetAt(library).GetDosCommands().Add(net);

    SelectionTree tree(m_model, kVirtualDesktopCategory);
    // The lists are DOS commands, telnet clients and remote desktops, in this order. An entry's
    // first folder lies under the folder of its tool and a further one directly under the library:
    // Desk with "Ops;Lab" comes to "Remote Desktops\Ops" and to "Lab".
    tree.FillInOrder(ToolEntries(Sources(), Facts({ Fact("Ping all", "Admin"), Fact("Shell", "") }),
                         Facts({ Fact("Router", "") }), Facts({ Fact("Desk", "Ops;Lab") })),
        EditRights());
    EXPECT_EQ(Dump(m_model),
        Lines({ "Own Library|92|0000FFFC", "  DOS Commands|44|0000FFFC", "    Edit|50|000FFFFF",
            "    Shell|78|000F0001", "    Admin|44|0000FFFC", "      Ping all|78|000F0000", "  Lab|44|0000FFFC",
            "    Desk|76|000E0000", "  Remote Desktops|44|0000FFFC", "    Ops|44|0000FFFC", "      Desk|76|000E0000",
            "  Telnet Clients|44|0000FFFC", "    Router|60|000D0000", "Tools|44|0001FFFE", "  DOS Commands|44|0000FFFC",
            "    Edit|50|000FFFFF", "    Net|78|000F0000" }));
}

TEST_F(SelectionEntriesTest, TheDefinitionTreesKeepTheMappedEditNodesAndTheReportsHelp)
{
    Grant({ Privilege::DefineFilters });
    // One mapping carries both kinds, so the filters tree and the reports tree below read the same
    // "bob". FindUser gives the position that GetAt needs.
    const int bob = [this] {
        m_mappings.MapUser(QStringLiteral("bob"), definitions::kMappedFilters | definitions::kMappedReports);
        return m_mappings.FindUser(QStringLiteral("bob"));
    }();
    // Stops the test before a negative position could reach GetAt.
    ASSERT_GE(bob, 0);
    alarms::CFilterDefinition filter;
    filter.SetTitle(QStringLiteral("Bob's"));
    m_mappings.GetAt(bob).Stores().Get<alarms::CFilterDefinitionList>(definitions::kFilterDefinitions).Add(filter);

    SelectionTree filters(m_model, kFiltersCategory);
    filters.FillSorted(DefinitionEntries(Sources(), Facts({ Fact("Errors", "Net;Checks"), Fact("Quiet", "", "bob") }),
                           definitions::kMappedFilters),
        kFilterImage, CanEditKind(kFilterNode, m_session));
    EXPECT_EQ(Dump(m_model),
        Lines({ "Own Library|92|0000FFFC", "  Edit|50|0005FFFF", "  Checks|44|0000FFFC", "    Errors|12|00050000",
            "  Net|44|0000FFFC", "    Errors|12|00050000", "bob|52|0001FFFD", "  Edit|50|0005FFFF",
            "  Bob's|12|00050000" }));

    // Reports have no store yet: the mapping's markers alone, and "Help"
    // under "Own Library" because there are entries.
    SelectionTree reports(m_model, kReportsCategory);
    // The right to edit reports is not granted, so "Own Library" has no "Edit". The one under
    // "bob" comes with the mapping's entries and stays, which shows that this flag governs the own
    // library's node alone.
    reports.FillSorted(DefinitionEntries(Sources(), {}, definitions::kMappedReports), kReportImage,
        CanEditKind(kReportNode, m_session));
    EXPECT_EQ(Dump(m_model),
        Lines({ "Own Library|92|0000FFFC", "  Help|62|0006FFFB", "bob|52|0001FFFD", "  Help|62|0006FFFB",
            "  Edit|50|0006FFFF" }));
}

TEST_F(SelectionEntriesTest, FavouritesGoneOrDeniedAreNeitherShownNorCounted)
{
    sample_favourites::SampleFavourites favourites;
    favourites.Add(QStringLiteral("Disk"), 0).image = 1;
    auto& work = favourites.Add(QStringLiteral("Work"), FavouriteNode::kFolder);
    work.Add(QStringLiteral("Alarm A"), FavouriteNode::kAlarm).image = 0;
    work.Add(QStringLiteral("Gone"), 0).available = false;
    // The line names another user alone, which leaves "ann" no right; the node is there but must
    // not be shown.
    work.Add(QStringLiteral("Denied"), 3).accessLines = { QStringLiteral("User=[bob] Access=[Execute]") };
    work.Add(QStringLiteral("Deep"), FavouriteNode::kFolder).Add(QStringLiteral("Task"), 4).image = 4;
    // A node of kind 7 yields no entry: it is missing from the dump and from the count.
    favourites.Add(QStringLiteral("Odd"), 7);
    // Has to follow the last Add, since the numbers become the low words of the data. They run
    // depth first from 1 and include what is not shown: Disk 1, Work 2, Alarm A 3, Gone 4, Denied
    // 5, Deep 6, Task 7.
    favourites.Renumber();

    SelectionTree tree(m_model, kFavoritesCategory);
    // Folders do not count: Disk, Alarm A and Task make 3.
    EXPECT_EQ(tree.FillFavourites(FavouriteEntries(m_session, favourites)), 3);
    EXPECT_EQ(Dump(m_model),
        Lines({ "Disk|10|00040001", "Work|92|0000FFFC", "  Alarm A|38|000A0003", "  Deep|44|0000FFFC",
            "    Task|32|00070007" }));

    sample_favourites::SampleFavourites none;
    none.Add(QStringLiteral("Gone"), 0).available = false;
    none.Renumber();
    // With its sole favourite gone the fill returns 0, although the list itself is not empty.
    EXPECT_EQ(tree.FillFavourites(FavouriteEntries(m_session, none)), 0);
}

} // namespace selection_entries_test
} // namespace tw::selection
