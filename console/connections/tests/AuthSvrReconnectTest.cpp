// Breaks of the link once the main window exists: the retry cycle, the
// headless reconnect of unattended runs, the repeated request and the end
// of the process on Cancel (observed through the exit seam).

#include "console/connections/tests/AuthSvrTestBed.h"

#include "console/connections/AuthSvrReconnector.h"
#include "console/connections/HeadlessReconnectHandler.h"
#include "console/core/tests/LogCapture.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_reconnect_test {

using namespace std::chrono_literals;

const ReconnectTiming kFast { 100ms, 10ms, 10ms };

// Counts the reconnects it hands on to the headless handler.
class CountingHandler final : public AuthSvrReconnectHandler {
public:
    bool Reconnect(CAuthSvrClient& client, const QString& error) override
    {
        ++calls;
        return headless.Reconnect(client, error);
    }
    CHeadlessReconnectHandler headless { kFast };
    int calls = 0;
};

class AuthSvrReconnectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer());
        m_client->SetExitHandler([this](int code) { m_exitCodes.push_back(code); });
    }

    void BreakLink() { ASSERT_EQ(m_bed.Server().Stop(SIGKILL), -1); }
    // Starts the server again once the UI thread has run for `after`.
    void RestartLater(std::chrono::milliseconds after)
    {
        QTimer::singleShot(after, [this] { EXPECT_TRUE(m_bed.Server().Start()); });
    }

    AuthSvrTestBed m_bed;
    std::unique_ptr<CAuthSvrClient> m_client = m_bed.MakeClient();
    CountingHandler m_handler;
    std::vector<int> m_exitCodes;
};

TEST_F(AuthSvrReconnectTest, TheRequestIsRepeatedForTheSameUserOnceTheServerIsBack)
{
    ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
    ASSERT_TRUE(m_client->RegSetString(QStringLiteral("Colour"), QStringLiteral("blue")));
    m_client->SetReconnectHandler(&m_handler);

    BreakLink();
    // While the link is being restored, other exchanges fail plainly.
    std::uint32_t nested = 0;
    QTimer::singleShot(50ms, [&] { nested = m_client->RegGetInt(QStringLiteral("Count"), 5); });
    RestartLater(300ms);
    EXPECT_EQ(m_client->RegGetString(QStringLiteral("Colour"), QStringLiteral("none")), QStringLiteral("blue"));

    EXPECT_EQ(nested, 5u);
    EXPECT_EQ(m_handler.calls, 1);
    EXPECT_TRUE(m_exitCodes.empty());
    EXPECT_FALSE(m_client->IsReconnecting());
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("alice"));
    EXPECT_EQ(m_client->GetEncryption(), net::kModeSessionKey);
    EXPECT_NE(m_client->GetSocket(), net::kInvalidSocket);
    EXPECT_TRUE(m_client->RegSetString(QStringLiteral("Colour"), QStringLiteral("red")));
    EXPECT_EQ(m_client->RegGetString(QStringLiteral("Colour"), QStringLiteral("none")), QStringLiteral("red"));
}

TEST_F(AuthSvrReconnectTest, BeforeAnyRegistrationNoUserIsRegisteredAgain)
{
    QString error;
    ASSERT_TRUE(m_client->Connect(QStringLiteral("127.0.0.1"), m_bed.Port(), error));
    ASSERT_TRUE(m_client->SecureLink(error));
    m_client->SetReconnectHandler(&m_handler);
    BreakLink();
    RestartLater(150ms);
    QStringList addresses;
    QStringList computers;
    QStringList users;
    EXPECT_TRUE(m_client->GetUsers(addresses, computers, users));
    EXPECT_TRUE(users.isEmpty()) << "the server lists registered connections only";
    EXPECT_TRUE(m_client->GetUserName().isEmpty());
    EXPECT_EQ(m_handler.calls, 1);
}

