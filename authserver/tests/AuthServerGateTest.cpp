// The authentication gate and the challenge and response, against the real
// server over loopback.

#include "authserver/tests/ServerFixture.h"

#include "common/net/Blowfish.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/WireFormat.h"
#include "testing/FipsOnlyDefaults.h"
#include "testing/HostProcesses.h"
#include "testing/TempFolder.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace tw::authserver::testing {
namespace auth_server_gate_test {

namespace authsvr = tw::net::authsvr;

const std::string kShortError = "Security error - please upgrade client.";
const std::string kEncryptionError
    = "Security error - please upgrade client and ensure encryption is set to 'Most secure'.";
const std::string kMismatchText = "Authorization Server <-> Client security key mismatch.";

using Lines = std::vector<std::string>;

class GateTest : public ServerFixture { };

TEST_F(GateTest, UnauthenticatedRequestsGetTheSecurityError)
{
    auto client = Connect();
    constexpr std::uint32_t kUnknownOpcode = 17;
    for (const std::uint32_t opcode : { +authsvr::kRegGetInt, +authsvr::kRegGetString, +authsvr::kRegisterUser,
             +authsvr::kReadFile, +authsvr::kWriteFile, +authsvr::kGetUsers, +authsvr::kSendKeys,
             +authsvr::kSaveStatusReport, +authsvr::kTakeLock, +authsvr::kHasLibraryChanged, kUnknownOpcode }) {
        client->Request(opcode).Put(authsvr::setting::kEntry, "entry");
        ASSERT_TRUE(client->Transact()) << opcode;
        EXPECT_EQ(client->Status(), 0u) << opcode;
        EXPECT_EQ(client->Text(), kShortError) << opcode;
    }
}

TEST_F(GateTest, HandshakeNeedsEncryption)
{
    auto client = Connect();
    for (const std::uint32_t mode : { 0u, 1u, 5u }) {
        client->Request(authsvr::kSvrChallenge);
        ASSERT_TRUE(client->SendRaw(mode));
        ASSERT_TRUE(client->Receive()) << mode;
        EXPECT_EQ(client->Status(), 0u) << mode;
        EXPECT_EQ(client->Text(), kEncryptionError) << mode;
    }
}

TEST_F(GateTest, AuthenticatedButUnencryptedGetsTheEncryptionError)
{
    auto client = Connect();
    ASSERT_TRUE(client->SecureLink(kServerKeys, false));
    client->Request(authsvr::kRegGetInt).Put(authsvr::setting::kEntry, "entry");
    ASSERT_TRUE(client->SendRaw(net::kModeInverted));
    ASSERT_TRUE(client->Receive());
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(), kEncryptionError);
}

TEST_F(GateTest, UnknownOpcodeOnlyWhenAuthenticated)
{
    auto client = Connect();
    ASSERT_TRUE(client->SecureLink(kServerKeys, false));
    client->Request(17);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(), "Unknown Operation Request (17)");
}

TEST_F(GateTest, EmptyRequestGetsNoReply)
{
    auto client = Connect();
    ASSERT_TRUE(client->SecureLink(kServerKeys, false));
    client->Request(authsvr::kEmptyRequest);
    ASSERT_TRUE(client->SendOnly());
    client->Request(authsvr::kGetServerVersion);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Message().GetOpcode(), +authsvr::kGetServerVersion);
    EXPECT_EQ(client->Message().Get(authsvr::server_version::kVersion), 1u);
}

TEST_F(GateTest, MalformedEmptyRequestGetsNoReplyEither)
{
    auto client = Connect();
    ASSERT_TRUE(client->SecureLink(kServerKeys, false));
    // A BOOL record with index 3: this kind has BOOL slots 0 to 2 only.
    client->Request(authsvr::kEmptyRequest).PutBool(3, true);
    ASSERT_TRUE(client->SendOnly());
    client->Request(authsvr::kGetServerVersion);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Message().GetOpcode(), +authsvr::kGetServerVersion);
    EXPECT_EQ(client->Message().Get(authsvr::server_version::kVersion), 1u);
}

