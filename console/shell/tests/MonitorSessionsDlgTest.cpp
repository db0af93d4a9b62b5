// The "Monitor Unattended Sessions" dialog against the real authorization
// server: the records of reporting consoles listed (opcode 24) and loaded
// (opcode 25), the buttons' enabling and the details.

#include "console/shell/ui/CMonitorSessionsDlg.h"

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/shell/CommandLine.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/SessionStatusReport.h"
#include "console/ui/CMyXTCaption.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tw::shell {
namespace monitor_sessions_dlg_test {

using Dlg = CMonitorSessionsDlg;
using definitions::test::FixedClock;

// Each reporting console's clock stands at this moment and the monitor's clock is set relative to
// it, so the expected start and age texts are computed from one value.
const QDateTime kStarted(QDate(2026, 3, 4), QTime(5, 6, 7));

// A console that reports: its client, command line and record.
struct ReportingConsole {
    // Makes a client of its own from the bed and logs it on, so the server must already run. A
    // failed logon is recorded but construction goes on, because the fatal ASSERT macros can't be
    // used in a constructor.
    ReportingConsole(connections::testing::AuthSvrTestBed& bed, const QString& user, const QString& options)
        : client(bed.MakeClient())
    {
        EXPECT_TRUE(bed.LogOn(*client, user));
        // The options follow a program name, as they would in a whole command line.
        commandLine.Parse(QStringLiteral("console.exe ") + options);
        status.SetUserName(user);
    }
    // Sends the record as it stands at the call, so windows and the session name have to be set
    // before. The result is returned as well as checked, which lets the caller end its test with
    // ASSERT_TRUE while the error text is logged here.
    bool Report()
    {
        QString error;
        const bool sent = SendSessionStatus(commandLine, status, *client, error);
        EXPECT_TRUE(sent) << error.toStdString();
        return sent;
    }

    std::unique_ptr<connections::CAuthSvrClient> client;
    CCommandLine commandLine;
    // Declared before status, which is constructed with it: members are initialised in the order
    // of their declaration.
    FixedClock clock { kStarted };
    // The first two functions supply the parts of the details text "PC-7 (logged on as svc)"; the
    // third supplies an empty text.
    CSessionStatus status { clock,
        { [] { return QStringLiteral("PC-7"); }, [] { return QStringLiteral("svc"); }, [] { return QString(); } } };
};

class MonitorSessionsDlgTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a started
    // server and a monitor that is logged on.
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(*m_monitor, QStringLiteral("admin")));
    }
    // Shows the dialog without running a modal loop, so the test goes on and drives it directly.
    // Reports that should be listed at once must be sent before this call.
    std::unique_ptr<Dlg> open()
    {
        auto dialog = std::make_unique<Dlg>(nullptr, *m_monitor, m_clock);
        dialog->show();
        return dialog;
    }
    // Finds a child by its object name, which is the control's id in decimal. The result is null
    // when there is no such child or it isn't a T.
    template <typename T> static T* control(const Dlg& dialog, int id)
    {
        return dialog.findChild<T*>(QString::number(id));
    }
    // Reads the cells of one column from top to bottom; each row must have an item there, as
    // item() gives null for a cell without one.
    static QStringList column(const QTableWidget& list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row)
            texts << list.item(row, column)->text();
        return texts;
    }

    // Must stay ahead of m_monitor, whose initialiser calls MakeClient() on it; it is also
    // destroyed after that client.
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_monitor = m_bed.MakeClient();
    // 2 * 86400 seconds are two days and 3723 is 3600 + 120 + 3, so this clock is 2 days 01:02:03
    // past kStarted.
    FixedClock m_clock { kStarted.addSecs(2 * 86400 + 3723) };
};

