#include "authserver/RequestLoop.h"

#include "authserver/Connection.h"
#include "authserver/RawRequest.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerCommsHost.h"
#include "authserver/ServerFileUtilities.h"
#include "authserver/ServerLocks.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"

#include <algorithm>
#include <array>
#include <mutex>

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
    if (malformed) {
        request.SendStatus(0, kMalformedRequestText);
        return;
    }
    if (route.handler)
        route.handler(request);
}

} // namespace

void RequestContext::Send()
{
    message.SendOnly(connection.Socket());
}

void RequestContext::SendStatus(std::uint32_t status, std::string_view text)
{
    message.SendStatus(connection.Socket(), status, text);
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
    net::CAuthSvrMessage message(net::TransportPolicy::server(), GetServerCommsHost());
    RequestContext request { connection, message };
    std::string holder;
    while (message.Receive(connection.Socket(), holder)) {
        std::lock_guard lock(GetServerLocks().request);
        connection.SetLastActivity(std::time(nullptr));
        dispatch(request);
    }
}

} // namespace tw::authserver
