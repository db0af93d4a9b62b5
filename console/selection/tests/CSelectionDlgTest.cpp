// The selection panes offscreen over the real authorization server: their
// category buttons, the trees' content and kept expansion, and what a
// double-click on a node sends.

#include "console/alarms/AlarmDefinitionList.h"
#include "console/customdisplay/CusDspList.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/MappingKinds.h"
#include "console/selection/ExpansionKeys.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/tests/SelectionPaneFixture.h"
#include "console/selection/tests/SelectionPaneSteps.h"
#include "console/selection/tests/TreeDump.h"

#include <QAbstractItemModelTester>
#include <QToolBar>

#include <gtest/gtest.h>

namespace tw::selection {
namespace cselection_dlg_test {

using shell::Privilege;
using test::Dump;
using test::Lines;

// Tests fill the definition stores, set rights and preferences, and then build a pane. What a node
// does is seen in three places: the messages returned by Posted, the calls noted by the host, and
// the recorded message boxes. A pane shows store changes only after a refresh, a load or a redraw.
class CSelectionDlgTest : public test::SelectionPaneFixture {
protected:
    // Adds to the user's own store only. The position in that store becomes the index carried by
    // the alarm's node, so the order of the calls matters in tests that compare node data.
    void AddAlarm(const char* title, const char* folder)
    {
        alarms::CAlarmDefinition alarm;
        alarm.SetTitle(QString::fromUtf8(title));
        alarm.SetFolder(QString::fromUtf8(folder));
        m_stores.Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions).Add(alarm);
    }
    // Takes the stores as an argument, so the same helper fills the user's own library or that of
    // a mapping.
    void AddDisplay(definitions::DefinitionStores& stores, const char* title, const char* folder = "")
    {
        customdisplay::CCusDspDef display;
        display.SetTitle(QString::fromUtf8(title));
        display.SetFolder(QString::fromUtf8(folder));
        stores.Get<customdisplay::CCusDspList>(definitions::kCustomDisplayDefinitions).Add(display);
    }
    // Follows the texts from the top level down. Look nodes up again after each reload, because
    // the tree is refilled and plain model indexes do not survive that.
    static QModelIndex Find(const CSelectOptionBarTreeCtrl& tree, const QStringList& path)
    {
        return test::FindNode(tree.Model(), path);
    }
};

TEST_F(CSelectionDlgTest, TheAlarmsTreeAndItsExpansionSurviveAReloadAndARestart)
{
    Grant({ Privilege::DefineAlarms });
    AddAlarm("beta", "");
    // A semicolon in the folder text puts one alarm into two folders. Both leaves carry the same
    // node data, as they stand for the same definition.
    AddAlarm("Alpha", "A;B");
    AddAlarm("Gamma", "{2}Zeta");
    {
        const auto pane = MakePane();
        // Watches the model through the first fill and the reload and stops the test at the first
        // inconsistent change. It is declared after the pane, so it goes before the model does.
        QAbstractItemModelTester tester(
            &pane->Tree(kAlarmsCategory)->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(pane->RefreshTree(), 0);
        CSelectOptionBarTreeCtrl& tree = test::OpenCategory(*pane, kAlarmsCategory);
        // Each line gives text, image and node data in hex, indented by two spaces a level. The
        // upper half of the data is the node kind and the lower half the index: 000A0002 is alarm
        // 2, Gamma, the third one added. Indexes follow the store while the lines are sorted, and
        // special entries such as Edit use high values like FFFF in place of an index.
        EXPECT_EQ(Dump(tree.Model()),
            Lines({ "Current Alarms|38|0010000F", "Remove Alarm|108|000AFFFA", "Own Library|92|0000FFFC",
                "  Help|62|000AFFFB", "  Edit|50|000AFFFF", "  beta|38|000A0000", "  A|44|0000FFFC",
                "    Alpha|38|000A0001", "  B|44|0000FFFC", "    Alpha|38|000A0001", "  Zeta|44|0000FFFC",
                "    Gamma|38|000A0002" }));
        tree.expand(Find(tree, { QStringLiteral("Own Library") }));
        tree.expand(Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Zeta") }));
        // The open image of the own folder.
        EXPECT_EQ(tree.Model().Image(Find(tree, { QStringLiteral("Own Library") })), 94);

        // A reload keeps what the user left open.
        AddAlarm("Delta", "{2}Zeta");
        // Refills the tree from the store. Delta has joined Gamma in Zeta, and both open folders
        // must be opened again on the new nodes.
        pane->LoadAlarms(m_stores.Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions));
        const QModelIndex zeta = Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Zeta") });
        EXPECT_TRUE(tree.isExpanded(zeta));
        EXPECT_EQ(tree.Model().rowCount(zeta), 2);
        // Writes the open folders to the settings, from where the second pane reads them.
        pane->SaveState();
    }
    // An entry is a whole path in which each level is the node data in hex followed by its text.
    // Parents come before their children, so a restore in this order finds each parent open
    // already.
    EXPECT_EQ(m_settings.GetStringArray(QStringLiteral("Main Selection Bar paths 10")),
        (QStringList {
            QStringLiteral("0000FFFC Own Library"), QStringLiteral("0000FFFC Own Library\\0000FFFC Zeta") }));

    // After a restart the first fill opens them again.
    const auto again = MakePane();
    again->RefreshTree();
    const CSelectOptionBarTreeCtrl& tree = *again->Tree(kAlarmsCategory);
    EXPECT_TRUE(tree.isExpanded(Find(tree, { QStringLiteral("Own Library") })));
    EXPECT_TRUE(tree.isExpanded(Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Zeta") })));
    // A was never opened, so the restore must not open it.
    EXPECT_FALSE(tree.isExpanded(Find(tree, { QStringLiteral("Own Library"), QStringLiteral("A") })));
}

TEST_F(CSelectionDlgTest, AReloadKeepsTheChosenNodeWhereEntriesComeAboveIt)
{
    Grant({ Privilege::DefineAlarms });
    AddAlarm("beta", "");
    AddAlarm("Gamma", "{2}Zeta");
    const auto pane = MakePane();
    pane->RefreshTree();
    CSelectOptionBarTreeCtrl& tree = test::OpenCategory(*pane, kAlarmsCategory);
    tree.expand(Find(tree, { QStringLiteral("Own Library") }));
    const QStringList beta { QStringLiteral("Own Library"), QStringLiteral("beta") };
    tree.Select(Find(tree, beta));
    ASSERT_EQ(tree.currentIndex(), Find(tree, beta));

    // Another window adds an alarm that sorts above the chosen one.
    AddAlarm("Delta", "");
    // Below Own Library the rows were Help, Edit, beta, so beta was row 2; with Delta sorted in
    // above it, beta is row 3. A restore by row number would choose Delta, so the node has to be
    // found by what it is.
    pane->LoadAlarms(m_stores.Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions));
    ASSERT_TRUE(Find(tree, beta).isValid());
    EXPECT_EQ(tree.currentIndex(), Find(tree, beta));
    // In Qt the current item and the selected items are kept apart, and the reload has to bring
    // back both.
    EXPECT_TRUE(tree.selectionModel()->isSelected(Find(tree, beta)));

    // A chosen node that the reload takes away leaves nothing chosen.
    m_stores.Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions).RemoveAll();
    // The store was emptied just before, so beta is gone while its neighbour folder still exists;
    // the choice must not slip to another node.
    AddAlarm("Gamma", "{2}Zeta");
    pane->LoadAlarms(m_stores.Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions));
    EXPECT_FALSE(tree.currentIndex().isValid());
}

TEST_F(CSelectionDlgTest, InSingleExpandModeTheRestoreSelectsTheSavedFoldersInTurn)
{
    AddAlarm("Alpha", "A\\Deep");
    AddAlarm("Beta", "B");
    // Written before the pane exists, as the first fill reads it. A and B are branches side by
    // side, which single-expand mode cannot keep open together.
    m_settings.SetStringArray(QStringLiteral("Main Selection Bar paths 10"),
        { QStringLiteral("0000FFFC Own Library"), QStringLiteral("0000FFFC Own Library\\0000FFFC A"),
            QStringLiteral("0000FFFC Own Library\\0000FFFC B") });
    // The mode has to be on before the pane is built, so that the restore already runs under its
    // rule.
    m_prefs.SetValue(settings::kSingleExpand, 1);
    const auto pane = MakePane();
    pane->RefreshTree();
    const CSelectOptionBarTreeCtrl& tree = *pane->Tree(kAlarmsCategory);
    // Selecting B collapsed A: one branch stays open.
    EXPECT_EQ(tree.currentIndex(), Find(tree, { QStringLiteral("Own Library"), QStringLiteral("B") }));
    EXPECT_TRUE(tree.isExpanded(Find(tree, { QStringLiteral("Own Library"), QStringLiteral("B") })));
    EXPECT_FALSE(tree.isExpanded(Find(tree, { QStringLiteral("Own Library"), QStringLiteral("A") })));
    // Own Library is the parent of both folders, so closing A leaves it open.
    EXPECT_TRUE(tree.isExpanded(Find(tree, { QStringLiteral("Own Library") })));
}

// A button appears only where both the user's rights and the bit in the state word allow its
// category.
TEST_F(CSelectionDlgTest, TheButtonsFollowTheRightsTheStateWordAndTheFolderChosenLast)
{
    Grant({ Privilege::StartPingDisplay, Privilege::RunTasks, Privilege::ShowGettingStarted });
    {
        const auto pane = MakePane();
        // Getting Started is missing although its right is granted, because its bit is not yet set
        // in the state word.
        EXPECT_EQ(FolderTexts(*pane),
            (QStringList { QStringLiteral("Alarms"), QStringLiteral("Displays"), QStringLiteral("Filters"),
                QStringLiteral("Tasks") }));
        // "Displays" by default.
        EXPECT_EQ(pane->OutBar()->GetSelFolder(), 1);
        // The choice is saved at once and as the button's text, not its number, so it can be found
        // again when the set of buttons differs.
        pane->OutBar()->SetSelFolder(3);
        EXPECT_EQ(m_settings.GetString(QStringLiteral("CSelectionDlg::0::Folder"), QString()), QStringLiteral("Tasks"));
    }
    const auto again = MakePane();
    EXPECT_EQ(again->OutBar()->GetFolderText(), QStringLiteral("Tasks"));

    // Getting Started once its bit is set; a category no longer shown gives the first button.
    m_prefs.SetSelectionState(0xFFFFFFFF);
    // Grant replaces the earlier rights. Without the rights to tasks and displays those two
    // buttons go although all bits are now set, and the chosen Tasks falls back to button 0.
    Grant({ Privilege::ShowGettingStarted });
    again->BuildCategories();
    EXPECT_EQ(FolderTexts(*again),
        (QStringList { QStringLiteral("Getting Started"), QStringLiteral("Alarms"), QStringLiteral("Filters") }));
    EXPECT_EQ(again->OutBar()->GetSelFolder(), 0);

    // Nothing to show: Filters, and the state word becomes 0x20.
    m_prefs.SetSelectionState(1U << kTasksCategory);
    // Only the bit for Tasks is set, but its right was taken away above, so no category passes
    // both tests and the fallback applies.
    again->BuildCategories();
    EXPECT_EQ(FolderTexts(*again), QStringList { QStringLiteral("Filters") });
    EXPECT_EQ(m_prefs.GetSelectionState(), 0x20U);
}

// The first argument of MakePane asks for the favourites pane and the second for the simple mode.
TEST_F(CSelectionDlgTest, TheSimpleModeShowsSessionsAndFiltersAndBookmarks)
{
    Grant({ Privilege::StartSessions, Privilege::RunTasks, Privilege::UseFavorites });
    // A single ampersand in a button text marks a shortcut key in Qt, so the name must be doubled
    // to R&&D to be shown as it is.
    m_favourites.collectionName = QStringLiteral("R&D");
    const auto main = MakePane(false, true);
    // The right to run tasks is granted too, yet the simple mode leaves that button out.
    EXPECT_EQ(FolderTexts(*main), (QStringList { QStringLiteral("Filters"), QStringLiteral("Sessions") }));
    const auto favourites = MakePane(true, true);
    EXPECT_EQ(FolderTexts(*favourites), QStringList { QStringLiteral("Bookmarks: R&&D") });
    // The "Standard" bar's "Manager", enabled with right 88 only.
    ASSERT_NE(favourites->GetCommandBar(), nullptr);
    QAction* manager = favourites->Commands().Action(CSelectionDlg::ID_FAVOURITES_MANAGER);
    EXPECT_EQ(manager->text(), QStringLiteral("Manager"));
    // The button is enabled or disabled by a timed idle update; waiting for two periods makes sure
    // that at least one has passed since the rights changed.
    QTest::qWait(2 * ui::CBaseJockDialog::kIdleUpdateMs);
    EXPECT_FALSE(manager->isEnabled());
    // UseFavorites is listed again because a new grant replaces the old one.
    Grant({ Privilege::UseFavorites, Privilege::EditFavorites });
    QTest::qWait(2 * ui::CBaseJockDialog::kIdleUpdateMs);
    EXPECT_TRUE(manager->isEnabled());
    manager->trigger();
    EXPECT_EQ(m_host.calls, QStringList { QStringLiteral("favourites manager") });

    // Without the rights the favourites pane has no command bar, but its button stays. The normal
    // mode labels it "Favorites" where the simple mode says "Bookmarks".
    Grant({});
    const auto withoutFavourites = MakePane(true);
    EXPECT_EQ(withoutFavourites->GetCommandBar(), nullptr);
    EXPECT_EQ(FolderTexts(*withoutFavourites), QStringList { QStringLiteral("Favorites: R&&D") });
}

TEST_F(CSelectionDlgTest, ADoubleClickOnALeafSendsItsMessageAndNothingElseDoes)
{
    Grant({ Privilege::StartCustomDisplays, Privilege::StartPingDisplay, Privilege::DefineCustomDisplays });
    AddDisplay(m_stores, "Disks", "Storage");
    // MapLibrary returns the position in the mapping list. In node and message numbers 0 means the
    // user's own data, so this library is source 1.
    const int library = MapLibrary(QStringLiteral("Shared"), definitions::kMappedCustomDisplays);
    AddDisplay(m_mappings.GetAt(library).Stores(), "Services");
    const auto pane = MakePane();
    pane->RefreshTree();
    CSelectOptionBarTreeCtrl& tree = test::OpenCategory(*pane, kDisplaysCategory);
    tree.expandAll();
    // The clicks below aim at positions on the screen, so the layout after the expansion has to be
    // done first.
    QCoreApplication::processEvents();

    test::DoubleClickNode(
        tree, Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Storage"), QStringLiteral("Disks") }));
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("Shared"), QStringLiteral("Services") }));
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("KOR Library"), QStringLiteral("Ping") }));
    // The last number packs source and index as source * 10000 + index. The user's own Disks is 0
    // * 10000 + 0 = 0 and Services of the library is 1 * 10000 + 0 = 10000.
    EXPECT_EQ(Posted(),
        (QStringList { QStringLiteral("CreateCustom|0|0"), QStringLiteral("CreateCustom|0|10000"),
            QStringLiteral("CreateDisplay|0|5") }));

    // A folder, the empty area beside a leaf and a press away from the label post nothing.
    m_frame.posted.clear();
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Storage") }));
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("KOR Library"), QStringLiteral("Ping") }), {}, 200);
    EXPECT_EQ(Posted(), QStringList());

    // Shift with a custom display asks for its description; with another leaf it starts it.
    test::DoubleClickNode(
        tree, Find(tree, { QStringLiteral("Shared"), QStringLiteral("Services") }), Qt::ShiftModifier);
    test::DoubleClickNode(
        tree, Find(tree, { QStringLiteral("KOR Library"), QStringLiteral("Ping") }), Qt::ShiftModifier);
    // Here source and index travel as two numbers, 1 and 0, and are not packed into one as they
    // are for a start.
    EXPECT_EQ(Posted(), (QStringList { QStringLiteral("HelpCustom|1|0"), QStringLiteral("CreateDisplay|0|5") }));

    // "Edit" in the library's folder opens the manager for that library.
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("Shared"), QStringLiteral("Edit") }));
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Edit") }));
    Posted();
    // The last number is the source again: 1 for the mapped library and 0 for the user's own. The
    // folder in which Edit was clicked decides it.
    EXPECT_EQ(m_host.calls, (QStringList { QStringLiteral("manager|4|1"), QStringLiteral("manager|4|0") }));
}