// Three consoles report, then the dialog is taken through its states: opened with nothing
// selected, a row selected, its record loaded, and refreshed.
TEST_F(MonitorSessionsDlgTest, ListsTheReportingConsolesAndLoadsOne)
{
    auto night = std::make_unique<ReportingConsole>(m_bed, QStringLiteral("zoe"), QStringLiteral("-session=Nightly"));
    night->status.SetSession(QStringLiteral("Nightly"));
    CSessionWindowStatus* disks = night->status.AddWindow();
    disks->SetTitle(QStringLiteral("Disk Space"));
    disks->SetAgentsAsked(5);
    disks->SetAgentsResponded(3);
    // Added after "Disk Space" but expected above it, and left without agent counts, which the
    // list then shows as "0 / 0".
    night->status.AddWindow()->SetTitle(QStringLiteral("Alarms"));
    ASSERT_TRUE(night->Report());
    auto host = std::make_unique<ReportingConsole>(m_bed, QStringLiteral("amy"), QStringLiteral("-sh"));
    host->status.SetSession(QStringLiteral("- Service Displays -"));
    ASSERT_TRUE(host->Report());
    // Its report succeeds like the others, so a true result from Report() doesn't mean that the
    // console will be listed.
    auto interactive = std::make_unique<ReportingConsole>(m_bed, QStringLiteral("ian"), QStringLiteral("-m"));
    ASSERT_TRUE(interactive->Report());

    const auto dialog = open();
    auto* sessions = control<QTableWidget>(*dialog, Dlg::IDC_SESSIONS);
    auto* windows = control<QTableWidget>(*dialog, Dlg::IDC_WINDOWS);
    auto* load = control<QPushButton>(*dialog, Dlg::IDC_LOAD);
    ASSERT_TRUE(sessions && windows && load);
    QStringList headers;
    for (int c = 0; c < sessions->columnCount(); ++c)
        headers << sessions->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers,
        QStringList({ QStringLiteral("Computer"), QStringLiteral("KOR User"), QStringLiteral("Session"),
            QStringLiteral("Started"), QStringLiteral("Last Report") }));
    ASSERT_EQ(sessions->rowCount(), 2) << "the interactive console never appears";
    // Sorted in the copy because the test doesn't fix the order of the two rows.
    QStringList users = column(*sessions, Dlg::UserColumn);
    users.sort();
    EXPECT_EQ(users, QStringList({ QStringLiteral("amy"), QStringLiteral("zoe") }));
    EXPECT_EQ(column(*sessions, Dlg::ComputerColumn), QStringList({ QStringLiteral("PC-7"), QStringLiteral("PC-7") }));
    EXPECT_EQ(sessions->item(0, Dlg::StartedColumn)->text(), Dlg::TimeText(kStarted));
    EXPECT_FALSE(load->isEnabled()) << "nothing selected yet";
    EXPECT_FALSE(windows->isEnabled());

    const int zoe = column(*sessions, Dlg::UserColumn).indexOf(QStringLiteral("zoe"));
    // The first cell of a row carries the session id under Qt::UserRole, and it has to equal the
    // id the reporting client holds for its own record.
    EXPECT_EQ(sessions->item(zoe, 0)->data(Qt::UserRole).toUInt(), night->client->GetStatusSessionId());
    sessions->selectRow(zoe);
    EXPECT_TRUE(load->isEnabled());
    load->click();
    EXPECT_TRUE(windows->isEnabled());
    EXPECT_EQ(control<QLabel>(*dialog, Dlg::IDC_COMPUTER)->text(), QStringLiteral("PC-7 (logged on as svc)"));
    EXPECT_EQ(control<QLabel>(*dialog, Dlg::IDC_CONSOLE_USER)->text(), QStringLiteral("zoe"));
    EXPECT_EQ(control<QLabel>(*dialog, Dlg::IDC_SESSION)->text(), QStringLiteral("Nightly"));
    EXPECT_EQ(control<QLabel>(*dialog, Dlg::IDC_STARTED)->text(),
        Dlg::TimeText(kStarted) + QStringLiteral(" (2 days 01:02:03 ago)"));
    EXPECT_FALSE(control<QLabel>(*dialog, Dlg::IDC_LAST_ACTIVE)->text().isEmpty());
    EXPECT_EQ(
        column(*windows, Dlg::DisplayColumn), QStringList({ QStringLiteral("Alarms"), QStringLiteral("Disk Space") }))
        << "sorted by title";
    EXPECT_EQ(
        column(*windows, Dlg::RespondedColumn), QStringList({ QStringLiteral("0 / 0"), QStringLiteral("3 / 5") }));

    // "&Refresh" empties the details and lists the records again.
    control<QPushButton>(*dialog, Dlg::IDC_REFRESH)->click();
    // Refreshing also drops the selection, so the dialog is back in the state it had when it
    // opened, with Load disabled again.
    EXPECT_EQ(windows->rowCount(), 0);
    EXPECT_FALSE(windows->isEnabled());
    EXPECT_TRUE(control<QLabel>(*dialog, Dlg::IDC_COMPUTER)->text().isEmpty());
    EXPECT_EQ(sessions->rowCount(), 2);
    EXPECT_FALSE(load->isEnabled());
}

