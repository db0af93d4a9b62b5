// Replies that are not the answer to the request being read: a copy of the
// reply before, a reply with another request's opcode, and a reply that
// came only after its request had failed.
// Nothing in a reply names its request, so the client must never read one
// as the next request's answer.

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/connections/tests/ScriptedAuthPeer.h"

#include "common/net/SocketOptions.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_stale_reply_test {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kNone = QStringLiteral("none");

// Answers the connect requests like a server without a domain and the
// setting "Colour" with "blue", "Shape" with "round"; the answer about
// "Colour" waits for `release` first.
ScriptedAuthPeer::Script settingsServer(std::shared_future<void> release)
{
    return [release](net::CAuthSvrMessage& message) {
        const bool setting = message.GetOpcode() == authsvr::kRegGetString;
        const std::string entry = setting ? message.Get(authsvr::setting::kEntry) : std::string();
        if (entry == "Colour" && release.valid())
            release.wait_for(std::chrono::minutes(1));
        message.Clear();
        message.Put(authsvr::reply::kStatus, 1);
        if (setting)
            message.Put(authsvr::setting::kTextValue, entry == "Colour" ? "blue" : "round");
        else
            message.Put(authsvr::server_version::kVersion, 1);
    };
}

TEST(AuthSvrStaleReplyTest, ACopyOfTheReplyBeforeIsNotTheNextAnswer)
{
    ScriptedAuthPeer peer(settingsServer({}));
    peer.AnswerTwice(authsvr::kRegGetString);
    AuthSvrTestBed bed;
    const auto client = bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, QString::number(peer.Port()), error)) << error.toStdString();
    EXPECT_EQ(client->RegGetString(QStringLiteral("Colour"), kNone).toStdString(), "blue");

    // The copy of "blue" waits on the connection: the link is out of step.
    EXPECT_EQ(client->RegGetString(QStringLiteral("Shape"), kNone).toStdString(), "none");
    EXPECT_EQ(client->GetSocket(), net::kInvalidSocket);
}

// A reply with another request's opcode answers an earlier request.
TEST(AuthSvrStaleReplyTest, AReplyToAnotherRequestIsNotTheAnswer)
{
    const ScriptedAuthPeer::Script answers = settingsServer({});
    ScriptedAuthPeer peer([answers](net::CAuthSvrMessage& message) {
        const bool setting = message.GetOpcode() == authsvr::kRegGetString;
        answers(message);
        if (setting)
            message.SetOpcode(authsvr::kRegGetInt);
    });
    AuthSvrTestBed bed;
    const auto client = bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, QString::number(peer.Port()), error)) << error.toStdString();
    EXPECT_EQ(client->RegGetString(QStringLiteral("Colour"), kNone).toStdString(), "none");
    EXPECT_EQ(client->GetSocket(), net::kInvalidSocket);
}

TEST(AuthSvrStaleReplyTest, AReplyAfterItsRequestFailedIsNotTheNextAnswer)
{
    std::promise<void> gaveUp;
    ScriptedAuthPeer peer(settingsServer(gaveUp.get_future().share()));
    AuthSvrTestBed bed;
    const auto client = bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, QString::number(peer.Port()), error)) << error.toStdString();
    ASSERT_TRUE(net::CSocketOptions(client->GetSocket()).SetRecvTimeoutMs(100));

    const QString colour = client->RegGetString(QStringLiteral("Colour"), kNone);
    // "blue" goes out now, before the peer reads the next request.
    gaveUp.set_value();
    EXPECT_EQ(colour.toStdString(), "none");
    EXPECT_EQ(client->RegGetString(QStringLiteral("Shape"), kNone).toStdString(), "none");
}

} // namespace auth_svr_stale_reply_test
} // namespace tw::connections::testing
