/*
 * Drives the page on which an alarm or filter picks its displays. Available rows, with a module in
 * column 0 and a title in column 1, are narrowed by a filter text and moved by buttons to a
 * selected list of titles. An empty selection stands for all displays, and the page then opens
 * with its lists disabled. Tests load a filter or alarm, act on the lists and save into a fresh
 * definition to see what the page holds.
 */
#include "console/alarms/ui/CDisplaysPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/FilterDefinition.h"
#include "console/alarms/ui/tests/FilterEditorFixture.h"
#include "console/mappings/MappingKinds.h"
#include "console/ui/CColorListCtrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace displays_page_test {

using Page = CDisplaysPage;

class CDisplaysPageTest : public test::FilterEditorFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the two own displays are added afterwards,
        // deliberately not in title order, so the tests can see the page sort them.
        FilterEditorFixture::SetUp();
        m_displays.Add(Display(QStringLiteral("Services")));
        m_displays.Add(Display(QStringLiteral("CPU Load")));
    }
    std::unique_ptr<Page> Open(const QStringList& displays)
    {
        auto page = std::make_unique<Page>(nullptr, m_displays, m_mappings);
        page->show();
        CFilterDefinition filter;
        filter.SetDisplays(displays);
        page->LoadFilter(filter);
        QCoreApplication::sendPostedEvents();
        return page;
    }
    // Saves into a new filter, so the titles returned can come only from the page.
    static QStringList Saved(const Page& page)
    {
        CFilterDefinition filter;
        page.SaveFilter(filter);
        return filter.GetDisplays();
    }
    // Rebuilds at once instead of waiting for the delay that follows typing, so the list is
    // current when this returns.
    static void Filter(Page& page, const QString& text)
    {
        Get<QLineEdit>(page, Page::IDC_FILTER)->setText(text);
        page.RebuildAvailable();
    }
    // Clears the earlier selection first; otherwise Add would also take rows chosen before. The 1
    // is the title column.
    static void Choose(Page& page, const QString& title)
    {
        page.Available()->clearSelection();
        page.Available()->SelectItemByText(title, 1);
    }
    static bool Enabled(const Page& page, int id) { return Get<QWidget>(page, id)->isEnabled(); }
};

TEST_F(CDisplaysPageTest, NoDisplaysMeansAllAndDisablesTheLists)
{
    auto page = Open({});
    EXPECT_TRUE(Get<QRadioButton>(*page, Page::IDC_ALL)->isChecked());
    EXPECT_EQ(Get<QLabel>(*page, Page::IDC_SELECTED_LABEL)->text(), QStringLiteral("All Displays Enabled"));
    for (int id :
        { int(Page::IDC_AVAILABLE), int(Page::IDC_SELECTED), int(Page::IDC_FILTER), int(Page::IDC_FILTER_LABEL),
            int(Page::IDC_ADD), int(Page::IDC_ADD_ALL), int(Page::IDC_REMOVE), int(Page::IDC_REMOVE_ALL) })
        EXPECT_FALSE(Enabled(*page, id)) << id;
    // The four titles from Agent Connections to Ping come first, then the own displays, each group
    // in title order. Row 4 is therefore the first own display, whose module is checked next.
    EXPECT_EQ(page->Available()->GetItemsToArray(1),
        (QStringList { QStringLiteral("Agent Connections"), QStringLiteral("Events"), QStringLiteral("Machines"),
            QStringLiteral("Ping"), QStringLiteral("CPU Load"), QStringLiteral("Services") }));
    EXPECT_EQ(page->Available()->GetItemsToArray(0).value(4), QStringLiteral("- Own - "));
    EXPECT_TRUE(Saved(*page).isEmpty());
}