TEST_F(AuthSvrReconnectTest, CancelEndsTheProcessWithANonZeroCode)
{
    ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
    m_client->SetReconnectHandler(&m_handler);
    BreakLink();
    QTimer::singleShot(250ms, [this] { m_handler.headless.Cancel(); });
    QString error;
    EXPECT_FALSE(m_client->WriteFile(false, QStringLiteral("Notes.txt"), { QStringLiteral("x") }, error));
    ASSERT_EQ(m_exitCodes.size(), 1u);
    EXPECT_EQ(m_exitCodes[0], CAuthSvrClient::kExitReconnectCancelled);
    EXPECT_NE(m_exitCodes[0], 0);
    EXPECT_FALSE(m_client->IsReconnecting());
}

// A reconnect opens a new status session, and the old one ends with the old
// connection: a report saved across the break goes to the new session.
TEST_F(AuthSvrReconnectTest, AStatusReportSavedAcrossABreakGoesToTheNewSession)
{
    ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
    QString error;
    ASSERT_TRUE(m_client->SaveStatusReport({ QStringLiteral("10 first") }, error)) << error.toStdString();
    const std::uint32_t before = m_client->GetStatusSessionId();
    m_client->SetReconnectHandler(&m_handler);

    ::shutdown(m_client->GetSocket(), SHUT_RDWR);
    ASSERT_TRUE(m_client->SaveStatusReport({ QStringLiteral("10 second") }, error)) << error.toStdString();
    EXPECT_EQ(m_handler.calls, 1);
    ASSERT_NE(m_client->GetStatusSessionId(), before);

    QStringList lines;
    ASSERT_TRUE(m_client->GetStatusReport(m_client->GetStatusSessionId(), lines, error)) << error.toStdString();
    EXPECT_EQ(lines.value(0), QStringLiteral("10 second"));
    ASSERT_TRUE(m_client->GetStatusReport(before, lines, error)) << error.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("10 second"))) << lines.join(u'|').toStdString();
}

// Alice holds the lock on "Disk Space" when the link breaks; Bob, on a
// connection of his own, then tries to take it.
class AuthSvrLockReconnectTest : public AuthSvrReconnectTest {
protected:
    void SetUp() override
    {
        AuthSvrReconnectTest::SetUp();
        ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
        ASSERT_TRUE(m_client->TakeLock(4, kItem, kLibrary, m_user, m_computer));
        m_client->SetReconnectHandler(&m_handler);
    }
    // Alice's next request, which reconnects.
    void Reconnect()
    {
        EXPECT_TRUE(m_client->RegSetString(QStringLiteral("Colour"), QStringLiteral("blue")));
        EXPECT_EQ(m_handler.calls, 1);
    }
    void LogOnBob() { ASSERT_TRUE(m_bed.LogOn(*m_bob, QStringLiteral("bob"), QStringLiteral("BOB-PC"))); }
    // Bob's attempt; m_user names the holder after it.
    bool BobTakes(const QString& item) { return m_bob->TakeLock(4, item, kLibrary, m_user, m_computer); }

    const QString kItem = QStringLiteral("Disk Space");
    const QString kLibrary = QStringLiteral("Standard Displays");
    std::unique_ptr<CAuthSvrClient> m_bob = m_bed.MakeClient();
    QString m_user;
    QString m_computer;
};

// The server gives up a connection's locks when the connection ends, also
// when only the link broke: the console takes those it still held again on
// the new connection, and not those it had given back.
TEST_F(AuthSvrLockReconnectTest, LocksHeldBeforeABrokenLinkAreHeldAgainAfterTheReconnect)
{
    const QString services = QStringLiteral("Services");
    ASSERT_TRUE(m_client->TakeLock(4, services, kLibrary, m_user, m_computer));
    m_client->ReleaseLock(4, services, kLibrary);

    ::shutdown(m_client->GetSocket(), SHUT_RDWR);
    Reconnect();

    LogOnBob();
    EXPECT_FALSE(BobTakes(kItem));
    EXPECT_EQ(m_user, QStringLiteral("alice"));
    EXPECT_TRUE(BobTakes(services));
}