TEST_F(CSelectionDlgTest, AMissingRightRefusesWithNotAllowedAndTheFavouritesNeedTheirRightsToo)
{
    // No rights are granted, so the custom display and the task are refused, while removing an
    // alarm needs no right and is still sent.
    const auto pane = MakePane();
    pane->ActivateItem(0, kCustomDisplayNode, 0);
    pane->ActivateItem(0, kTaskNode, 1);
    pane->ActivateItem(0, kAlarmNode, kRemoveIndex);
    const QString refused = QStringLiteral(
        "error:Not Allowed|You are not allowed to perform this operation - access is denied by your profile.");
    EXPECT_EQ(m_boxes.boxes(), (QStringList { refused, refused }));
    EXPECT_EQ(Posted(), QStringList { QStringLiteral("ApplyAlarm|1|0") });

    // The favourites pane opens a display favourite only with right 9.
    auto& display = m_favourites.Add(QStringLiteral("Disk"), 0);
    // The reference to the first favourite is used after this second one is added, so Add must
    // hand out nodes that stay in place.
    auto& alarm = m_favourites.Add(QStringLiteral("Full"), FavouriteNode::kAlarm);
    m_favourites.Renumber();
    const auto favourites = MakePane(true);
    EXPECT_EQ(favourites->RefreshTree(), 2);
    CSelectOptionBarTreeCtrl& tree = test::OpenCategory(*favourites, kFavoritesCategory);
    // Drops the two refusals from above, so that the check below sees only what the favourites
    // pane reports.
    m_boxes.Clear();
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("Disk") }));
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("Full") }));
    Posted();
    EXPECT_EQ(display.opened, 0);
    EXPECT_EQ(alarm.opened, 1);
    EXPECT_EQ(m_boxes.boxes(), QStringList { refused });
    // The right is looked up at each double-click and not when the tree is filled, so the same
    // node opens now without a refresh.
    Grant({ Privilege::StartCustomDisplays });
    test::DoubleClickNode(tree, Find(tree, { QStringLiteral("Disk") }));
    Posted();
    EXPECT_EQ(display.opened, 1);
}