TEST_F(GateTest, LargeMessagesOnlyAfterAuthentication)
{
    const Lines lines(3, std::string(700'000, 'x'));
    auto stranger = Connect();
    stranger->SetReceiveTimeout(std::chrono::seconds(10));
    stranger->Request(authsvr::kGetServerVersion).PutStringArray(0, lines);
    // The server may close before the whole request is sent.
    stranger->SendOnly();
    EXPECT_TRUE(stranger->PeerClosed());

    auto admin = LogOn("Admin");
    admin->Request(authsvr::kWriteFile).Put(authsvr::file::kSystemArea, true);
    admin->Message().Put(authsvr::file::kFileName, "Large.txt");
    admin->Message().Put(authsvr::file::kLines, lines);
    ASSERT_TRUE(admin->Transact());
    EXPECT_EQ(admin->Status(), 1u) << admin->Text();
    EXPECT_EQ(m_server.Folder().read("program/System/Large.txt").size(), 3 * 700'000u + 4);
}

TEST_F(GateTest, OpenRequests)
{
    auto client = Connect();
    client->Request(authsvr::kGetDomainInfo);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 1u);
    EXPECT_FALSE(client->Message().Get(authsvr::domain_info::kEnhancedSecurity));

    client->Request(authsvr::kNewSession);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 1u);
    EXPECT_EQ(client->Message().Get(authsvr::status_report::kSessionId), 1u);

    client->Request(authsvr::kUseInstallationKey);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(), "This Authorization Server is not configured with Installation Key support.");
}

TEST_F(GateTest, ConfigFlagsAnswerInTheRequestsMode)
{
    auto client = Connect();
    client->Request(authsvr::kGetConfigFlags);
    ASSERT_TRUE(client->SendRaw(net::kModeNone));
    ASSERT_TRUE(client->Receive());
    EXPECT_EQ(client->Message().GetEncryption(), net::kModeNone);
    EXPECT_EQ(client->Message().Get(authsvr::config_flags::kFlags), 7u);

    client->Request(authsvr::kGetConfigFlags);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Message().GetEncryption(), net::kModeMessageKey);
    EXPECT_EQ(client->Message().Get(authsvr::reply::kStatus), 1u);
}

TEST_F(GateTest, ChallengeLengthAndKeyChecks)
{
    auto client = Connect();
    const std::vector<std::uint8_t> twelve(12, 7);
    client->Request(authsvr::kSvrChallenge).Put(authsvr::handshake::kChallenge, twelve.data(), twelve.size());
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(), "Invalid challenge length.");

    client->Request(authsvr::kSvrChallenge).Put(authsvr::handshake::kUseDomainKeys, true);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(), "No security keys defined.");

    client->Request(authsvr::kSvrChallenge);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 1u);
    EXPECT_EQ(client->Message().Get(authsvr::handshake::kResponseCount), 2u);
    EXPECT_EQ(client->Message().Get(authsvr::handshake::kChallenge).size(), 64u);
    EXPECT_EQ(client->Message().Get(authsvr::handshake::kCompanion).size(), 32u);
}

// With no descriptor free the server cannot open its key store: the
// challenge says so rather than that no keys are defined, and once
// descriptors are free again the same link succeeds.
TEST_F(GateTest, AKeyStoreThatCannotBeReadIsNotTakenForOneWithoutKeys)
{
    auto client = Connect();
    // An answer first shows the server has taken the link in: one still in
    // the listen queue would need a descriptor past the limit set below.
    client->Request(authsvr::kRegGetInt).Put(authsvr::setting::kEntry, "entry");
    ASSERT_TRUE(client->Transact());
    ASSERT_EQ(client->Text(), kShortError);
    const pid_t server = m_server.Pid();
    rlimit previous {};
    ASSERT_EQ(::prlimit(server, RLIMIT_NOFILE, nullptr, &previous), 0) << std::strerror(errno);
    const rlimit full { static_cast<rlim_t>(testsupport::lowestFreeDescriptor(server)), previous.rlim_max };
    ASSERT_EQ(::prlimit(server, RLIMIT_NOFILE, &full, nullptr), 0) << std::strerror(errno);
    std::string error;
    EXPECT_FALSE(client->SecureLink(kServerKeys, true, &error));
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(error, "The security keys could not be read.");

    ASSERT_EQ(::prlimit(server, RLIMIT_NOFILE, &previous, nullptr), 0) << std::strerror(errno);
    EXPECT_TRUE(client->SecureLink(kServerKeys, true, &error)) << error;
}