// A link that broke on the console's side only: the server still counts the
// old connection as the lock's holder, under the same user and computer.
TEST_F(AuthSvrLockReconnectTest, ALockTheOldConnectionStillHoldsPassesToTheNewOne)
{
    const int oldConnection = ::dup(m_client->GetSocket());
    ASSERT_GE(oldConnection, 0);
    m_client->CloseSocket();
    Reconnect();
    ::close(oldConnection);

    LogOnBob();
    // The server ends the old connection, and gives up what it held.
    const auto aliceConnections = [&] {
        QStringList addresses;
        QStringList computers;
        QStringList users;
        m_bob->GetUsers(addresses, computers, users);
        return users.count(QStringLiteral("alice"));
    };
    for (int wait = 0; wait < 200 && aliceConnections() > 1; ++wait)
        QThread::msleep(10);
    ASSERT_EQ(aliceConnections(), 1);
    EXPECT_FALSE(BobTakes(kItem));
    EXPECT_EQ(m_user, QStringLiteral("alice"));
}

TEST_F(AuthSvrLockReconnectTest, ALockAnotherUserTookWhileTheLinkWasDownIsReportedLost)
{
    tw::test::LogCapture log;
    BreakLink();
    QTimer::singleShot(150ms, [&] {
        ASSERT_TRUE(m_bed.Server().Start());
        LogOnBob();
        EXPECT_TRUE(BobTakes(kItem));
    });
    Reconnect();

    const QString lost = QStringLiteral(
        "The lock on \"Disk Space\" in Standard Displays was lost with the connection: user bob using computer BOB-PC "
        "holds it now.");
    bool reported = false;
    for (const CLogEntry* entry : log.WithTitle(QStringLiteral("Authorization Server")))
        reported = reported || entry->GetLines().contains(lost);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(m_client->TakeLock(4, kItem, kLibrary, m_user, m_computer));
    EXPECT_EQ(m_user, QStringLiteral("bob"));
}

// The cycle's messages and whether Cancel may be pressed with each.
struct Step {
    QString message;
    bool cancel;
    bool operator==(const Step&) const = default;
};

std::vector<Step> runUntilFirstFailure(CAuthSvrClient& client, const QString& error)
{
    CAuthSvrReconnector reconnector(client, kFast);
    std::vector<Step> steps;
    QEventLoop loop;
    QObject::connect(&reconnector, &CAuthSvrReconnector::messageChanged, &loop, [&](const QString& message) {
        steps.push_back({ message, reconnector.CanCancel() });
    });
    QObject::connect(&reconnector, &CAuthSvrReconnector::cancelEnabledChanged, &loop, [&](bool enabled) {
        if (enabled) {
            steps.back().cancel = true;
            reconnector.Cancel();
        }
    });
    QObject::connect(&reconnector, &CAuthSvrReconnector::finished, &loop, &QEventLoop::quit);
    reconnector.Start(error);
    loop.exec();
    return steps;
}

TEST_F(AuthSvrReconnectTest, CancelIsPossibleOnlyBetweenAttempts)
{
    ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
    BreakLink();
    const QString target = QStringLiteral("Connecting to 127.0.0.1 port ") + m_bed.Port();
    EXPECT_EQ(runUntilFirstFailure(*m_client, QString()),
        (std::vector<Step> { { QStringLiteral("Connection lost"), false }, { target, false },
            { QStringLiteral("Connection refused."), true } }));
    EXPECT_EQ(runUntilFirstFailure(*m_client, QStringLiteral("Disconnection")).front().message,
        QStringLiteral("Disconnection"));
}

TEST_F(AuthSvrReconnectTest, AFailedSecureLinkIsShownAsSuch)
{
    ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
    m_bed.SetConsoleKeys({ "other key" });
    const std::vector<Step> steps = runUntilFirstFailure(*m_client, QString());
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(
        steps[2].message, QStringLiteral("Securing link: Console <-> Authorization Server security key mismatch."));
}

} // namespace auth_svr_reconnect_test
} // namespace tw::connections::testing