TEST_F(CSelectionDlgTest, TheGettingStartedPageOpensGuidesDocumentsAndLibraryDisplaysAndHidesItself)
{
    Grant({ Privilege::ShowGettingStarted, Privilege::StartPingDisplay });
    m_prefs.SetSelectionState(0xFFFFFFFF);
    const int library = MapLibrary(QStringLiteral("Vexa"), definitions::kMappedCustomDisplays);
    AddDisplay(m_mappings.GetAt(library).Stores(), "Other");
    // Added second and so at index 1; its start message below carries 1 * 10000 + 1 = 10001.
    AddDisplay(m_mappings.GetAt(library).Stores(), "Disk Usage");
    const auto pane = MakePane();
    pane->RefreshTree();
    CSelectOptionBarTreeCtrl& page = test::OpenCategory(*pane, kGettingStartedCategory);
    // Without right 3 and 60 "Define agents" and the Machines display are left out.
    EXPECT_EQ(page.Model().Text(page.Model().index(2, 0)), QStringLiteral("Test agents: Ping display"));
    EXPECT_TRUE(page.isExpanded(Find(page, { QStringLiteral("Lomi Security Manager") })));

    test::DoubleClickNode(page, Find(page, { QStringLiteral("Installation Guide") }));
    test::DoubleClickNode(page, Find(page, { QStringLiteral("Vexa System Manager"), QStringLiteral("Handbook") }));
    test::DoubleClickNode(page, Find(page, { QStringLiteral("Vexa System Manager"), QStringLiteral("Disk Usage") }));
    test::DoubleClickNode(page, Find(page, { QStringLiteral("Test agents: Ping display") }));
    test::DoubleClickNode(
        page, Find(page, { QStringLiteral("Vexa System Manager"), QStringLiteral("More Displays...") }));
    test::DoubleClickNode(page, Find(page, { QStringLiteral("Vexa SNMP Manager"), QStringLiteral("Simple Chart") }));
    // Only two of the six double-clicks post a message here. The guide, the handbook and the
    // display that no library holds are checked below through the help requests, the host calls
    // and the message box.
    EXPECT_EQ(Posted(), (QStringList { QStringLiteral("CreateCustom|0|10001"), QStringLiteral("CreateDisplay|0|5") }));
    ASSERT_EQ(m_help.requests.size(), 1);
    EXPECT_EQ(m_help.requests[0].guide, m_folders.GetProgramFolder() + QStringLiteral("KOR Installation Guide"));
    EXPECT_EQ(m_host.calls,
        QStringList {
            QStringLiteral("document|") + m_folders.GetModulesFolder() + QStringLiteral("Vexa System Manager.pdf") });
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Display Not Found|The display 'Simple Chart' is not currently loaded.\n\n"
                                     "Select the menu entry 'Tools' > 'Library Mappings' to load this display.\n") });

    // The Displays tree's "Getting Started" is there while the page is shown.
    CSelectOptionBarTreeCtrl& displays = test::OpenCategory(*pane, kDisplaysCategory);
    EXPECT_EQ(displays.Model().Text(displays.Model().index(0, 0)), QStringLiteral("Getting Started"));
    test::OpenCategory(*pane, kGettingStartedCategory);
    // The page hides itself by clearing its own bit in the state word, which also removes its
    // button and is saved to the settings.
    test::DoubleClickNode(page, Find(page, { QStringLiteral("Hide this window") }));
    Posted();
    EXPECT_EQ(m_prefs.GetSelectionState() & CSelectionDlg::kGettingStartedBit, 0U);
    EXPECT_FALSE(FolderTexts(*pane).contains(QStringLiteral("Getting Started")));
    // The full word 0xFFFFFFFF without bit 16 is 0xFFFEFFFF. The setting is stored as a signed
    // int, so the expected value is cast and reads as -65537.
    EXPECT_EQ(m_settings.GetInt(QStringLiteral("Preferences Selection Window Panes"), 0), int(0xFFFEFFFF));
    pane->LoadDisplays();
    EXPECT_EQ(displays.Model().Text(displays.Model().index(0, 0)), QStringLiteral("KOR Library"));

    // Its "Getting Started" node switches the page on again and opens it.
    m_prefs.SetSelectionState(0xFFFFFFFF);
    // The node is put into the Displays tree only while the bit is set, so the tree is filled
    // first.
    pane->LoadDisplays();
    // Clears the bit again without a refill: the page is off while its node can still be clicked,
    // which is the state this step needs.
    m_prefs.SetSelectionState(0xFFFEFFFF);
    test::OpenCategory(*pane, kDisplaysCategory);
    test::DoubleClickNode(displays, Find(displays, { QStringLiteral("Getting Started") }));
    Posted();
    EXPECT_EQ(pane->OutBar()->GetFolderText(), QStringLiteral("Getting Started"));
}

