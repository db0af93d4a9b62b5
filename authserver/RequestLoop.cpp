#include "authserver/RequestLoop.h"

#include "authserver/Connection.h"
#include "authserver/Listener.h"
#include "authserver/RawReply.h"
#include "authserver/RawRequest.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerCommsHost.h"
#include "authserver/ServerFileUtilities.h"
#include "authserver/ServerLocks.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrFields.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/Md5Digest.h"
#include "common/net/SocketError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>

namespace tw::authserver {

namespace {

enum class Gate { Open, Encrypted, Authenticated, Raw };

using Handler = void (*)(RequestContext&);

struct Route {
    std::uint32_t opcode;
    Gate gate;
    Handler handler; // null: the request is answered with nothing
};

constexpr std::array kRoutes = {
    Route { authsvr::kRegGetInt, Gate::Authenticated, RegGetInt },
    Route { authsvr::kRegGetString, Gate::Authenticated, RegGetString },
    Route { authsvr::kRegSetInt, Gate::Authenticated, RegSetInt },
    Route { authsvr::kRegSetString, Gate::Authenticated, RegSetString },
    Route { authsvr::kRegisterUser, Gate::Authenticated, RegisterUser },
    Route { authsvr::kEmptyRequest, Gate::Authenticated, nullptr },
    Route { authsvr::kReadFile, Gate::Authenticated, ReadFile },
    Route { authsvr::kWriteFile, Gate::Authenticated, WriteFile },
    Route { authsvr::kGetUsers, Gate::Authenticated, GetUsers },
    Route { authsvr::kSvrChallenge, Gate::Encrypted, SvrChallenge },
    Route { authsvr::kSvrResponse, Gate::Encrypted, SvrResponse },
    Route { authsvr::kSendKeys, Gate::Authenticated, SendKeys },
    Route { authsvr::kGetServerVersion, Gate::Open, GetServerVersion },
    Route { authsvr::kUseInstallationKey, Gate::Open, UseInstallationKey },
    Route { authsvr::kGetDomainInfo, Gate::Open, GetDomainInfo },
    Route { authsvr::kNewSession, Gate::Open, NewSession },
    Route { authsvr::kSaveStatusReport, Gate::Authenticated, SaveStatusReport },
    Route { authsvr::kGetStatusSummary, Gate::Authenticated, GetStatusSummary },
    Route { authsvr::kGetStatusReport, Gate::Authenticated, GetStatusReport },
    Route { authsvr::kGetConfigFlags, Gate::Open, GetConfigFlags },
    Route { authsvr::kTakeLock, Gate::Authenticated, TakeLock },
    Route { authsvr::kReleaseLock, Gate::Authenticated, ReleaseLock },
    Route { authsvr::kForceLock, Gate::Authenticated, ForceLock },
    Route { authsvr::kMarkLibraryChange, Gate::Authenticated, MarkLibraryChange },
    Route { authsvr::kHasLibraryChanged, Gate::Authenticated, HasLibraryChanged },
};

constexpr Route kUnknownRoute { 0, Gate::Authenticated, UnknownOpCode };

const Route& routeOf(std::uint32_t opcode)
{
    const auto found
        = std::find_if(kRoutes.begin(), kRoutes.end(), [opcode](const Route& route) { return route.opcode == opcode; });
    return found == kRoutes.end() ? kUnknownRoute : *found;
}

// False, after the security-error reply, when the gate refuses the request.
bool passesGate(RequestContext& request, Gate gate, std::uint32_t opcode)
{
    ServerLog& log = GetServerLog();
    std::uint32_t mode = request.message.GetEncryption();
    if (mode > net::kModeSessionKey)
        mode = net::kModeNone;
    if (gate == Gate::Open) {
        if (opcode == authsvr::kGetConfigFlags && mode == net::kModeNone)
            request.message.SetEncryption(net::kModeSendPlain);
        return true;
    }
    if (gate == Gate::Authenticated && !request.connection.IsAuthenticated()) {
        log.Trace(9, "Unauthenticated Message %u", opcode);
        log.TraceText(9, "");
        request.SendStatus(0, kSecurityErrorText);
        return false;
    }
    if (mode < net::kModeMessageKey) {
        log.Trace(9, "Unencrypted Message %u", opcode);
        log.TraceText(9, "");
        request.SendStatus(0, kEncryptionErrorText);
        return false;
    }
    return true;
}

// A body that was to be inflated and was not, or records that do not parse.
bool isMalformed(net::CAuthSvrMessage& message)
{
    const bool notInflated = message.IsCompressionRequested() && message.IsCompressed()
        && message.GetSizes().afterInflating == message.GetSizes().beforeInflating;
    return notInflated || !message.Analyze();
}

void dispatchRoute(RequestContext& request)
{
    const std::uint32_t opcode = request.message.GetOpcode();
    if (opcode == authsvr::kRawRequest) {
        HandleRawRequest(request);
        return;
    }
    const Route& route = routeOf(opcode);
    // Parsed before the gate, which may change the header's mode of the reply.
    const bool malformed = isMalformed(request.message);
    if (!passesGate(request, route.gate, opcode))
        return;
    // A route without a handler is never answered, whatever it carried.
    if (!route.handler)
        return;
    if (malformed) {
        request.SendStatus(0, kMalformedRequestText);
        return;
    }
    route.handler(request);
}

// A system without MD5 can neither read the security keys nor agree session
// strings: the request is refused and the server goes on.
void dispatch(RequestContext& request)
{
    try {
        dispatchRoute(request);
    } catch (const net::DigestUnavailable& error) {
        GetServerLog().PrintLines({ text::FormatText("Request %u refused", request.message.GetOpcode()),
            "  Client address ...: " + request.connection.PeerAddress(),
            std::string("  Reason ...........: ") + error.what(), "" });
        request.sessionAfterReply.reset();
        request.rawReply = std::vector<std::uint8_t>();
        request.message.Reset(request.message.GetOpcode());
        request.SendStatus(0, error.what());
    }
}

// Waits until the peer sends something; false when it stayed silent for
// `idleSeconds` (0: waits without limit).
bool awaitRequest(net::Socket socket, unsigned idleSeconds)
{
    if (idleSeconds == 0)
        return true;
    pollfd watch { socket, POLLIN, 0 };
    int ready = 0;
    do
        ready = ::poll(&watch, 1, static_cast<int>(idleSeconds * 1000));
    while (ready < 0 && errno == EINTR);
    // A failed poll is left to the receive, which reports it.
    return ready != 0;
}

// The bytes the reply the handler left holds while it goes out.
std::size_t replyBytes(const RequestContext& request)
{
    switch (request.reply) {
    case RequestContext::Reply::Message:
        return request.message.GetCapacity();
    case RequestContext::Reply::Raw:
        return request.rawReply.size();
    case RequestContext::Reply::None:
        break;
    }
    return 0;
}

// Replaces the reply by the refusal, freeing what the reply held. Session
// strings that were to follow the reply do not follow the refusal.
void refuseReply(RequestContext& request)
{
    request.sessionAfterReply.reset();
    if (request.reply == RequestContext::Reply::Raw) {
        request.SendRaw(RawStatusReply(request.message.GetImage(), 0, kReplyMemoryText));
        return;
    }
    request.message.Reset(request.message.GetOpcode());
    request.SendStatus(0, kReplyMemoryText);
}

bool transmitReply(RequestContext& request, std::string& error)
{
    const net::Socket socket = request.connection.Socket();
    switch (request.reply) {
    case RequestContext::Reply::None:
        return true;
    case RequestContext::Reply::Message:
        return request.message.Send(socket, error);
    case RequestContext::Reply::Raw:
        if (SendRawReply(socket, request.rawReply))
            return true;
        error = net::CSocketError(net::GetLastSocketError()).text();
        return false;
    }
    return true;
}

// Counts the bytes of the reply the handler left against the server's reply
// memory, or replaces the reply by the refusal when they would pass it.
// Returns the bytes counted.
std::size_t admitReply(RequestContext& request)
{
    if (request.reply == RequestContext::Reply::None)
        return 0;
    const std::size_t bytes = replyBytes(request);
    if (request.connection.Owner().Replies().Reserve(bytes))
        return bytes;
    // The refusal is small; it goes out uncounted.
    refuseReply(request);
    return 0;
}

// Sends the reply the handler left within the send limit, gives back the
// `reserved` bytes, then takes the session strings the handler set for later
// messages. False when the reply did not go out whole, with why; `notTaken`
// when the peer did not take it within the limit.
bool sendReply(RequestContext& request, std::size_t reserved, std::string& error, bool& notTaken)
{
    Listener& listener = request.connection.Owner();
    bool sent = true;
    notTaken = false;
    if (request.reply != RequestContext::Reply::None) {
        listener.Deadlines().Arm(request.connection);
        sent = transmitReply(request, error);
        notTaken = listener.Deadlines().Disarm(request.connection);
        // Assigning {} would keep the capacity: the reply's memory goes now.
        request.rawReply = std::vector<std::uint8_t>();
        request.reply = RequestContext::Reply::None;
    }
    listener.Replies().Release(reserved);
    if (request.sessionAfterReply) {
        request.message.SetSendSessionKey(request.sessionAfterReply->first);
        request.message.SetReceiveSessionKey(request.sessionAfterReply->second);
        request.sessionAfterReply.reset();
    }
    return sent && !notTaken;
}

} // namespace

void RequestContext::Send()
{
    reply = Reply::Message;
}

void RequestContext::SendStatus(std::uint32_t status, std::string_view text)
{
    message.Clear();
    message.Put(net::authsvr::reply::kStatus, status);
    message.Put(net::authsvr::reply::kErrorText, text);
    reply = Reply::Message;
}

void RequestContext::SendRaw(std::vector<std::uint8_t> bytes)
{
    rawReply = std::move(bytes);
    reply = Reply::Raw;
}

void RequestContext::SetSessionAfterReply(std::string send, std::string receive)
{
    sessionAfterReply.emplace(std::move(send), std::move(receive));
}

std::string RequestContext::UserAreaProblem() const
{
    if (connection.UserName().empty())
        return "No user is registered on this connection.";
    if (!IsPlainPathPart(connection.UserName()))
        return "The registered user name cannot name a folder or a settings key.";
    return {};
}

void RunRequestLoop(Connection& connection)
{
    ServerLog& log = GetServerLog();
    net::CAuthSvrMessage message(net::TransportPolicy::server(), GetServerCommsHost());
    RequestContext request { connection, message };
    std::string holder;
    for (;;) {
        if (!awaitRequest(connection.Socket(), connection.IdleSeconds())) {
            log.PrintBlock("Connection Idle",
                { "Host ...: " + connection.PeerAddress(),
                    text::FormatText(
                        "Reason .: nothing received for %u seconds (timeout)", connection.IdleSeconds()) });
            return;
        }
        message.SetReceiveLimit(connection.IsAuthenticated() ? net::kMaxMessageSize : kUnauthenticatedMessageLimit);
        if (!message.Receive(connection.Socket(), holder))
            return;
        std::size_t reserved = 0;
        {
            std::lock_guard lock(GetServerLocks().request);
            connection.SetLastActivity(std::chrono::steady_clock::now());
            dispatch(request);
            // Counted before the next request is handled, which may ask how
            // much room the replies have left.
            reserved = admitReply(request);
        }
        // Outside the request lock: a peer that does not read holds up its
        // own connection only, and replies on one connection keep their order
        // because the connection has this one thread.
        std::string error;
        bool notTaken = false;
        if (!sendReply(request, reserved, error, notTaken)) {
            if (notTaken) {
                log.PrintBlock("Reply Not Taken",
                    { "Host ...: " + connection.PeerAddress(),
                        text::FormatText("Reason .: the reply was not taken whole within %lld seconds (send_limit)",
                            static_cast<long long>(connection.Owner().Deadlines().Limit().count())) });
                // What the peer did not take is dropped with the connection,
                // rather than kept in the system's buffers for it.
                const linger drop { 1, 0 };
                ::setsockopt(connection.Socket(), SOL_SOCKET, SO_LINGER, &drop, sizeof drop);
            } else
                log.PrintBlock("Reply Not Sent", { "Host ...: " + connection.PeerAddress(), "Reason .: " + error });
            return;
        }
        if (request.closeAfterReply)
            return;
    }
}

} // namespace tw::authserver
