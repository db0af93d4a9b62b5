// The console program on the offscreen platform against a real
// authorization server: it logs on through its logon dialog (with the
// user and password of its command line) and runs its main frame's
// start-up to "Ready", which its log window shows. The program runs as the
// test driver (the program's start-up with a watcher that reports what it
// shows).

#include "console/access/AccessProfiles.h"
#include "console/access/AccountDigest.h"
#include "console/access/UserAccounts.h"
#include "console/app/ConsoleServices.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/StartupLogFile.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/FixedClock.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"
#include "testing/OdbcTestFolder.h"
#include "testing/TempFolder.h"

#include "common/security/SecurityKeyPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw {
namespace console_logon_test {

class ConsoleLogonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(StartupLogPath());
        for (unsigned slot = 0; slot < connections::testing::kServerKeys.size(); ++slot)
            ASSERT_TRUE(m_services.securityKeys().SetKey(
                security::kConsoleKeys, slot, connections::testing::kServerKeys[slot]));
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(m_services.authSvrClient(), QStringLiteral("System")));
        access::CUserAccount ann;
        ann.SetUserName(QStringLiteral("ann"));
        ann.SetProfile(QStringLiteral("Operators"));
        ann.SetPasswordDigest(access::PasswordDigest(QStringLiteral("secret")));
        ann.SetPasswordNeverExpires(true);
        access::CUserAccounts accounts(m_services.definitionServices());
        accounts.Add(ann);
        access::CAccessProfile operators;
        operators.Set(QStringLiteral("Operators"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        for (const int number : { 87, 89 })
            operators.SetPrivilege(number, true);
        access::CAccessProfiles profiles(m_services.definitionServices());
        profiles.Add(operators);
        QString error;
        ASSERT_TRUE(accounts.Save(error) && profiles.Save(error)) << error.toStdString();
    }

    // The start-up log the console program appends to; the data folder
    // outlives a test, so each starts without the lines of the one before.
    QString StartupLogPath()
    {
        return QDir(m_services.programFolders().GetDataFolder())
            .filePath(QLatin1StringView(CStartupLogFile::kFileName));
    }

    // The lines of the start-up log the console program writes.
    QStringList StartupLog()
    {
        QFile file(StartupLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    QStringList Report() const
    {
        return QString::fromStdString(m_folder.read("report.txt")).split(u'\n', Qt::SkipEmptyParts);
    }

    connections::testing::AuthSvrTestBed m_bed;
    definitions::test::FixedClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
    test::RecordedBoxes m_boxes;
    ConsoleServices m_services { m_clock, m_boxes };
    ServiceRootRegistration m_root { m_services.root() };
    testsupport::TempFolder m_folder;
    testsupport::EnvironmentOverride m_environment;
};

TEST_F(ConsoleLogonTest, TheConsoleLogsOnAndItsFrameStartsUpToReady)
{
    connections::CAuthSvrClient& client = m_services.authSvrClient();
    client.RegisterUser(QStringLiteral("ann"), connections::testing::kComputer);
    ASSERT_EQ(client.RegGetInt(QStringLiteral("Logon count"), 0), 0u);

    // The logon dialog logs on by itself; the main window waits for "Ready"
    // in its log window and then ends the program.
    m_environment.set("TW_CONSOLE_REPORT", m_folder.file("report.txt"));
    m_environment.set("TW_CONSOLE_SCRIPT", "wait,log:Ready");
    // The data sources the console defines stay in the test's folder.
    for (const auto& [name, value] : testsupport::PrivateOdbcVariables(m_folder.file("odbc")))
        m_environment.set(name, value);
    testsupport::ChildSpec program;
    program.arguments = { TW_CONSOLE_DRIVER, "-asaddr=127.0.0.1", "-asport=" + m_bed.Port().toStdString(), "-usr=ann",
        "-pwd=secret", "-m" };
    program.outputFile = m_folder.file("console.out");
    testsupport::ChildProcess console;
    ASSERT_TRUE(console.start(program));
    QElapsedTimer waited;
    waited.start();
    while (!Report().contains(QStringLiteral("log|Ready")) && console.isRunning() && waited.elapsed() < 60000)
        QThread::msleep(100);
    const QStringList report = Report();
    console.stop();
    const QStringList log = StartupLog();
    ASSERT_TRUE(report.contains(QStringLiteral("log|Ready"))) << report.join(QLatin1Char('\n')).toStdString() << "\n"
                                                              << log.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report.front().startsWith(QStringLiteral("logon|ann|127.0.0.1|"))) << report.front().toStdString();

    // What came before the log window started is in the start-up log; from
    // "Ready" on the entries go to the log window alone.
    EXPECT_FALSE(log.filter(QStringLiteral("Current Users of")).isEmpty());
    EXPECT_FALSE(log.filter(QStringLiteral("Initializing Fonts")).isEmpty());
    EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("Ready\\s*$"))).isEmpty())
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(client.RegGetInt(QStringLiteral("Logon count"), 0), 1u) << "one logon more";
}

// The program itself started as a service manager or a double fork may
// leave it, with standard descriptors closed: once it has logged on and
// runs, they are open on /dev/null, so that no log file or connection took
// their numbers and what Qt or a library writes to standard error.
TEST_F(ConsoleLogonTest, StandardDescriptorsClosedAtTheStartAreOpenOnDevNull)
{
    for (const auto& [name, value] : testsupport::PrivateOdbcVariables(m_folder.file("odbc")))
        m_environment.set(name, value);
    testsupport::ChildSpec program;
    program.arguments = { TW_CONSOLE_PROGRAM, "-asaddr=127.0.0.1", "-asport=" + m_bed.Port().toStdString(), "-usr=ann",
        "-pwd=secret", "-m" };
    program.closedDescriptors = { 0, 1, 2 };
    testsupport::ChildProcess console;
    ASSERT_TRUE(console.start(program));
    QElapsedTimer waited;
    waited.start();
    while (StartupLog().filter(QStringLiteral("Initializing Fonts")).isEmpty() && console.isRunning()
        && waited.elapsed() < 60000)
        QThread::msleep(100);
    ASSERT_FALSE(StartupLog().filter(QStringLiteral("Initializing Fonts")).isEmpty())
        << StartupLog().join(QLatin1Char('\n')).toStdString();
    for (const int descriptor : { 0, 1, 2 }) {
        const std::string link = "/proc/" + std::to_string(console.pid()) + "/fd/" + std::to_string(descriptor);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(link, error), "/dev/null")
            << link << ": " << error.message() << (console.isRunning() ? "" : " (the console has ended)");
    }
    console.stop();
}

} // namespace console_logon_test
} // namespace tw