TEST_F(GateTest, WrongKeyDoesNotAuthenticate)
{
    auto client = Connect();
    std::string error;
    EXPECT_FALSE(client->SecureLink({ "not a server key" }, true, &error));
    EXPECT_EQ(error, kMismatchText);
    client->Request(authsvr::kRegGetInt);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Text(), kShortError);
}

// The response the first server key gives to a server challenge block.
std::vector<std::uint8_t> answerTo(std::vector<std::uint8_t> block)
{
    net::CBlowfish cipher;
    cipher.SetKeyText(std::string(net::kAuthClientLabel) + kServerKeys[0]);
    cipher.Encrypt(block.data(), block.size());
    return block;
}

// Sends opcode 14 and returns the server's challenge block (empty when the
// request failed).
std::vector<std::uint8_t> takeChallenge(AuthTestClient& client)
{
    const std::vector<std::uint8_t> challenge(64, 0x5A);
    const std::vector<std::uint8_t> companion(32, 0xA5);
    client.Request(authsvr::kSvrChallenge).Put(authsvr::handshake::kChallenge, challenge.data(), challenge.size());
    client.Message().Put(authsvr::handshake::kCompanion, companion.data(), companion.size());
    client.Message().Put(authsvr::handshake::kUseDomainKeys, false);
    if (!client.Transact() || client.Status() != 1)
        return {};
    return client.Message().Get(authsvr::handshake::kChallenge);
}

// Sends opcode 15 with one response; the reply's status.
std::uint32_t sendResponse(AuthTestClient& client, const std::vector<std::uint8_t>& response)
{
    client.Request(authsvr::kSvrResponse).Put(authsvr::handshake::kResponses, response.data(), response.size());
    client.Message().Put(authsvr::handshake::kResponseCount, 1);
    client.Message().Put(authsvr::handshake::kUseDomainKeys, false);
    EXPECT_TRUE(client.Transact());
    return client.Status();
}

// Before any challenge the connection's block holds zeros, whose answer is
// fixed for a key: it must not authenticate, not even after a later opcode 14.
TEST_F(GateTest, ResponseBeforeChallengeDoesNotMatch)
{
    auto client = Connect();
    EXPECT_EQ(sendResponse(*client, answerTo(std::vector<std::uint8_t>(64, 0))), 0u);
    EXPECT_EQ(client->Text(), kMismatchText);
    EXPECT_EQ(client->Message().Get(authsvr::handshake::kKeyNumber), 0u);
    ASSERT_EQ(takeChallenge(*client).size(), 64u);
    client->Request(authsvr::kRegGetInt);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Text(), kShortError);
}

// Every byte of a response counts (the server compares them in constant
// time), and each challenge is answered once: a second response to it, even
// the right one seen on the way, is refused like a wrong one.
TEST_F(GateTest, EveryByteOfAResponseCountsAndAChallengeIsAnsweredOnce)
{
    auto client = Connect();
    const struct {
        int wrongByte; // -1: the right response
        std::uint32_t status;
    } cases[] = { { 0, 0 }, { 63, 0 }, { -1, 1 } };
    for (const auto& one : cases) {
        const std::vector<std::uint8_t> block = takeChallenge(*client);
        ASSERT_EQ(block.size(), 64u);
        std::vector<std::uint8_t> response = answerTo(block);
        if (one.wrongByte >= 0)
            response[static_cast<std::size_t>(one.wrongByte)] ^= 1;
        EXPECT_EQ(sendResponse(*client, response), one.status) << "byte " << one.wrongByte;
        EXPECT_EQ(client->Text(), kMismatchText);
        EXPECT_EQ(client->Message().Get(authsvr::handshake::kKeyNumber), one.status);
        if (one.status == 1) {
            EXPECT_EQ(sendResponse(*client, response), 0u) << "replayed";
            EXPECT_EQ(client->Text(), kMismatchText);
            EXPECT_EQ(client->Message().Get(authsvr::handshake::kKeyNumber), 0u);
        }
    }
}

// A server on a system whose OpenSSL offers no MD5, with a key set while
// MD5 was still offered.
class GateWithoutMd5 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_server.Run({ "-K0", kServerKeys[0] }), 0);
        m_server.AddEnvironment({ testsupport::FipsOnlyEnvironment(m_openSslFolder) });
        ASSERT_TRUE(m_server.Start()) << m_server.Output();
    }

    const testsupport::TempFolder m_openSslFolder { "tw-fips-only" };
    ServerProcess m_server;
};

