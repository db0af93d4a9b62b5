#pragma once
// The handlers of the server's requests. The request loop calls one handler
// per received request, under the request lock, after the authentication
// gate has let the request through. Each handler builds its reply in the
// message that carried the request (so the reply keeps the request's opcode
// and encryption mode), or as raw bytes for opcode 1000, and hands it over
// with one of the Send calls; the request loop encrypts and sends it after it
// has released the request lock, so that a peer that does not read holds up
// only its own connection.
//
// Field slots are named in common/net/AuthSvrFields.h (authsvr:: here).

#include "common/net/AuthSvrFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::net {
class CAuthSvrMessage;
}

namespace tw::authserver {

namespace authsvr = net::authsvr;

class Connection;

struct RequestContext {
    enum class Reply { None, Message, Raw };

    RequestContext(Connection& requestConnection, net::CAuthSvrMessage& requestMessage)
        : connection(requestConnection)
        , message(requestMessage)
    {
    }

    Connection& connection;
    net::CAuthSvrMessage& message;

    // The reply is the message as the handler built it.
    void Send();
    // Clears the message and puts UINT 1 = status, String 5 = text as the reply.
    void SendStatus(std::uint32_t status, std::string_view text);
    // The reply is these bytes, sent as they are.
    void SendRaw(std::vector<std::uint8_t> bytes);
    // The connection is closed once the reply has gone out.
    void CloseAfterReply() { closeAfterReply = true; }
    // Session strings of mode 3 that the message takes once the reply has gone out.
    void SetSessionAfterReply(std::string send, std::string receive);
    // Why the connection's user area (its settings key and file folder) cannot
    // be used: no user registered, or a user name that is not a plain path
    // part. Empty when it can.
    std::string UserAreaProblem() const;

    // What the handler left for the request loop to send.
    Reply reply = Reply::None;
    std::vector<std::uint8_t> rawReply;
    bool closeAfterReply = false;
    std::optional<std::pair<std::string, std::string>> sessionAfterReply;
};

// Handshake and set-up (opcodes 14, 15, 16, 19, 20, 21, 26) and unknown opcodes.
void SvrChallenge(RequestContext& request);
void SvrResponse(RequestContext& request);
void SendKeys(RequestContext& request);
void GetServerVersion(RequestContext& request);
void UseInstallationKey(RequestContext& request);
void GetDomainInfo(RequestContext& request);
void GetConfigFlags(RequestContext& request);
void UnknownOpCode(RequestContext& request);

// Per-user settings (opcodes 1, 3, 5, 7).
void RegGetInt(RequestContext& request);
void RegGetString(RequestContext& request);
void RegSetInt(RequestContext& request);
void RegSetString(RequestContext& request);

// Users and files (opcodes 9, 11, 12, 13).
void RegisterUser(RequestContext& request);
void ReadFile(RequestContext& request);
void WriteFile(RequestContext& request);
void GetUsers(RequestContext& request);

// Status reports (opcodes 22 to 25).
void NewSession(RequestContext& request);
void SaveStatusReport(RequestContext& request);
void GetStatusSummary(RequestContext& request);
void GetStatusReport(RequestContext& request);

// Locks and library-change marks (opcodes 27 to 31).
void TakeLock(RequestContext& request);
void ReleaseLock(RequestContext& request);
void ForceLock(RequestContext& request);
void MarkLibraryChange(RequestContext& request);
void HasLibraryChanged(RequestContext& request);

} // namespace tw::authserver
