// tw_message_demo: a console and an authorization server exchange messages
// over loopback TCP in encryption modes 0, 2 and 3, with and without
// compression, and print what travelled. Exits 0 when every exchange came
// back intact.

#include "common/net/AuthSvrMessage.h"
#include "common/net/CommsHost.h"
#include "common/net/ConnectTcp.h"
#include "common/net/Md5Digest.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/SessionSocket.h"
#include "common/net/SocketError.h"
#include "platform/posix/UniqueFd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tw::net;

// Both ends derive their session strings from this one value; the key itself is not put into a
// message.
const std::string kDomainKey = "demo domain key";

// One request and reply of the demo, with the settings the console asks for.
struct Round {
    const char* name;
    std::uint32_t mode; // as requested by the console
    bool compression;
};

// The session strings both ends derive from the shared key and the handshake labels.
std::string serverSession()
{
    return CMd5Digest::DigestText(std::string(kAuthServerLabel) + kDomainKey);
}

// Differs from serverSession only in the label, so each direction of the conversation has its own
// string.
std::string clientSession()
{
    return CMd5Digest::DigestText(std::string(kAuthClientLabel) + kDomainKey);
}

// Called by the server to fill the reply and by the console to check it, so it must give the same
// lines on each call. The accented letter takes two bytes in UTF-8 but one in Latin-1, which
// brings a non-ASCII character into the comparison. The space after \xA9 also ends the hex escape;
// a letter from a to f there would be read as part of it.
std::vector<std::string> fileLines()
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i)
        lines.push_back("Line " + std::to_string(i) + " of \"User Accounts.txt\": caf\xC3\xA9 for everyone");
    return lines;
}

// The server: answers each request on the same object, in the request's mode.
void serve(int listener, int rounds)
{
    // Takes the one connection that carries all rounds; main may have connected before this thread
    // runs.
    const tw::UniqueFd connection(accept(listener, nullptr, nullptr));
    CAuthSvrMessage message(TransportPolicy::server(), stderrCommsHost());
    message.SetSendSessionKey(serverSession());
    message.SetReceiveSessionKey(clientSession());
    std::string holder;
    // Ends after the agreed number of rounds, or earlier when a receive fails, as it does once the
    // console has closed its end.
    for (int i = 0; i < rounds && message.Receive(connection.get(), holder); ++i) {
        std::printf("  server: request opcode %u in mode %u, %zu bytes on the wire, file \"%s\"\n", message.GetOpcode(),
            message.GetEncryption(), static_cast<std::size_t>(message.GetSizes().beforeInflating),
            message.Get(authsvr::file::kFileName).c_str());
        const std::vector<std::string> lines = fileLines();
        // The request's values are printed above because the same object now becomes the reply.
        message.Clear();
        message.Put(authsvr::reply::kStatus, 1);
        message.Put(authsvr::file::kLines, lines);
        if (!message.Send(connection.get(), holder))
            std::printf("  server: reply failed: %s\n", holder.c_str());
    }
}

// Runs one exchange and tells whether the reply came back as expected. The reply lands in the
// request object, so the fields and the mode read after SendReceive are the reply's, while the
// sizes before and after compression describe what was sent.
bool runRound(const SessionSocket& link, const Round& round)
{
    CAuthSvrMessage request(TransportPolicy::console(), stderrCommsHost());
    request.SetEncryption(round.mode);
    request.Reset(authsvr::kReadFile);
    request.SetCompression(round.compression);
    request.Put(authsvr::file::kSystemArea, true);
    request.Put(authsvr::file::kFileName, "User Accounts.txt");
    std::string holder;
    if (!request.SendReceive(link, holder)) {
        std::printf("  console: exchange failed: %s\n", holder.c_str());
        return false;
    }
    const MessageSizes& sizes = request.GetSizes();
    // Intact means status 1 and all 60 lines equal and in order; a missing or altered line makes
    // the round fail.
    const bool intact = request.Get(authsvr::reply::kStatus) == 1 && request.Get(authsvr::file::kLines) == fileLines();
    std::printf("  console: request %u bytes, sent as %u; reply in mode %u, %u bytes on the wire%s, %zu lines %s\n",
        sizes.beforeCompression, sizes.afterCompression, request.GetEncryption(), sizes.beforeInflating,
        request.IsCompressed() ? " (compressed)" : "", request.Get(authsvr::file::kLines).size(),
        intact ? "intact" : "DAMAGED");
    return intact;
}

} // namespace

int main()
{
    // The plain rounds use kModeSendPlain, which goes out as mode 0, hence their names.
    const Round rounds[] = {
        { "mode 0 (sent plainly)", kModeSendPlain, false },
        { "mode 0 (sent plainly), compression requested", kModeSendPlain, true },
        { "mode 2", kModeMessageKey, false },
        { "mode 2, compression requested", kModeMessageKey, true },
        { "mode 3", kModeSessionKey, false },
        { "mode 3, compression requested", kModeSessionKey, true },
    };
    // The server gets the same count, so it answers one request per entry and then returns.
    const int roundCount = static_cast<int>(std::size(rounds));

    const tw::UniqueFd listener(socket(AF_INET, SOCK_STREAM, 0));
    // The port stays 0, so bind picks a free one; getsockname then writes the chosen port back
    // into the address for the connect below.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (!listener.isValid() || bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener.get(), 1) != 0
        || getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("listen on 127.0.0.1");
        return 1;
    }
    std::printf("Authorization server listening on 127.0.0.1:%u\n", ntohs(address.sin_port));
    // Connects before the server thread exists: the listening socket's backlog completes the
    // connection without an accept. A failed connect can therefore return directly, with no
    // joinable thread left behind, whose destruction would terminate the program.
    TcpConnection connection = ConnectTcp("127.0.0.1", ntohs(address.sin_port), {});
    if (!connection) {
        std::printf("connect to 127.0.0.1: %s\n", CSocketError(connection.socketError).text().c_str());
        return 1;
    }
    // The thread borrows the listener's descriptor, which stays open because main joins the thread
    // before the listener is destroyed.
    std::thread server(serve, listener.get(), roundCount);
    // Mode 3 takes the console's session strings from the link.
    SessionSocket client(std::move(connection.socket));
    // These are the two strings serve sets, seen from the other end: the one the server receives
    // with comes first, the one it sends with second.
    CNetMessage::SetSocketSessionKeys(client, clientSession(), serverSession());

    bool allIntact = true;
    for (const Round& round : rounds) {
        std::printf("%s\n", round.name);
        // runRound stands left of the && so that it runs even after a failed round; the other way
        // round, the first failure would skip all later ones.
        allIntact = runRound(client, round) && allIntact;
    }
    // Closed before the join: a server still waiting for a round then stops.
    client.reset();
    server.join();
    std::printf(allIntact ? "All exchanges intact.\n" : "Some exchanges failed.\n");
    return allIntact ? 0 : 1;
}