TEST_F(CSelectionDlgTest, AMappedUsersFolderKeepsItsImageAndTheToolsTreeRewritesTheTerminalFiles)
{
    Grant({ Privilege::StartCustomDisplays });
    m_mappings.MapUser(QStringLiteral("bob"), definitions::kMappedCustomDisplays);
    AddDisplay(m_mappings.GetAt(0).Stores(), "Bobs");
    const auto pane = MakePane();
    pane->RefreshTree();
    CSelectOptionBarTreeCtrl& tree = test::OpenCategory(*pane, kDisplaysCategory);
    // Mapping a user gives a top folder with that user's name, just as a mapped library gives one
    // with its own.
    const QModelIndex bob = Find(tree, { QStringLiteral("bob") });
    tree.expand(bob);
    // Image 52 has no open partner, so expanding the folder leaves it as it was.
    EXPECT_EQ(tree.Model().Image(bob), 52);
    // One refresh of the trees asks the host for one export.
    EXPECT_EQ(m_host.exports, 1);
    EXPECT_TRUE(tree.HasBackgroundBitmap());
    EXPECT_TRUE(tree.IsDrawEnabled());
}

// Help on a source builds an HTML page from its definitions. For a library the page also takes in
// the cover page and release notes kept on the server under the library's own user name.
TEST_F(CSelectionDlgTest, HelpPagesDescribeASourcesAlarmsAndALibrarysDisplays)
{
    // Added in reverse order of title, so the order checked in the page can only come from
    // sorting.
    AddAlarm("Zeta alarm", "");
    AddAlarm("Alpha alarm", "");
    const int library = MapLibrary(QStringLiteral("Tools"), definitions::kMappedCustomDisplays);
    AddDisplay(m_mappings.GetAt(library).Stores(), "Services");
    // The files are written for the user registered at that moment, so the client becomes the
    // library's user first and goes back to ann before the pane is made.
    m_client->RegisterUser(QStringLiteral("{Library} Tools"), QStringLiteral("PC"));
    QString error;
    ASSERT_TRUE(m_client->WriteFile(false, QStringLiteral("Cover Page.html"),
        { QStringLiteral("<body>"), QStringLiteral("<img src=\"quenralogo.gif\">"), QStringLiteral("</body>") },
        error));
    ASSERT_TRUE(m_client->WriteFile(false, QStringLiteral("Release Notes.html"),
        { QStringLiteral("<body>"), QStringLiteral("Notes 2.1"), QStringLiteral("</body>") }, error));
    m_client->RegisterUser(QStringLiteral("ann"), QStringLiteral("PC"));

    const auto pane = MakePane();
    pane->ActivateItem(0, kAlarmNode, kHelpIndex);
    // Source numbers start at 1 for mappings, hence the position plus one.
    pane->ActivateItem(quint16(library + 1), kCustomDisplayNode, kHelpIndex);
    Posted();
    ASSERT_EQ(m_host.calls, (QStringList { QStringLiteral("page|Alarms"), QStringLiteral("page|Tools") }));
    const QString alarms = m_host.pages[0];
    EXPECT_LT(alarms.indexOf(QStringLiteral("Alpha alarm")), alarms.indexOf(QStringLiteral("Zeta alarm")));
    const QString tools = m_host.pages[1];
    // The picture named in the cover page is replaced by the path of the logo in the local folder,
    // so the page can show it without the server.
    EXPECT_TRUE(tools.contains(m_folders.GetVariousFolder() + QStringLiteral("Logo.gif"))) << tools.toStdString();
    // The list of displays comes before the text of the release notes.
    EXPECT_LT(tools.indexOf(QStringLiteral("Services")), tools.indexOf(QStringLiteral("Notes 2.1")));
    // Back as the logged-on user.
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
}

