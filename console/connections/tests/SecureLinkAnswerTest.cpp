// The server's answers to the console's challenge as a stand-in gives them:
// the console's key proves itself only by its whole encrypted challenge.

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/connections/tests/ScriptedAuthPeer.h"

#include "common/net/Blowfish.h"
#include "common/net/ProtocolConstants.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace secure_link_answer_test {

struct AnswerCase {
    const char* name;
    int change; // -1: the answer one byte short; else the byte turned over, or none past 63
    bool secured;
};

// Answers the console's challenge with its copy under the console's first
// key, changed as the case says, and takes any response.
ScriptedAuthPeer::Script answeringServer(const AnswerCase& answer)
{
    return [answer](net::CAuthSvrMessage& message) {
        const std::uint32_t opcode = message.GetOpcode();
        std::vector<std::uint8_t> encrypted = message.Get(authsvr::handshake::kChallenge);
        message.Clear();
        message.Put(authsvr::reply::kStatus, 1);
        if (opcode == authsvr::kSvrChallenge) {
            net::CBlowfish cipher;
            cipher.SetKeyText(std::string(net::kAuthServerLabel) + kServerKeys[0]);
            cipher.Encrypt(encrypted.data(), encrypted.size());
            if (answer.change < 0)
                encrypted.pop_back();
            else if (static_cast<std::size_t>(answer.change) < encrypted.size())
                encrypted[static_cast<std::size_t>(answer.change)] ^= 0xFF;
            message.Put(authsvr::handshake::kResponses, encrypted.data(), encrypted.size());
            message.Put(authsvr::handshake::kResponseCount, 1u);
            message.Put(authsvr::handshake::kChallenge, std::vector<std::uint8_t>(64, 7).data(), 64);
        } else if (opcode == authsvr::kSvrResponse) {
            message.Put(authsvr::handshake::kKeyNumber, 1u);
        } else {
            message.Put(authsvr::server_version::kVersion, 1);
        }
    };
}

TEST(SecureLinkAnswerTest, OnlyTheWholeEncryptedChallengeProvesTheServersKey)
{
    const AnswerCase cases[] = {
        { "the whole answer", 64, true },
        { "its first byte changed", 0, false },
        { "its last byte changed", 63, false },
        { "one byte short", -1, false },
    };
    for (const AnswerCase& answer : cases) {
        SCOPED_TRACE(answer.name);
        ScriptedAuthPeer peer(answeringServer(answer));
        AuthSvrTestBed bed;
        const auto client = bed.MakeClient();
        QString error;
        ASSERT_TRUE(client->Connect(QStringLiteral("127.0.0.1"), QString::number(peer.Port()), error))
            << error.toStdString();
        EXPECT_EQ(client->SecureLink(error), answer.secured) << error.toStdString();
        if (!answer.secured) {
            EXPECT_EQ(error, QStringLiteral("Console <-> Authorization Server security key mismatch."));
        }
    }
}

} // namespace secure_link_answer_test
} // namespace tw::connections::testing