TEST_F(MonitorSessionsDlgTest, TabRunsDownTheDialogAsItReadsWithASessionLoaded)
{
    ReportingConsole night(m_bed, QStringLiteral("zoe"), QStringLiteral("-session=Nightly"));
    night.status.SetSession(QStringLiteral("Nightly"));
    night.status.AddWindow()->SetTitle(QStringLiteral("Alarms"));
    ASSERT_TRUE(night.Report());
    const auto dialog = open();
    ASSERT_TRUE(tw::ui::test::OpenForKeyboard(*dialog));
    auto* sessions = control<QTableWidget>(*dialog, Dlg::IDC_SESSIONS);
    EXPECT_EQ(dialog->focusWidget(), sessions);
    sessions->selectRow(0);
    control<QPushButton>(*dialog, Dlg::IDC_LOAD)->click();
    // The windows list must be enabled before the audit, since Qt skips disabled widgets when Tab
    // moves the focus.
    ASSERT_TRUE(control<QTableWidget>(*dialog, Dlg::IDC_WINDOWS)->isEnabled());
    // The audits return their findings as text, so an empty string means that none were found.
    EXPECT_EQ(tw::ui::test::FocusFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::MnemonicFaults(*dialog), "");
}

TEST_F(MonitorSessionsDlgTest, LoadWithoutSelectionEmptiesTheDetails)
{
    auto night = std::make_unique<ReportingConsole>(m_bed, QStringLiteral("zoe"), QStringLiteral("-cfg=Nightly"));
    night->status.AddWindow()->SetTitle(QStringLiteral("Disk Space"));
    ASSERT_TRUE(night->Report());
    const auto dialog = open();
    auto* sessions = control<QTableWidget>(*dialog, Dlg::IDC_SESSIONS);
    ASSERT_EQ(sessions->rowCount(), 1);
    sessions->selectRow(0);
    // The handler is called directly because without a selection the button is disabled, and
    // click() on a disabled button does nothing. The first call loads a window, so the second has
    // something to empty.
    dialog->OnLoad();
    ASSERT_EQ(control<QTableWidget>(*dialog, Dlg::IDC_WINDOWS)->rowCount(), 1);
    sessions->clearSelection();
    dialog->OnLoad();
    EXPECT_EQ(control<QTableWidget>(*dialog, Dlg::IDC_WINDOWS)->rowCount(), 0);
    EXPECT_FALSE(control<QTableWidget>(*dialog, Dlg::IDC_WINDOWS)->isEnabled());
    EXPECT_TRUE(control<QLabel>(*dialog, Dlg::IDC_CONSOLE_USER)->text().isEmpty());
}

TEST_F(MonitorSessionsDlgTest, TheTwoBannersKeepTheirMargins)
{
    const auto dialog = open();
    for (const int id : { Dlg::IDC_HEADER, Dlg::IDC_LOAD_HINT }) {
        const auto* banner = control<ui::CMyXTCaption>(*dialog, id);
        ASSERT_NE(banner, nullptr) << id;
        const QFontMetrics metrics(banner->font());
        // Five pixels above and five below the text: a font 15 pixels high gives a banner of 25.
        EXPECT_EQ(banner->height(), metrics.height() + 2 * 5) << id;
        // A lower bound: 16 pixels on either side plus the width of one short word.
        EXPECT_GE(banner->sizeHint().width(), 16 + 16 + metrics.horizontalAdvance(QStringLiteral("Click"))) << id;
    }
}

TEST_F(MonitorSessionsDlgTest, BothListsAreNamedForScreenReadersByTheBannerAboveThem)
{
    const auto dialog = open();
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "");
    const std::pair<int, const char*> listUnderBanner[]
        = { { Dlg::IDC_SESSIONS, "The Unattended Mode sessions that are currently running are listed below:" },
              { Dlg::IDC_WINDOWS, "Click 'Load' to display further details of the selected session." } };
    for (const auto& [list, banner] : listUnderBanner)
        EXPECT_EQ(control<QTableWidget>(*dialog, list)->accessibleName(), QString::fromLatin1(banner)) << list;
}

// The span is split into days and a clock time: 86400 + 61 seconds read "1 days 00:01:01", with no
// singular form. A start that lies 30 seconds in the future counts as an age of zero.
TEST_F(MonitorSessionsDlgTest, AgeTexts)
{
    const std::pair<qint64, const char*> cases[] = { { 0, "0 days 00:00:00" }, { 59, "0 days 00:00:59" },
        { 86400 + 61, "1 days 00:01:01" }, { -30, "0 days 00:00:00" } };
    for (const auto& [seconds, span] : cases) {
        EXPECT_EQ(Dlg::AgeText(kStarted, kStarted.addSecs(seconds)),
            Dlg::TimeText(kStarted) + QStringLiteral(" (") + QString::fromLatin1(span) + QStringLiteral(" ago)"))
            << seconds;
    }
}

} // namespace monitor_sessions_dlg_test
} // namespace tw::shell
