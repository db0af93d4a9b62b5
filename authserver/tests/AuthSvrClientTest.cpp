// The server's client of another authorization server, driven through the
// real program's clone option (-SC) against a scripted peer on loopback
// whose replies are not always the answer to the request being read.
// Nothing in a reply names its request beyond the opcode, so the client
// must never read such a reply as the next request's answer.

#include "authserver/tests/ServerProcess.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/CommsHost.h"
#include "common/net/SocketOptions.h"
#include "common/net/WireFormat.h"
#include "common/security/InstallationKey.h"
#include "common/security/SealedKey.h"
#include "platform/posix/PollUntil.h"
#include "platform/posix/WriteAll.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <thread>

namespace tw::authserver::testing {
namespace auth_svr_client_test {

namespace authsvr = tw::net::authsvr;

const std::string kKey = "AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA";
constexpr std::uint32_t kDomainId = 0xD0;
constexpr auto kPatience = std::chrono::seconds(20);

// How the peer departs from a sound server.
enum class Fault {
    None,
    // The domain reply goes out twice in one write.
    DomainReplyTwice,
    // The clone request is answered with a reply of the domain request.
    CloneAnsweredAsDomain,
    // The version reply's header claims a size no message has, so the
    // exchange fails; its whole reply comes only with the next request.
    VersionReplyLate,
};

// The fields of a sound server's reply to `request`, into `reply`.
void answer(const net::CAuthSvrMessage& request, std::uint32_t opcode, net::CAuthSvrMessage& reply)
{
    reply.Reset(opcode);
    reply.Put(authsvr::reply::kStatus, 1);
    if (opcode == authsvr::kGetServerVersion) {
        reply.Put(authsvr::server_version::kVersion, 7);
        return;
    }
    if (opcode == authsvr::kGetDomainInfo) {
        reply.Put(authsvr::domain_info::kEnhancedSecurity, true);
        reply.Put(authsvr::domain_info::kDomainId, kDomainId);
        return;
    }
    const std::uint32_t nonce = request.Get(authsvr::installation_key::kNonce);
    const security::CInstallationKey key(kKey);
    const auto sealed = [&](const std::string& text) {
        const auto bytes = security::SealKeyText(text, nonce, key.CipherHalf());
        return bytes ? security::BytesToHex(*bytes) : std::string();
    };
    reply.Put(authsvr::installation_key::kMaintenanceKeys, { sealed("m0") });
    reply.Put(authsvr::installation_key::kInternalKeys, { sealed("i0") });
    reply.Put(authsvr::installation_key::kDomainId, kDomainId);
    reply.Put(authsvr::installation_key::kDomainName, "Finance");
}

void sendTwice(int socket, net::CAuthSvrMessage& reply)
{
    // Corked, the copy reaches the client with the reply, before its next request.
    const int cork = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_CORK, &cork, sizeof cork);
    std::string error;
    reply.Send(socket, error);
    const std::span<const std::uint8_t> image = reply.GetImage();
    (void)writeAll(socket, image.data(), image.size());
    const int uncork = 0;
    ::setsockopt(socket, IPPROTO_TCP, TCP_CORK, &uncork, sizeof uncork);
}

// A header that claims a message past every size limit.
void sendOversizedHeader(int socket, std::uint32_t opcode)
{
    std::array<std::uint8_t, net::kHeaderSize> header {};
    net::storeLe32(header.data() + net::kTotalSizeOffset, 0xFFFFFFF0u);
    net::storeLe32(header.data() + net::kOpcodeOffset, opcode);
    (void)writeAll(socket, header.data(), header.size());
}

// Serves one connection on 127.0.0.1 on a thread of its own; ends when the
// client hangs up, or when no client came or spoke for kPatience.
class ScriptedPeer {
public:
    explicit ScriptedPeer(Fault fault)
        : m_fault(fault)
        , m_thread([this] { serve(); })
    {
    }
    ~ScriptedPeer() { m_thread.join(); }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    std::uint16_t Port() const { return m_listener.port; }

private:
    void serve()
    {
        if (pollUntil(m_listener.socket.get(), POLLIN, std::chrono::steady_clock::now() + kPatience) <= 0)
            return;
        const UniqueFd client(::accept4(m_listener.socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client.isValid())
            return;
        net::CSocketOptions(client.get()).SetRecvTimeoutMs(20'000);
        net::CAuthSvrMessage request(net::TransportPolicy::server(), net::stderrCommsHost());
        net::CAuthSvrMessage reply(net::TransportPolicy::server(), net::stderrCommsHost());
        bool versionOwed = false;
        std::string error;
        while (request.Receive(client.get(), error)) {
            const std::uint32_t opcode = request.GetOpcode();
            if (versionOwed) {
                answer(request, authsvr::kGetServerVersion, reply);
                reply.Send(client.get(), error);
                versionOwed = false;
            }
            if (m_fault == Fault::VersionReplyLate && opcode == authsvr::kGetServerVersion) {
                sendOversizedHeader(client.get(), opcode);
                versionOwed = true;
                continue;
            }
            const bool asDomain = m_fault == Fault::CloneAnsweredAsDomain && opcode == authsvr::kUseInstallationKey;
            answer(request, asDomain ? authsvr::kGetDomainInfo : opcode, reply);
            if (m_fault == Fault::DomainReplyTwice && opcode == authsvr::kGetDomainInfo)
                sendTwice(client.get(), reply);
            else
                reply.Send(client.get(), error);
        }
    }

    Fault m_fault;
    testsupport::ListeningSocket m_listener = testsupport::listenLoopback();
    std::thread m_thread;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(AuthSvrClientTest, RepliesNoRequestAwaitsAreNotTakenAsTheAnswer)
{
    const std::string notCloned = "\nEnhanced security keys have NOT been cloned.\n";
    struct Case {
        const char* name;
        Fault fault;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        { "a sound server", Fault::None, 0,
            "1 key(s) installed for domain Finance (ID=000000d0).\n"
            "Enhanced security keys have been cloned successfully.\n" },
        { "a reply sent twice", Fault::DomainReplyTwice, 2,
            "The Authorization Server sent a message that no request asked for." + notCloned },
        { "a reply to another request", Fault::CloneAnsweredAsDomain, 2,
            "The Authorization Server answered request 20 with a reply to request 21." + notCloned },
        { "a reply after its exchange failed", Fault::VersionReplyLate, 2,
            "Not connected to an Authorization Server." + notCloned },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerProcess target;
        const std::size_t before = target.Output().size();
        {
            ScriptedPeer peer(c.fault);
            ASSERT_NE(peer.Port(), 0);
            EXPECT_EQ(target.Run({ "-SC", "127.0.0.1:" + std::to_string(peer.Port()) + ":" + kKey }), c.exitCode);
        }
        const std::string output = target.Output().substr(before);
        EXPECT_TRUE(contains(output, c.output)) << output;
    }
}

} // namespace auth_svr_client_test
} // namespace tw::authserver::testing