TEST_F(CDisplaysPageTest, ChoosingAllEmptiesTheSelectedList)
{
    // "Gone" is not among the available displays, yet it stays selected and is saved, so loading
    // does not silently drop a title that has no display now.
    auto page = Open({ QStringLiteral("Ping"), QStringLiteral("Events"), QStringLiteral("Gone") });
    EXPECT_TRUE(Get<QRadioButton>(*page, Page::IDC_SOME)->isChecked());
    EXPECT_EQ(page->Selected()->GetItemsToArray(0),
        (QStringList { QStringLiteral("Events"), QStringLiteral("Gone"), QStringLiteral("Ping") }));
    EXPECT_EQ(Get<QLabel>(*page, Page::IDC_SELECTED_LABEL)->text(), QStringLiteral("Selected"));
    EXPECT_EQ(Saved(*page).size(), 3);
    // Choosing All has to clear the selection as well as the label, because a saved list with
    // titles in it would still mean just those displays.
    Get<QRadioButton>(*page, Page::IDC_ALL)->click();
    EXPECT_TRUE(Saved(*page).isEmpty());
    EXPECT_EQ(Get<QLabel>(*page, Page::IDC_SELECTED_LABEL)->text(), QStringLiteral("All Displays Enabled"));
}

TEST_F(CDisplaysPageTest, TheFilterShowsTitlesContainingItInAnyCase)
{
    auto page = Open({ QStringLiteral("Ping") });
    // Spaces around the text are ignored, and case does not matter. A lone "*" brings back the six
    // rows.
    Filter(*page, QStringLiteral(" CPU "));
    EXPECT_EQ(page->Available()->GetItemsToArray(1), QStringList { QStringLiteral("CPU Load") });
    Filter(*page, QStringLiteral(" cpu"));
    EXPECT_EQ(page->Available()->GetItemsToArray(1), QStringList { QStringLiteral("CPU Load") });
    Filter(*page, QStringLiteral("*"));
    EXPECT_EQ(page->Available()->GetItemsToArray(1).size(), 6);
}

TEST_F(CDisplaysPageTest, TypingQuicklyRebuildsTheListOnceAfterTheLastKey)
{
    auto page = Open({ QStringLiteral("Ping") });
    QCoreApplication::processEvents();
    // Lets a rebuild still pending from opening finish, so that the spy counts only what the
    // typing causes.
    QTest::qWait(2 * Page::kFilterDelayMs);
    // A rebuild removes the old rows before filling in new ones, so one rowsRemoved signal stands
    // for one rebuild.
    QSignalSpy rebuilt(page->Available()->SourceModel(), &QAbstractItemModel::rowsRemoved);
    for (const char* text : { "s", "se", "ser" })
        Get<QLineEdit>(*page, Page::IDC_FILTER)->setText(QLatin1StringView(text));
    // No event loop runs between the three changes, so a delayed rebuild cannot have fired yet.
    // Each change must restart the delay, or more than one would follow.
    EXPECT_EQ(rebuilt.count(), 0);
    QTest::qWait(2 * Page::kFilterDelayMs);
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(page->Available()->GetItemsToArray(1), QStringList { QStringLiteral("Services") });
}

TEST_F(CDisplaysPageTest, AddingKeepsOneCopyAndAddAllTakesTheRowsAsTheyAre)
{
    // Gives two available rows the title Ping, one of them already selected when the page opens.
    m_displays.Add(Display(QStringLiteral("Ping")));
    auto page = Open({ QStringLiteral("Ping") });
    Choose(*page, QStringLiteral("Ping"));
    ASSERT_TRUE(Enabled(*page, Page::IDC_ADD));
    Get<QPushButton>(*page, Page::IDC_ADD)->click();
    EXPECT_EQ(Saved(*page), QStringList { QStringLiteral("Ping") });
    Choose(*page, QStringLiteral("Events"));
    Get<QPushButton>(*page, Page::IDC_ADD)->click();
    EXPECT_EQ(Saved(*page), (QStringList { QStringLiteral("Events"), QStringLiteral("Ping") }));

    Filter(*page, QStringLiteral("ping"));
    // Both rows shown are titled Ping, which is already selected, so Add All adds nothing.
    Get<QPushButton>(*page, Page::IDC_ADD_ALL)->click();
    EXPECT_EQ(Saved(*page), (QStringList { QStringLiteral("Events"), QStringLiteral("Ping") }));
    // Row 0 of the selected list is Events, so Ping is what remains.
    page->Selected()->SelectItem(0, true);
    Get<QPushButton>(*page, Page::IDC_REMOVE)->click();
    EXPECT_EQ(Saved(*page), QStringList { QStringLiteral("Ping") });
    Get<QPushButton>(*page, Page::IDC_REMOVE_ALL)->click();
    EXPECT_TRUE(Saved(*page).isEmpty());
    EXPECT_FALSE(Enabled(*page, Page::IDC_REMOVE_ALL));
}

