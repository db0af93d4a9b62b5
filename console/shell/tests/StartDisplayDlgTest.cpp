// The "Starting Display..." dialog, offscreen: where it searches, what it
// offers, what it starts, and what it keeps from the request.

#include "console/shell/ui/CStartDisplayDlg.h"

#include "console/customdisplay/CusDspList.h"
#include "console/definitions/IncludeFiles.h"
#include "console/scripts/IncludeResolver.h"
#include "console/shell/tests/SessionAccountBed.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tw::shell {
namespace start_display_dlg_test {

using Dlg = CStartDisplayDlg;
using customdisplay::CCusDspDef;
using customdisplay::CCusDspList;

// Builds a display with two separate titles: the one shown in the list, and the one its pre-script
// declares, which a request is matched against. The access entries matter only to the tests that
// mix runnable and forbidden displays.
CCusDspDef display(const QString& title, const QString& autostart, const QStringList& access = {})
{
    CCusDspDef entry;
    entry.SetTitle(title);
    entry.SetPreScript({ QStringLiteral("# @{{AUTOSTART_DISPLAY_TITLE ") + autostart });
    entry.SetAccess(access);
    return entry;
}

// Plays both roles the dialog needs, the source of the display lists and the host that starts a
// display, so run passes the same object twice. Starting only records the call, which the tests
// then read back.
class FakeConsole final : public StartDisplaySources, public StartDisplayHost {
public:
    explicit FakeConsole(definitions::CDefinitionServices& services)
        : m_includes(services)
        , m_own(services, m_resolver)
        , m_library(services, m_resolver)
        , m_user(services, m_resolver)
        , m_favourites(services, m_resolver)
    {
    }

    CCusDspList& OwnDisplays() override { return m_own; }
    std::vector<Mapping> Mappings() override
    {
        // The order matters: a mapping's index here is the location reported for its displays, so
        // bob's are at 0 and Standard's at 1.
        return { { QStringLiteral("bob"), false, &m_user }, { QStringLiteral("Standard"), true, &m_library } };
    }
    CCusDspList* FavouriteDisplays() override { return &m_favourites; }
    bool IsDefinedAgent(const QString& agentLine) const override
    {
        // Of the agents that run requests, the two beginning with "known" pass and "stranger NT"
        // does not.
        return agentLine.startsWith(QStringLiteral("known"));
    }
    void StartDisplay(const CCusDspDef& started, int location, const StartDisplayRequest& request) override
    {
        // Starts pile up over several calls, so an unwanted second start would show, whereas
        // agents and parameters keep only the latest call's values. An entry reads title@location,
        // such as "Disk Space@-1".
        starts << QStringLiteral("%1@%2").arg(started.GetTitle()).arg(location);
        agents = request.agents;
        parameters = request.parameters;
    }

    QStringList starts;
    QStringList agents;
    QStringList parameters;

private:
    // Members are initialised in declaration order, so the include files and the resolver must
    // stay ahead of the four lists, whose constructors take the resolver.
    definitions::CIncludeFiles m_includes;
    scripts::CIncludeResolver m_resolver { m_includes };

public:
    // The lists are public so that a test can fill them before run, and change them while the
    // dialog is open.
    CCusDspList m_own;
    CCusDspList m_library;
    CCusDspList m_user;
    CCusDspList m_favourites;
};

class StartDisplayDlgTest : public ::testing::Test {
protected:
    // Shows the dialog for the title and lets it search.
    std::unique_ptr<Dlg> run(const QString& title)
    {
        StartDisplayRequest request;
        request.title = title;
        request.agents = { QStringLiteral("known-1 NT"), QStringLiteral("stranger NT"), QStringLiteral("known-2 NT") };
        request.parameters = { QStringLiteral("P1value") };
        auto dialog = std::make_unique<Dlg>(nullptr, request, m_console, m_console, m_bed.Account(), m_bed.Boxes());
        dialog->show();
        // Delivers the events still queued for the dialog, so a test can check the outcome as soon
        // as run returns, without an event loop.
        QCoreApplication::sendPostedEvents(dialog.get());
        return dialog;
    }
    // The table is found by its object name; findChild returns null when no child has that name
    // and type, so the name must stay 1072.
    static QTableWidget& list(const Dlg& dialog) { return *dialog.findChild<QTableWidget*>(QStringLiteral("1072")); }
    // Flattens each row to "list|display|location|icon", for example "bob|Bob's Disks|0|4". The
    // last two values are not visible text but data stored on the item in the first column.
    static QStringList rows(const Dlg& dialog)
    {
        QStringList texts;
        const QTableWidget& table = list(dialog);
        for (int row = 0; row < table.rowCount(); ++row) {
            texts << QStringLiteral("%1|%2|%3|%4")
                         .arg(table.item(row, 0)->text(), table.item(row, 1)->text())
                         .arg(table.item(row, 0)->data(Qt::UserRole).toInt())
                         .arg(table.item(row, 0)->data(Dlg::kIconRole).toInt());
        }
        return texts;
    }

