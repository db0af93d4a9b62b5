#include "authserver/RequestLoop.h"

#include "authserver/Connection.h"
#include "authserver/RawReply.h"
#include "authserver/RawRequest.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerCommsHost.h"
#include "authserver/ServerFileUtilities.h"
#include "authserver/ServerLocks.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrFields.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/SocketError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <poll.h>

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

void dispatch(RequestContext& request)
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

// Sends the reply the handler left, then takes the session strings it set
// for later messages. False when the reply did not go out whole, with why.
bool sendReply(RequestContext& request, std::string& error)
{
    const net::Socket socket = request.connection.Socket();
    bool sent = true;
    switch (request.reply) {
    case RequestContext::Reply::None:
        break;
    case RequestContext::Reply::Message:
        sent = request.message.Send(socket, error);
        break;
    case RequestContext::Reply::Raw:
        sent = SendRawReply(socket, request.rawReply);
        if (!sent)
            error = net::CSocketError(net::GetLastSocketError()).text();
        request.rawReply = {};
        break;
    }
    request.reply = RequestContext::Reply::None;
    if (request.sessionAfterReply) {
        request.message.SetSendSessionKey(request.sessionAfterReply->first);
        request.message.SetReceiveSessionKey(request.sessionAfterReply->second);
        request.sessionAfterReply.reset();
    }
    return sent;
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
        {
            std::lock_guard lock(GetServerLocks().request);
            connection.SetLastActivity(std::time(nullptr));
            dispatch(request);
        }
        // Outside the request lock: a peer that does not read holds up its
        // own connection only, and replies on one connection keep their order
        // because the connection has this one thread.
        std::string error;
        if (!sendReply(request, error)) {
            log.PrintBlock("Reply Not Sent", { "Host ...: " + connection.PeerAddress(), "Reason .: " + error });
            return;
        }
        if (request.closeAfterReply)
            return;
    }
}

} // namespace tw::authserver