// Add All under a filter keeps the displays already chosen, hidden or not,
// and adds the shown rows not yet chosen as they are, two rows of one title
// twice.
TEST_F(CDisplaysPageTest, AddAllUnderAFilterKeepsTheChosenDisplays)
{
    m_displays.Add(Display(QStringLiteral("Ping")));
    auto page = Open({});
    Get<QRadioButton>(*page, Page::IDC_SOME)->click();
    page->RebuildAvailable();
    for (const QString& title : { QStringLiteral("Services"), QStringLiteral("Events") }) {
        Choose(*page, title);
        Get<QPushButton>(*page, Page::IDC_ADD)->click();
    }
    ASSERT_EQ(Saved(*page), (QStringList { QStringLiteral("Events"), QStringLiteral("Services") }));

    Filter(*page, QStringLiteral("ping"));
    ASSERT_EQ(page->Available()->GetItemsToArray(1), (QStringList { QStringLiteral("Ping"), QStringLiteral("Ping") }));
    // Neither Ping is selected yet, so both rows are added. They go after Services, since Add All
    // appends, whereas Add above put Events before Services.
    Get<QPushButton>(*page, Page::IDC_ADD_ALL)->click();
    EXPECT_EQ(Saved(*page),
        (QStringList {
            QStringLiteral("Events"), QStringLiteral("Services"), QStringLiteral("Ping"), QStringLiteral("Ping") }));

    // Four titles contain an "e". Events and Services are already chosen, so Agent Connections and
    // Machines are appended and the hidden Ping rows stay.
    Filter(*page, QStringLiteral("e"));
    Get<QPushButton>(*page, Page::IDC_ADD_ALL)->click();
    EXPECT_EQ(Saved(*page),
        (QStringList { QStringLiteral("Events"), QStringLiteral("Services"), QStringLiteral("Ping"),
            QStringLiteral("Ping"), QStringLiteral("Agent Connections"), QStringLiteral("Machines") }));
}

TEST_F(CDisplaysPageTest, MappedDisplaysShowTheirUserOrLibraryAsModule)
{
    m_mappings.MapUser(QStringLiteral("bob"), definitions::kMappedCustomDisplays);
    m_mappings.MapLibrary(QStringLiteral("Tools"), definitions::kMappedCustomDisplays);
    // The mappings keep the order in which they were made: 0 is the user bob and 1 the library
    // Tools.
    m_mappings.GetAt(0).GetCustomDisplays().Add(Display(QStringLiteral("Bob's disks")));
    m_mappings.GetAt(1).GetCustomDisplays().Add(Display(QStringLiteral("Tool list")));
    m_mappings.GetAt(1).GetCustomDisplays().Add(Display(QStringLiteral("Printers")));
    auto page = Open({});
    // The first six rows are the ones without a mapping. Mapped displays follow mapping by
    // mapping, sorted by title within each, so Printers precedes Tool list although it was added
    // later.
    EXPECT_EQ(page->Available()->GetItemsToArray(1).mid(6),
        (QStringList { QStringLiteral("Bob's disks"), QStringLiteral("Printers"), QStringLiteral("Tool list") }));
    EXPECT_EQ(page->Available()->GetItemsToArray(0).mid(6),
        (QStringList { QStringLiteral("bob"), QStringLiteral("Tools"), QStringLiteral("Tools") }));
}

TEST_F(CDisplaysPageTest, AlarmsLoadAndSaveTheirDisplaysThroughThePage)
{
    auto page = std::make_unique<Page>(nullptr, m_displays, m_mappings);
    page->show();
    CAlarmDefinition alarm;
    alarm.SetDisplays({ QStringLiteral("Services"), QStringLiteral("CPU Load") });
    page->LoadAlarm(alarm);
    EXPECT_TRUE(Get<QRadioButton>(*page, Page::IDC_SOME)->isChecked());
    CAlarmDefinition saved;
    page->SaveAlarm(saved);
    // The alarm path gives the same result as the filter path: the titles come back in title
    // order, not in the order they were set.
    EXPECT_EQ(saved.GetDisplays(), (QStringList { QStringLiteral("CPU Load"), QStringLiteral("Services") }));
}

} // namespace displays_page_test
} // namespace tw::alarms