    // Must be declared before m_console, which is built from the services of this bed.
    test::SessionAccountBed m_bed;
    FakeConsole m_console { m_bed.Services() };
};

TEST_F(StartDisplayDlgTest, OneOwnDisplayStartsWithoutAChoice)
{
    // Only the second display declares the requested title. The favourite declares it too but is
    // not counted, since an own display already matches; that leaves one match, which starts at
    // once.
    m_console.m_own.Add(display(QStringLiteral("Other"), QStringLiteral("Elsewhere")));
    m_console.m_own.Add(display(QStringLiteral("Disk Space"), QStringLiteral("Disk Report")));
    m_console.m_favourites.Add(display(QStringLiteral("Favourite Disks"), QStringLiteral("Disk Report")));
    const auto dialog = run(QStringLiteral("Disk Report"));
    // Location -1 stands for the user's own list.
    EXPECT_EQ(m_console.starts, QStringList { QStringLiteral("Disk Space@-1") });
    EXPECT_EQ(m_console.agents, QStringList({ QStringLiteral("known-1 NT"), QStringLiteral("known-2 NT") }))
        << "only defined agents";
    EXPECT_EQ(m_console.parameters, QStringList { QStringLiteral("P1value") });
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The dialog has already closed itself by the time run returns.
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(StartDisplayDlgTest, SeveralDisplaysAreOfferedAndTheChosenOneStarts)
{
    m_console.m_own.Add(display(QStringLiteral("Disk Space"), QStringLiteral("Disk Report")));
    m_console.m_library.Add(display(QStringLiteral("Standard Disks"), QStringLiteral("Disk Report")));
    // Bob's two displays differ in access only, so of the four matching displays three are left to
    // offer.
    m_console.m_user.Add(display(QStringLiteral("Bob's Disks"), QStringLiteral("Disk Report"), test::kAnnMayRun));
    m_console.m_user.Add(display(QStringLiteral("Bob's Secret"), QStringLiteral("Disk Report"), test::kAnnMayNotRun));
    const auto dialog = run(QStringLiteral("Disk Report"));
    EXPECT_TRUE(m_console.starts.isEmpty());
    // Own displays come first, then the mappings in the order Mappings returns them. Bob's row
    // therefore precedes Standard's although the library was filled earlier.
    EXPECT_EQ(rows(*dialog),
        QStringList({ QStringLiteral("Own|Disk Space|-1|0"), QStringLiteral("bob|Bob's Disks|0|4"),
            QStringLiteral("Standard|Standard Disks|1|2") }))
        << "a display the user may not run is not offered";
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(list(*dialog).item(row, 0)->icon().isNull()) << row;
    // "&Start" carries its arrow with the white left out, "Cancel" its own bitmap.
    const QImage start = dialog->findChild<QPushButton*>(QStringLiteral("1"))->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(start.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(start.pixelColor(8, 7), QColor(0, 255, 0));
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("2"))->icon().isNull());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select A Display..."));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("1"))->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("2"))->isEnabled());
    // The first row is selected from the beginning, so Start has a display to act on before the
    // user picks one.
    EXPECT_TRUE(list(*dialog).item(0, 0)->isSelected());

    // Row 2 holds Standard Disks. The start below must report its stored location 1, the index of
    // its mapping, and not the row number.
    list(*dialog).selectRow(2);
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    EXPECT_EQ(m_console.starts, QStringList { QStringLiteral("Standard Disks@1") });
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(StartDisplayDlgTest, TheKeyboardStartsInTheOfferedDisplays)
{
    // Two matches are needed here, because a single one would start at once and leave no list to
    // focus.
    m_console.m_own.Add(display(QStringLiteral("Disk Space"), QStringLiteral("Disk Report")));
    m_console.m_library.Add(display(QStringLiteral("Standard Disks"), QStringLiteral("Disk Report")));
    const auto dialog = run(QStringLiteral("Disk Report"));
    ASSERT_TRUE(tw::ui::test::OpenForKeyboard(*dialog));
    EXPECT_EQ(dialog->focusWidget(), &list(*dialog));
    // The helper describes the faults it finds as text, so an empty result means there were none,
    // and a failure prints them.
    EXPECT_EQ(tw::ui::test::FocusFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::DefaultButtonText(*dialog), QStringLiteral("&Start"));
}

TEST_F(StartDisplayDlgTest, TheOfferedDisplaysAreNamedForScreenReadersAsTheDialogIsCaptioned)
{
    m_console.m_own.Add(display(QStringLiteral("Disk Space"), QStringLiteral("Disk Report")));
    m_console.m_library.Add(display(QStringLiteral("Standard Disks"), QStringLiteral("Disk Report")));
    const auto dialog = run(QStringLiteral("Disk Report"));
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "");
    // The table takes the same words as the window title.
    EXPECT_EQ(list(*dialog).accessibleName(), QStringLiteral("Select A Display..."));
}

TEST_F(StartDisplayDlgTest, FavouritesOnlyWhenNoListDeclaresTheTitle)
{
    // The own display declares another title and both mappings are empty, so the search falls
    // through to the favourites, whose location is -2.
    m_console.m_own.Add(display(QStringLiteral("Disk Space"), QStringLiteral("Other Report")));
    m_console.m_favourites.Add(display(QStringLiteral("Favourite Disks"), QStringLiteral("Disk Report")));
    const auto dialog = run(QStringLiteral("Disk Report"));
    EXPECT_EQ(m_console.starts, QStringList { QStringLiteral("Favourite Disks@-2") });
}

TEST_F(StartDisplayDlgTest, TitlesMatchExactly)
{
    m_console.m_own.Add(display(QStringLiteral("Disk Space"), QStringLiteral("Disk Report")));
    // Only the case differs from the declared title, and that is enough to prevent a match.
    const auto dialog = run(QStringLiteral("disk report"));
    EXPECT_TRUE(m_console.starts.isEmpty());
    // The message box is captioned with the title as requested, and the dialog ends as rejected
    // without offering a list.
    EXPECT_EQ(m_bed.Boxes().boxes(), QStringList { QStringLiteral("error:disk report|No matching displays found.") });
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(StartDisplayDlgTest, AVanishedDisplayEndsTheDialogWithoutStarting)
{
    m_console.m_own.Add(display(QStringLiteral("Disk Space"), QStringLiteral("Disk Report")));
    m_console.m_library.Add(display(QStringLiteral("Standard Disks"), QStringLiteral("Disk Report")));
    const auto dialog = run(QStringLiteral("Disk Report"));
    ASSERT_EQ(list(*dialog).rowCount(), 2);
    // The display disappears after the search, while its row is still in the table and is the one
    // selected by default.
    m_console.m_own.Remove(QStringLiteral("Disk Space"));
    // OnStart has to find the display again at this moment. As it is gone, nothing starts, not
    // even the remaining Standard Disks, and the dialog is rejected.
    dialog->OnStart();
    EXPECT_TRUE(m_console.starts.isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

} // namespace start_display_dlg_test
} // namespace tw::shell