// Without MD5 the server can neither read its keys nor agree session
// strings: the request is refused with that reason and logged, and the
// server goes on serving.
TEST_F(GateWithoutMd5, HandshakeRequestsAreRefusedAndTheServerGoesOn)
{
    AuthTestClient client(m_server.Port());
    std::string error;
    EXPECT_FALSE(client.SecureLink(kServerKeys, true, &error));
    EXPECT_NE(error.find("MD5 is not available on this system"), std::string::npos) << error;
    client.Request(authsvr::kGetServerVersion);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().Get(authsvr::server_version::kVersion), 1u);
    EXPECT_NE(m_server.Output().find("MD5 is not available on this system"), std::string::npos) << m_server.Output();
}

// A response to no challenge is refused before the server reads a key or
// makes a digest: without MD5 it is still the mismatch, not a refusal for
// want of MD5, and no refusal is logged.
TEST_F(GateWithoutMd5, AResponseToNoChallengeIsRefusedBeforeAnyKeyIsRead)
{
    AuthTestClient client(m_server.Port());
    EXPECT_EQ(sendResponse(client, answerTo(std::vector<std::uint8_t>(64, 0))), 0u);
    EXPECT_EQ(client.Text(), kMismatchText);
    EXPECT_EQ(client.Message().Get(authsvr::handshake::kKeyNumber), 0u);
    client.Request(authsvr::kGetServerVersion);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(m_server.Output().find("Request 15 refused"), std::string::npos) << m_server.Output();
}

TEST_F(GateTest, SecureLinkThenModeThreeReplies)
{
    auto client = Connect();
    ASSERT_TRUE(client->SecureLink({ "unknown", kServerKeys[1] }, true));
    client->Request(authsvr::kRegGetInt).Put(authsvr::setting::kIntValue, 42);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Message().GetEncryption(), net::kModeSessionKey);
    EXPECT_EQ(client->Text(), "No user is registered on this connection.");
    EXPECT_EQ(client->Message().Get(authsvr::setting::kIntValue), 42u);
}

TEST_F(GateTest, MalformedRequestIsAnsweredAndTheNextOneServed)
{
    auto client = Connect();
    ASSERT_TRUE(client->SecureLink(kServerKeys, false));
    // A BOOL record with index 3: this kind has BOOL slots 0 to 2 only.
    client->Request(authsvr::kGetServerVersion).PutBool(3, true);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(), "The request could not be decoded.");
    client->Request(authsvr::kGetServerVersion);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Message().Get(authsvr::server_version::kVersion), 1u);
}

TEST_F(GateTest, BodyThatDoesNotInflateIsNotServed)
{
    // A well-formed UINT record, sent as if it were a compressed body.
    std::vector<std::uint8_t> request(16 + 20, 0);
    net::storeLe32(request.data(), static_cast<std::uint32_t>(request.size()));
    net::storeLe32(request.data() + 8, net::kFlagCompressionRequested | net::kFlagCompressed);
    net::storeLe32(request.data() + 12, 19);
    net::storeLe32(request.data() + 20, net::DT_UINT);
    net::storeLe32(request.data() + 28, 4);
    net::storeLe32(request.data() + 32, 5);
    auto client = Connect();
    ASSERT_TRUE(client->SendBytes(request));
    ASSERT_TRUE(client->Receive());
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(), "The request could not be decoded.");
}

TEST_F(GateTest, RawRequestOfAnUnknownKindIsUnsupported)
{
    auto client = Connect();
    std::vector<std::uint8_t> request(552, 0);
    net::storeLe32(request.data(), 552);
    net::storeLe32(request.data() + 12, 1000);
    net::storeLe32(request.data() + 28, 3);
    ASSERT_TRUE(client->SendBytes(request));
    const std::vector<std::uint8_t> reply = client->ReceiveBytes(832);
    ASSERT_EQ(reply.size(), 832u);
    EXPECT_EQ(net::loadLe32(reply.data()), 832u);
    EXPECT_EQ(net::loadLe32(reply.data() + 32), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(reply.data() + 36), "Unsupported operation.");
}

} // namespace auth_server_gate_test
} // namespace tw::authserver::testing
