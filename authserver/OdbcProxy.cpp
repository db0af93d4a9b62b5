#include "authserver/OdbcProxy.h"

#include "authserver/ConfinedPath.h"
#include "authserver/Connection.h"
#include "authserver/OdbcCall.h"
#include "authserver/OdbcSourcePolicy.h"
#include "authserver/OdbcWorker.h"
#include "authserver/RawReply.h"
#include "authserver/ReadLoopLock.h"
#include "authserver/RequestHandlers.h"
#include "authserver/RequestLoop.h"
#include "authserver/ServerLocks.h"
#include "authserver/ServerLog.h"

#include "common/net/OdbcRequestRecord.h"
#include "common/net/WireFormat.h"

#include <poll.h>

#include <cstring>
#include <string>

namespace tw::authserver {
namespace {

using namespace rawrequest;
namespace fs = std::filesystem;

// How long a read prepare waits for another connection's read loop to end.
constexpr std::chrono::minutes kReadLockWait { 2 };
constexpr const char* kSequenceErrorText = "Read lock not held; call sequence error.";

bool dataSourceAllowed(OdbcCall& call)
{
    const std::string refusal = CheckDataSource(call.p(0), call.p(1));
    if (!refusal.empty())
        call.refuse(refusal);
    return refusal.empty();
}

// Replaces the path by its canonical form when it lies in the base directory
// (the parent of the server folder) but not in the server folder itself.
bool pathAllowed(OdbcCall& call, std::size_t index, const std::string& serverFolder)
{
    const fs::path base = CanonicalPath("/", fs::path(serverFolder).parent_path());
    const fs::path path = CanonicalPath(base, call.p(index));
    // The texts name no folder: where the server lies is no client's business.
    if (!IsInside(path, base)) {
        call.refuse("The supplied path is outside the KOR base directory.");
        return false;
    }
    if (IsInside(path, CanonicalPath("/", serverFolder))) {
        call.refuse("The supplied path lies in the Authorization Server's folder.");
        return false;
    }
    call.params[index] = path.string() + '\0';
    return true;
}

bool plainName(std::string_view name)
{
    return name.find_first_of("/\\") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// True when the client on the socket has gone or the server shut it down.
bool hungUp(net::Socket socket)
{
    pollfd watch { socket, POLLRDHUP, 0 };
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::string serverFolderOf(const RequestContext& request)
{
    std::string serverFolder = request.connection.BaseFolder();
    serverFolder.pop_back();
    return serverFolder;
}

// The ops that open a data source run in the ODBC worker; the others, which
// run no driver, here.
void perform(RequestContext& request, std::uint32_t op, OdbcCall& call)
{
    if (OpensDataSource(op))
        GetOdbcWorker().Run(
            op, call, serverFolderOf(request), !GetReadLoopLock().IsHeld(), request.connection.Socket());
    else
        CallOdbcLibrary(op, call);
}

// Waits for the read-loop lock and takes it for the connection; false, with
// the call refused, when it could not be taken.
bool takeReadLoop(RequestContext& request, OdbcCall& call)
{
    Connection& connection = request.connection;
    // The request lock is left while waiting, so that the holder of the read
    // loop can send its next requests.
    std::mutex& requestLock = GetServerLocks().request;
    requestLock.unlock();
    const bool taken = GetReadLoopLock().Acquire(
        connection.Number(), kReadLockWait, [&connection] { return hungUp(connection.Socket()); });
    requestLock.lock();
    if (!taken)
        call.refuse("Could not take read loop lock.");
    return taken;
}

void readPrepare(RequestContext& request, OdbcCall& call)
{
    const std::uint32_t connection = request.connection.Number();
    GetReadLoopLock().Release(connection);
    if (!takeReadLoop(request, call))
        return;
    if (dataSourceAllowed(call))
        perform(request, 20, call);
    // A prepare that was refused or failed opened no cursor, and its client,
    // told so, sends no read end: kept, the lock would shut every other
    // connection out of reading for as long as this one lives.
    if (call.result == 0)
        GetReadLoopLock().Release(connection);
}

// The delete ops end the library's read cursor, so they wait until no other
// connection's read loop is open. The lock is given back at once: while this
// request holds the request lock, no read op of another connection runs.
void deleteRecords(RequestContext& request, std::uint32_t op, OdbcCall& call)
{
    if (!dataSourceAllowed(call))
        return;
    const std::uint32_t connection = request.connection.Number();
    if (!GetReadLoopLock().IsHeldBy(connection)) {
        if (!takeReadLoop(request, call))
            return;
        GetReadLoopLock().Release(connection);
    }
    perform(request, op, call);
}

void runOp(RequestContext& request, std::uint32_t op, OdbcCall& call)
{
    switch (op) {
    case 0:
        // Once a release of a library buffer the client named by its address;
        // nothing is released on a client's word.
        return;
    case 2:
        // An empty source names the library's template database.
        if ((call.p(0)[0] == '\0' || pathAllowed(call, 0, serverFolderOf(request)))
            && pathAllowed(call, 1, serverFolderOf(request)))
            perform(request, op, call);
        return;
    case 3:
        if (pathAllowed(call, 2, serverFolderOf(request)))
            perform(request, op, call);
        return;
    case 9:
        // The second parameter is the cursor-library switch, not a connection string.
        if (const std::string refusal = CheckDataSource(call.p(0), {}); !refusal.empty())
            call.refuse(refusal);
        else
            perform(request, op, call);
        return;
    case 10:
        if (!plainName(call.p(0)) || !plainName(call.p(1)))
            call.refuse("Company and product names must not hold \"/\", \"\\\" or \"..\".");
        else
            perform(request, op, call);
        return;
    case 12:
        perform(request, op, call);
        return;
    case 17:
    case 18:
    case 19:
    case 21:
        // The read ops that need the read-loop lock: the cursor they read
        // may be another connection's.
        if (!GetReadLoopLock().IsHeldBy(request.connection.Number())) {
            call.refuse(kSequenceErrorText);
            return;
        }
        perform(request, op, call);
        if (op == 18)
            GetReadLoopLock().Release(request.connection.Number());
        return;
    case 20:
        readPrepare(request, call);
        return;
    case 5:
    case 6:
        deleteRecords(request, op, call);
        return;
    default:
        if (!OpensDataSource(op))
            call.refuse(kUnsupportedText);
        else if (dataSourceAllowed(call))
            perform(request, op, call);
        return;
    }
}

} // namespace

void HandleOdbcRequest(RequestContext& request, std::span<const std::uint8_t> image)
{
    const std::span<const std::uint8_t> record = image.subspan(kRecordOffset, image.size() - kFrameSize);
    const auto items = ReadOdbcItems(record);
    if (!items) {
        request.SendRaw(RawStatusReply(image, 0, kMalformedRequestText));
        return;
    }
    const std::uint32_t op = net::loadLe32(record.data() + kOdbcOpOffset);
    GetServerLog().Trace(9, "RawRequest() kind 2, op %u", op);

    OdbcCall call;
    for (std::size_t i = 0; i < kOdbcItemCount; ++i)
        call.params[i] = std::string((*items)[i].value_or(std::string_view())) + '\0';
    runOp(request, op, call);
    if (call.error[0] == '\0')
        std::strcpy(call.error, "OK");

    OdbcItems outputs;
    for (std::size_t i = 0; i < kOdbcItemCount; ++i)
        if (call.outputs[i])
            outputs[i] = *call.outputs[i];
    std::vector<std::uint8_t> replyRecord = PackOdbcRecord(record.first(4), {}, outputs);
    net::storeLe32(replyRecord.data() + kOdbcResultOffset, static_cast<std::uint32_t>(call.result));
    std::vector<std::uint8_t> reply = StartRawReply(image, replyRecord.size());
    std::copy(replyRecord.begin(), replyRecord.end(), reply.begin() + kRecordOffset);
    SetRawReplyStatus(reply, static_cast<std::uint32_t>(call.result), call.error);
    CompressRawReplyRecord(reply);
    request.SendRaw(std::move(reply));
}

} // namespace tw::authserver