TEST_F(CSelectionDlgTest, SingleExpandLeavesTheFirstOpenTopFolderAndRedrawRefillsTheTrees)
{
    Grant({ Privilege::StartSessions });
    AddAlarm("Alpha", "");
    // The mapped alarm gives the tree a second top folder, so there are two branches to choose
    // between.
    const int library = MapLibrary(QStringLiteral("Tools"), definitions::kMappedAlarms);
    alarms::CAlarmDefinition mapped;
    mapped.SetTitle(QStringLiteral("Mapped"));
    m_mappings.GetAt(library).Stores().Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions).Add(mapped);
    const auto pane = MakePane();
    pane->RefreshTree();
    CSelectOptionBarTreeCtrl& tree = *pane->Tree(kAlarmsCategory);
    // These indexes are good until the redraw further down; switching the mode does not refill the
    // tree.
    const QModelIndex own = Find(tree, { QStringLiteral("Own Library") });
    const QModelIndex tools = Find(tree, { QStringLiteral("Tools") });
    tree.expand(own);
    tree.expand(tools);
    m_prefs.SetValue(settings::kSingleExpand, 1);
    // With both top folders open, the first in tree order is kept and the other closed.
    pane->ApplySingleExpand();
    EXPECT_TRUE(tree.IsSingleExpand());
    EXPECT_TRUE(tree.isExpanded(own));
    EXPECT_FALSE(tree.isExpanded(tools));
    // The Getting Started tree is left out of the mode, so its sections can stay open side by
    // side.
    EXPECT_FALSE(pane->Tree(kGettingStartedCategory)->IsSingleExpand());
    m_prefs.SetValue(settings::kSingleExpand, 0);
    pane->ApplySingleExpand();
    EXPECT_FALSE(tree.IsSingleExpand());

    // "RegisteredMessage::Redraw" refills every tree.
    AddAlarm("Beta", "");
    // postEvent takes ownership of the event and only queues it; the refill happens when the call
    // to Posted lets pending events run.
    QCoreApplication::postEvent(pane.get(),
        new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::Redraw), 0, 0));
    Posted();
    // Looked up afresh, as the refill has replaced the nodes found earlier.
    EXPECT_TRUE(Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Beta") }).isValid());
}

