// The connection of the authorization-server client: what Connect learns
// from the real server, how it fails, and the port text.

#include "console/connections/tests/AuthSvrTestBed.h"

#include "console/connections/AuthSvrSocket.h"
#include "console/connections/ConsoleCommsHost.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_client_test {

const QString kLoopback = QStringLiteral("127.0.0.1");

// Checks what the client knows after connecting to a server started with the bed's defaults.
// Domain information is present although the server belongs to no domain, so HasDomainInfo and
// HasDomain differ and the domain ID is 0.
TEST(AuthSvrClientTest, ConnectReadsTheServerFacts)
{
    AuthSvrTestBed bed;
    ASSERT_TRUE(bed.StartServer());
    const auto client = bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, bed.Port(), error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(client->GetServerVersion(), 1u);
    EXPECT_TRUE(client->HasDomainInfo());
    EXPECT_FALSE(client->HasDomain());
    EXPECT_EQ(client->GetDomainId(), 0u);
    EXPECT_NE(client->GetStatusSessionId(), 0u);
    EXPECT_TRUE(client->AreLocksSupported());
    EXPECT_TRUE(client->IsServerProxy()); // the server's proxy option is on unless configured off
    EXPECT_EQ(client->GetEncryption(), net::kModeMessageKey);
    EXPECT_EQ(client->GetAddress(), kLoopback);
    EXPECT_EQ(client->GetPort(), bed.Port());
}

// The counterpart of the default case above: with the option off only the proxy fact changes, and
// locks are still supported.
TEST(AuthSvrClientTest, ConnectReportsTheServerProxyOptionOff)
{
    AuthSvrTestBed bed({ "proxy 0" });
    ASSERT_TRUE(bed.StartServer());
    const auto client = bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, bed.Port(), error)) << error.toStdString();
    EXPECT_FALSE(client->IsServerProxy());
    EXPECT_TRUE(client->AreLocksSupported());
}

TEST(AuthSvrClientTest, PortTextTakesItsLeadingDigits)
{
    // The cases cover both ends of the rule: leading zeros are harmless, a blank or letter in
    // front stops the loop before the first digit, 65535 is the last value accepted, and the
    // eleven nines would not fit 32 bits if they were read to the end.
    const struct {
        const char* text;
        std::uint16_t port;
    } cases[] = { { "7250", 7250 }, { "72x", 72 }, { "0072", 72 }, { "", 0 }, { "x72", 0 }, { " 72", 0 },
        { "65535", 65535 }, { "65536", 0 }, { "99999999999", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePortText(QString::fromLatin1(c.text)), c.port) << c.text;
}

TEST(AuthSvrClientTest, ConnectFailuresGiveTheSystemMessageAndKeepTheTarget)
{
    AuthSvrTestBed bed; // never started: nothing listens on its port
    const auto client = bed.MakeClient();
    // An empty port text parses to 0, so the second case is refused by the system like a port
    // without a listener. The name in the third ends in the reserved domain "invalid", which does
    // not resolve.
    const struct {
        QString address;
        QString port;
        QString error;
    } cases[] = {
        { kLoopback, bed.Port(), QStringLiteral("Connection refused.") },
        { kLoopback, QString(), QStringLiteral("Connection refused.") },
        { QStringLiteral("no-such-host.invalid"), bed.Port(), QStringLiteral("Host not found.") },
    };
    // One client serves all the cases, so each failure must also replace the address and port kept
    // from the case before, and leave neither a socket nor a server version behind.
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(client->Connect(c.address, c.port, error));
        EXPECT_EQ(error, c.error) << c.address.toStdString();
        EXPECT_EQ(client->GetSocket(), net::kInvalidSocket);
        EXPECT_EQ(client->GetAddress(), c.address);
        EXPECT_EQ(client->GetPort(), c.port);
        EXPECT_EQ(client->GetServerVersion(), 0u);
    }
}

TEST(AuthSvrClientTest, WithoutAReconnectHandlerALostServerIsAPlainError)
{
    AuthSvrTestBed bed;
    ASSERT_TRUE(bed.StartServer());
    const auto client = bed.MakeClient();
    int exits = 0;
    client->SetExitHandler([&](int) { ++exits; });
    ASSERT_TRUE(bed.LogOn(*client, QStringLiteral("alice")));
    // Stores a value while the server is running, so that "none" further down shows the default
    // returned by a failed read and not a value that never existed.
    ASSERT_TRUE(client->RegSetString(QStringLiteral("Colour"), QStringLiteral("blue")));

    // SIGKILL cannot be handled, so the server gets no chance to end its connections in an orderly
    // way.
    bed.Server().Stop(SIGKILL);
    QStringList lines;
    QString error;
    EXPECT_FALSE(client->ReadFileLines(false, QStringLiteral("Anything.txt"), lines, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(client->RegGetString(QStringLiteral("Colour"), QStringLiteral("none")), QStringLiteral("none"));
    // Losing the server must neither call the exit handler nor leave a reconnect marked as
    // running; the failed request is the only sign.
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(client->IsReconnecting());
}

// No server is started and Connect is never called, so the text comes from the client's own check
// of its socket.
TEST(AuthSvrClientTest, RequestsBeforeConnectFailAtOnce)
{
    AuthSvrTestBed bed;
    const auto client = bed.MakeClient();
    QString error;
    EXPECT_FALSE(client->Transact(error));
    EXPECT_EQ(error, QStringLiteral("Socket is not connected."));
}

// Counts the traffic notifications the console's host posts.
class TrafficCounter : public QObject {
public:
    // Counts the two registered traffic messages and reports them as handled; other events go on
    // to QObject, so its normal processing is kept.
    bool event(QEvent* event) override
    {
        if (event->type() == shell::MessageRegistry::type(shell::RegisteredMessage::Rx))
            ++received;
        else if (event->type() == shell::MessageRegistry::type(shell::RegisteredMessage::Tx))
            ++sent;
        else
            return QObject::event(event);
        return true;
    }
    int received = 0;
    int sent = 0;
};

// Follows the notifications from the client's connection through the shared host to a registered
// receiver.
TEST(AuthSvrClientTest, TheConsoleHostSignalsTrafficToTheMainWindow)
{
    AuthSvrTestBed bed;
    ASSERT_TRUE(bed.StartServer());
    shell::ReceiverRegistry receivers;
    TrafficCounter window;
    // The counter must be registered before the client connects, since the host drops
    // notifications while it has no registry or window id.
    bed.CommsHost().SetMainWindow(&receivers, receivers.add(&window));
    const auto client = bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, bed.Port(), error));
    // The registry is declared after the bed and so destroyed before it; the host must let go of
    // it first, as the client may outlast this point with traffic of its own.
    bed.CommsHost().SetMainWindow(nullptr, 0);
    // Notifications are posted, so those still queued are delivered here, before the counters are
    // read.
    QCoreApplication::sendPostedEvents();
    // Four exchanges: at least one send call and one read of each reply.
    EXPECT_GE(window.sent, 4);
    EXPECT_GE(window.received, 4);
}

} // namespace auth_svr_client_test
} // namespace tw::connections::testing
