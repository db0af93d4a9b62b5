// The session status record: its line form, reading it back, the stamps of
// its window entries, and its report to the real authorization server.

#include "console/shell/SessionStatus.h"
#include "console/shell/SessionStatusReport.h"

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/shell/CommandLine.h"

#include <gtest/gtest.h>

namespace tw::shell {
namespace session_status_test {

using definitions::test::FixedClock;

// All times lie on one fixed day, so cases differ only in the time of day.
QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 3, 4), QTime(hour, minute, second));
}

// The three functions give the computer, the Windows user and the account's user name, in that
// order. The account is captured by value because the functions outlive this call.
SessionStatusSources sources(QString account = QStringLiteral("alice"))
{
    return { [] { return QStringLiteral("PC-1"); }, [] { return QStringLiteral("ops"); },
        [account] { return account; } };
}

struct WindowCase {
    QString title;
    QDateTime refresh;
    int responded;
    int asked;
};

struct LinesCase {
    const char* name;
    QString userName; // set by the logon; empty: taken from the account
    std::vector<WindowCase> windows;
    QStringList expected;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class SessionStatusLinesTest : public ::testing::TestWithParam<LinesCase> { };

TEST_P(SessionStatusLinesTest, BuildsTheLineForm)
{
    const LinesCase& c = GetParam();
    FixedClock clock(at(5, 6, 7));
    CSessionStatus status(clock, sources());
    status.SetUserName(c.userName);
    status.SetSession(QStringLiteral("Nightly Checks"));
    clock.Set(at(5, 10, 0));
    for (const WindowCase& w : c.windows) {
        CSessionWindowStatus* window = status.AddWindow();
        window->SetTitle(w.title);
        window->SetAgentsAsked(w.asked);
        window->SetAgentsResponded(w.responded);
        window->SetRefreshTime(w.refresh);
    }
    // The list is not empty beforehand, so the comparison also shows that BuildLines replaces old
    // content instead of adding to it.
    QStringList lines { QStringLiteral("left over") };
    status.BuildLines(lines);
    EXPECT_EQ(lines, c.expected);
}

const QStringList kHead = { QStringLiteral("101 PC-1"), QStringLiteral("102 ops"), QStringLiteral("103 alice"),
    QStringLiteral("104 Nightly Checks"), QStringLiteral("105 2026-03-04 05:06:07") };

INSTANTIATE_TEST_SUITE_P(Cases, SessionStatusLinesTest,
    ::testing::Values(LinesCase { "NoWindow", QStringLiteral("alice"), {},
                          kHead + QStringList { QStringLiteral("106 2026-03-04 05:06:07") } },
        LinesCase {
            "UserFromTheAccount", QString(), {}, kHead + QStringList { QStringLiteral("106 2026-03-04 05:06:07") } },
        LinesCase { "TwoWindowsInOrder", QStringLiteral("alice"),
            { { QStringLiteral("Disk Space"), at(4, 0, 1), 3, 5 }, { QStringLiteral("Services"), at(4, 30, 0), 0, 2 } },
            kHead
                + QStringList { QStringLiteral("106 2026-03-04 05:10:00"), QStringLiteral("201 Disk Space"),
                    QStringLiteral("202 2026-03-04 04:00:01"), QStringLiteral("203 3"), QStringLiteral("204 5"),
                    QStringLiteral("@"), QStringLiteral("201 Services"), QStringLiteral("202 2026-03-04 04:30:00"),
                    QStringLiteral("203 0"), QStringLiteral("204 2"), QStringLiteral("@") } },
        LinesCase { "LineBreaksInAValueBecomeBlanks", QStringLiteral("alice"),
            { { QStringLiteral("Disk\n103 root"), at(4, 0, 0), 0, 0 } },
            kHead
                + QStringList { QStringLiteral("106 2026-03-04 05:10:00"), QStringLiteral("201 Disk 103 root"),
                    QStringLiteral("202 2026-03-04 04:00:00"), QStringLiteral("203 0"), QStringLiteral("204 0"),
                    QStringLiteral("@") } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionStatusTest, StartsInteractiveWithTheHostNames)
{
    FixedClock clock(at(1, 2, 3));
    const CSessionStatus status(clock, sources());
    EXPECT_EQ(status.GetComputer(), QStringLiteral("PC-1"));
    EXPECT_EQ(status.GetWindowsUser(), QStringLiteral("ops"));
    // The getter does not fall back on the account, though the source would give alice; that
    // happens only when the lines are built.
    EXPECT_EQ(status.GetUserName(), QString());
    EXPECT_EQ(status.GetSession(), QStringLiteral("- interactive -"));
    EXPECT_EQ(status.GetStarted(), at(1, 2, 3));
    EXPECT_EQ(status.GetLastChanged(), at(1, 2, 3));
}

TEST(SessionStatusTest, SettersStampTheRecordButTheRefreshStartDoesNot)
{
    FixedClock clock(at(1, 0, 0));
    CSessionStatus status(clock, sources());
    CSessionWindowStatus* window = status.AddWindow();
    // A new window counts as refreshed at the moment it is added.
    EXPECT_EQ(window->GetRefreshTime(), at(1, 0, 0));
    EXPECT_EQ(window->GetTitle(), QString());
    EXPECT_EQ(window->GetAgentsAsked(), 0);

    clock.Set(at(2, 0, 0));
    // Without an argument the call takes the time from the clock and leaves the record's own stamp
    // alone, which therefore still reads 01:00 below.
    window->SetRefreshTime();
    EXPECT_EQ(window->GetRefreshTime(), at(2, 0, 0));
    EXPECT_EQ(status.GetLastChanged(), at(1, 0, 0));

    // The call with a time belongs here too: it stamps the record with the clock's time, not with
    // the 00:30 it is given.
    const std::vector<std::function<void()>> setters = { [&] { window->SetTitle(QStringLiteral("T")); },
        [&] { window->SetAgentsAsked(4); }, [&] { window->SetAgentsResponded(1); },
        [&] { window->SetRefreshTime(at(0, 30, 0)); }, [&] { status.Touch(); } };
    // Each setter runs at an hour of its own, from 3 to 7, so a setter that does not stamp would
    // leave the hour of the one before it.
    int hour = 3;
    for (const auto& set : setters) {
        clock.Set(at(hour, 0, 0));
        set();
        EXPECT_EQ(status.GetLastChanged(), at(hour, 0, 0)) << "setter " << hour - 3;
        ++hour;
    }
    status.RemoveWindow(window);
    EXPECT_TRUE(status.GetWindows().empty());
}

TEST(SessionStatusTest, ReadsItsOwnLinesBack)
{
    FixedClock clock(at(5, 6, 7));
    CSessionStatus status(clock, sources());
    status.SetUserName(QStringLiteral("alice"));
    status.SetSession(QStringLiteral("Nightly"));
    clock.Set(at(6, 0, 0));
    CSessionWindowStatus* window = status.AddWindow();
    window->SetTitle(QStringLiteral("Disk Space"));
    window->SetAgentsAsked(5);
    window->SetAgentsResponded(3);
    QStringList lines;
    status.BuildLines(lines);

    // A clock far from the written times: a value taken from it instead of from the lines would
    // read 23:00.
    FixedClock other(at(23, 0, 0));
    // The reader has empty source functions, so its names can come only from the lines.
    CSessionStatus read(other, { {}, {}, {} });
    read.ParseLines(lines + QStringList { QStringLiteral("110 2026-03-04 06:01:00") });
    EXPECT_EQ(read.GetComputer(), QStringLiteral("PC-1"));
    EXPECT_EQ(read.GetWindowsUser(), QStringLiteral("ops"));
    EXPECT_EQ(read.GetUserName(), QStringLiteral("alice"));
    EXPECT_EQ(read.GetSession(), QStringLiteral("Nightly"));
    EXPECT_EQ(read.GetStarted(), at(5, 6, 7));
    EXPECT_EQ(read.GetLastChanged(), at(6, 0, 0));
    EXPECT_EQ(read.GetLastReport(), at(6, 1, 0));
    ASSERT_EQ(read.GetWindows().size(), 1u);
    EXPECT_EQ(read.GetWindows()[0]->GetTitle(), QStringLiteral("Disk Space"));
    EXPECT_EQ(read.GetWindows()[0]->GetAgentsAsked(), 5);
    EXPECT_EQ(read.GetWindows()[0]->GetAgentsResponded(), 3);
    // The title and counts were set after the window was added, yet its refresh time is still that
    // of the adding.
    EXPECT_EQ(read.GetWindows()[0]->GetRefreshTime(), at(6, 0, 0));
    QStringList again;
    read.BuildLines(again);
    EXPECT_EQ(again, lines) << "what is read back builds the same lines";
}

TEST(SessionStatusTest, ReadingSkipsAndToleratesWhatItDoesNotKnow)
{
    FixedClock clock(at(9, 0, 0));
    CSessionStatus read(clock, sources());
    // The first "@" closes a block that has only a 203 and an unreadable 204 line; the second
    // closes one with a title and a time in month 13. Codes such as 999 are passed over without
    // ending the reading.
    read.ParseLines({ QString(), QStringLiteral("#"), QStringLiteral("101"), QStringLiteral("104 Weekly  Run"),
        QStringLiteral("105 yesterday"), QStringLiteral("999 unknown"), QStringLiteral("203 7"),
        QStringLiteral("204 x"), QStringLiteral("@"), QStringLiteral("201 Second"),
        QStringLiteral("202 2026-13-01 00:00:00"), QStringLiteral("@") });
    EXPECT_EQ(read.GetComputer(), QStringLiteral("PC-1")) << "a line without a blank is ignored";
    // Only the first blank separates code and value; the two blanks inside the value are kept.
    EXPECT_EQ(read.GetSession(), QStringLiteral("Weekly  Run"));
    EXPECT_EQ(read.GetStarted(), at(9, 0, 0)) << "a time that does not read stays";
    // Unlike the start time, the last change does not keep its value from construction when its
    // line is absent.
    EXPECT_EQ(read.GetLastChanged(), CSessionStatus::ZeroTime()) << "no 106 line";
    ASSERT_EQ(read.GetWindows().size(), 2u);
    EXPECT_EQ(read.GetWindows()[0]->GetTitle(), QString()) << "a block without 201";
    EXPECT_EQ(read.GetWindows()[0]->GetAgentsResponded(), 7);
    // The value "x" is no number and reads as 0.
    EXPECT_EQ(read.GetWindows()[0]->GetAgentsAsked(), 0);
    EXPECT_EQ(read.GetWindows()[1]->GetTitle(), QStringLiteral("Second"));
    EXPECT_EQ(read.GetWindows()[1]->GetAgentsResponded(), 0) << "values reset after each block";
    // A refresh time that does not read becomes the zero time, not the time of the reader's clock.
    EXPECT_EQ(read.GetWindows()[1]->GetRefreshTime(), CSessionStatus::ZeroTime());
}

// --- the report to the real server -------------------------------------------

class SessionStatusReportTest : public ::testing::Test {
protected:
    // The server must run before the clients can log on. A failed ASSERT here keeps the test body
    // from running at all.
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(*m_console, QStringLiteral("alice")));
        ASSERT_TRUE(m_bed.LogOn(*m_monitor, QStringLiteral("admin")));
        m_status.SetUserName(QStringLiteral("alice"));
        m_status.SetSession(QStringLiteral("Nightly"));
        m_status.AddWindow()->SetTitle(QStringLiteral("Disk Space"));
    }

    static CCommandLine commandLine(const QString& text)
    {
        CCommandLine line;
        line.Parse(text);
        return line;
    }

    QStringList summary()
    {
        QStringList lines;
        QString error;
        // ASSERT cannot be used in a function that returns a value, so a failure is noted and the
        // lines are returned as they are.
        EXPECT_TRUE(m_monitor->GetStatusSummary(lines, error)) << error.toStdString();
        return lines;
    }

    // Declared before the clients, which are made from it and so are destroyed first.
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_console = m_bed.MakeClient();
    std::unique_ptr<connections::CAuthSvrClient> m_monitor = m_bed.MakeClient();
    // The status reads this clock during its life, so the clock has to be declared ahead of it.
    FixedClock m_clock { at(5, 6, 7) };
    CSessionStatus m_status { m_clock, sources() };
};

TEST_F(SessionStatusReportTest, ConsolesWithASessionOrServiceHostReport)
{
    // Either spelling of a session option, or -sh alone, is enough to make a console report.
    for (const char* options : { "console.exe -session=Nightly", "console.exe -cfg=Nightly", "console.exe -sh" }) {
        const CCommandLine line = commandLine(QString::fromLatin1(options));
        EXPECT_TRUE(ReportsSessionStatus(line)) << options;
        QString error;
        ASSERT_TRUE(SendSessionStatus(line, m_status, *m_console, error)) << error.toStdString();
    }
    QStringList built;
    m_status.BuildLines(built);
    QStringList report;
    QString error;
    ASSERT_TRUE(m_monitor->GetStatusReport(m_console->GetStatusSessionId(), report, error)) << error.toStdString();
    // The server adds one line of its own to what was sent, the 110 line with the time of the
    // report.
    ASSERT_EQ(report.size(), built.size() + 1);
    EXPECT_EQ(report.mid(0, built.size()), built);
    EXPECT_TRUE(report.last().startsWith(QStringLiteral("110 "))) << report.last().toStdString();

    const QStringList lines = summary();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("100 %1").arg(m_console->GetStatusSessionId()));
    EXPECT_EQ(lines.mid(1, 6), built.mid(0, 6));
    EXPECT_EQ(lines.last(), QStringLiteral("@"));
}

TEST_F(SessionStatusReportTest, AnInteractiveConsoleNeverAppears)
{
    const CCommandLine line = commandLine(QStringLiteral("console.exe -usr=alice -m"));
    EXPECT_FALSE(ReportsSessionStatus(line));
    QString error;
    // Having nothing to report counts as success; only the empty summary shows that nothing was
    // sent.
    EXPECT_TRUE(SendSessionStatus(line, m_status, *m_console, error));
    EXPECT_TRUE(summary().isEmpty());
}

TEST_F(SessionStatusReportTest, AConsoleWithoutAStatusSessionSendsNothing)
{
    const auto unregistered = m_bed.MakeClient();
    // This client has not logged on, so its status session id is 0. The -sh option would call for
    // a report, which leaves the id as the reason that none is sent.
    ASSERT_EQ(unregistered->GetStatusSessionId(), 0u);
    QString error;
    EXPECT_TRUE(SendSessionStatus(commandLine(QStringLiteral("console.exe -sh")), m_status, *unregistered, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(summary().isEmpty());
}

} // namespace session_status_test
} // namespace tw::shell