TEST_F(CSelectionDlgTest, WithPreviewSessionOnASessionStartsOnlyWhenItsDialogIsConfirmed)
{
    Grant({ Privilege::StartSessions });
    m_prefs.SetValue(settings::kPreviewSession, 1);
    const auto pane = MakePane();
    // The host declines the preview until previewAnswer is set, so this first attempt asks but
    // sends nothing.
    pane->ActivateItem(1, kSessionNode, 2);
    EXPECT_EQ(Posted(), QStringList());
    m_host.previewAnswer = true;
    pane->ActivateItem(1, kSessionNode, 2);
    // Source 1 and index 2 are packed as 1 * 10000 + 2 = 10002.
    EXPECT_EQ(Posted(), QStringList { QStringLiteral("ApplyConfig|0|10002") });
    EXPECT_EQ(m_host.calls, (QStringList { QStringLiteral("preview|1|2"), QStringLiteral("preview|1|2") }));

    // "Edit" of a kind without a manager does nothing.
    pane->ActivateItem(0, kBuiltInDisplayNode, kEditIndex);
    Posted();
    // Still the two previews from above: no manager was opened.
    EXPECT_EQ(m_host.calls.size(), 2);
}

// A plain QDialog is hidden by Escape or by closing it, but the pane has to stay in its window, so
// these must have no such effect.
TEST_F(CSelectionDlgTest, EnterEscapeAndCloseLeaveThePaneOpen)
{
    const auto pane = MakePane();
    QTest::keyClick(pane.get(), Qt::Key_Escape);
    QTest::keyClick(pane.get(), Qt::Key_Return);
    pane->close();
    EXPECT_TRUE(pane->isVisible());
}

} // namespace cselection_dlg_test
} // namespace tw::selection
