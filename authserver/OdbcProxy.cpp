#include "authserver/OdbcProxy.h"

#include "authserver/ConfinedPath.h"
#include "authserver/Connection.h"
#include "authserver/OdbcSourcePolicy.h"
#include "authserver/RawReply.h"
#include "authserver/ReadLoopLock.h"
#include "authserver/RequestHandlers.h"
#include "authserver/RequestLoop.h"
#include "authserver/ServerLocks.h"
#include "authserver/ServerLog.h"

#include "common/net/OdbcRequestRecord.h"
#include "common/net/WireFormat.h"
#include "common/text/Format.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#include <poll.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace tw::authserver {
namespace {

using namespace rawrequest;
namespace fs = std::filesystem;

// How long a read prepare waits for another connection's read loop to end.
constexpr std::chrono::minutes kReadLockWait { 2 };
constexpr std::size_t kErrorBytes = 512;
constexpr std::size_t kFolderBytes = 1024;
constexpr std::size_t kCountBytes = 256;
constexpr const char* kSequenceErrorText = "Read lock not held; call sequence error.";

// One request: its parameters, the outputs in their wire form, the error
// text the library writes and the result.
struct OdbcCall {
    // Each parameter ends in one more NUL, so that a list whose closing
    // empty entry was left out still ends.
    std::array<std::string, kOdbcItemCount> params;
    std::array<std::optional<std::string>, kOdbcItemCount> outputs;
    char error[kErrorBytes] = "OK";
    int result = 0;

    const char* p(std::size_t i) const { return params[i].c_str(); }
    void refuse(std::string_view text)
    {
        result = 0;
        const std::size_t length = std::min(text.size(), kErrorBytes - 1);
        std::memcpy(error, text.data(), length);
        error[length] = '\0';
    }
};

// The first `walked` bytes and zeros up to the wire size: the walked bytes
// and one more NUL, at least two bytes.
std::string wireForm(const char* bytes, std::size_t walked)
{
    std::string wire(bytes, walked);
    wire.resize(std::max<std::size_t>(walked + 1, 2), '\0');
    return wire;
}

// A list the library returned: `count` entries when it is known (0 or more),
// else up to the first empty entry. The list is freed.
void takeList(OdbcCall& call, std::size_t slot, char* list, int count)
{
    if (!list)
        return;
    std::size_t walked = 0;
    if (count >= 0) {
        for (int i = 0; i < count; ++i)
            walked += std::strlen(list + walked) + 1;
    } else {
        while (list[walked] != '\0')
            walked += std::strlen(list + walked) + 1;
    }
    call.outputs[slot] = wireForm(list, walked);
    ODBCFreeString(list);
}

void takeText(OdbcCall& call, std::size_t slot, const char* text)
{
    call.outputs[slot] = wireForm(text, std::strlen(text) + 1);
}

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
    if (!IsInside(path, base)) {
        call.refuse(text::FormatText(
            "The supplied path is outside the KOR base directory ('%s' vs '%s').", path.c_str(), base.c_str()));
        return false;
    }
    if (IsInside(path, CanonicalPath("/", serverFolder))) {
        call.refuse(
            text::FormatText("The supplied path lies in the Authorization Server's folder ('%s').", path.c_str()));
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

void readPrepare(RequestContext& request, OdbcCall& call)
{
    Connection& connection = request.connection;
    ReadLoopLock& readLock = GetReadLoopLock();
    readLock.Release(connection.Number());
    // The request lock is left while waiting, so that the holder of the read
    // loop can send its next requests.
    std::mutex& requestLock = GetServerLocks().request;
    requestLock.unlock();
    const bool taken
        = readLock.Acquire(connection.Number(), kReadLockWait, [&connection] { return hungUp(connection.Socket()); });
    requestLock.lock();
    if (!taken) {
        call.refuse("Could not take read loop lock.");
        return;
    }
    if (dataSourceAllowed(call))
        call.result = ODBCxReadPrepare(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
}

// The read ops that need the read-loop lock (18, 19, 21).
void readOp(RequestContext& request, std::uint32_t op, OdbcCall& call)
{
    const std::uint32_t owner = request.connection.Number();
    if (!GetReadLoopLock().IsHeldBy(owner)) {
        call.refuse(kSequenceErrorText);
        return;
    }
    if (op == 18) {
        call.result = ODBCxReadEnd();
        GetReadLoopLock().Release(owner);
    } else if (op == 19) {
        // The row has as many values as the cursor has columns; NULL values
        // are empty entries, so the list cannot be measured by its end.
        char count[kCountBytes] = {};
        char* names = nullptr;
        ODBCxReadColumns(count, &names);
        ODBCFreeString(names);
        char* values = nullptr;
        call.result = ODBCxReadNext(&values, call.error);
        takeList(call, 0, values, call.result ? std::atoi(count) : -1);
    } else {
        char* values = nullptr;
        char rowCount[kCountBytes] = {};
        int entries = -1;
        call.result = ODBCxReadNextEx(&values, rowCount, &entries, call.error);
        takeList(call, 0, values, entries);
        takeText(call, 1, rowCount);
    }
}

void runOp(RequestContext& request, std::uint32_t op, OdbcCall& call)
{
    std::string serverFolder = request.connection.BaseFolder();
    serverFolder.pop_back();
    switch (op) {
    case 0:
        // Once a release of a library buffer the client named by its address;
        // nothing is released on a client's word.
        return;
    case 1:
        if (dataSourceAllowed(call))
            call.result = ODBCAddRecord(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
        return;
    case 2:
        // An empty source names the library's template database.
        if ((call.p(0)[0] == '\0' || pathAllowed(call, 0, serverFolder)) && pathAllowed(call, 1, serverFolder))
            call.result = ODBCCopyDatabase(call.p(0), call.p(1), std::atoi(call.p(2)), call.error);
        return;
    case 3:
        if (pathAllowed(call, 2, serverFolder))
            call.result = ODBCCreateAccessSystemDSN(call.p(0), call.p(1), call.p(2), call.error);
        return;
    case 4:
        if (dataSourceAllowed(call)) {
            char* statement = nullptr;
            call.result = ODBCCreateTable(call.p(0), call.p(1), call.p(2), call.p(3), call.error, &statement);
            if (statement) {
                takeText(call, 0, statement);
                ODBCFreeString(statement);
            }
        }
        return;
    case 5:
        if (dataSourceAllowed(call))
            call.result = ODBCDeleteAllRecords(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
        return;
    case 6:
        if (dataSourceAllowed(call))
            call.result = ODBCDeleteByField(call.p(0), call.p(1), call.p(2), call.p(3), call.p(4), call.error);
        return;
    case 7:
        if (dataSourceAllowed(call))
            call.result = ODBCExecuteSQL(call.p(0), call.p(1), call.p(2), call.error);
        return;
    case 9: {
        // The second parameter is the cursor-library switch, not a connection string.
        const std::string refusal = CheckDataSource(call.p(0), {});
        if (!refusal.empty()) {
            call.refuse(refusal);
            return;
        }
        char* labels = nullptr;
        char* values = nullptr;
        call.result = ODBCGetDSNInfo(call.p(0), call.p(1), &labels, &values, call.error);
        takeList(call, 0, labels, call.result);
        takeList(call, 1, values, call.result);
        return;
    }
    case 10: {
        if (!plainName(call.p(0)) || !plainName(call.p(1))) {
            call.refuse("Company and product names must not hold \"/\", \"\\\" or \"..\".");
            return;
        }
        char folder[kFolderBytes] = {};
        call.result = ODBCGetPersonalFolder(call.p(0), call.p(1), folder);
        takeText(call, 0, folder);
        return;
    }
    case 11: {
        if (!dataSourceAllowed(call))
            return;
        std::array<char*, 12> lists {};
        call.result = ODBCListAllColumns(call.p(0), call.p(1), call.p(2), &lists[0], &lists[1], &lists[2], &lists[3],
            &lists[4], &lists[5], &lists[6], &lists[7], &lists[8], &lists[9], &lists[10], &lists[11], call.error);
        for (std::size_t i = 0; i < lists.size(); ++i)
            takeList(call, i, lists[i], call.result);
        return;
    }
    case 12: {
        char* names = nullptr;
        char* descriptions = nullptr;
        call.result = ODBCListAllDataSources(call.p(0), &names, &descriptions, call.error);
        takeList(call, 0, names, call.result);
        takeList(call, 1, descriptions, call.result);
        return;
    }
    case 13: {
        if (!dataSourceAllowed(call))
            return;
        std::array<char*, 5> lists {};
        call.result = ODBCListAllTables(
            call.p(0), call.p(1), &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], call.error);
        for (std::size_t i = 0; i < lists.size(); ++i)
            takeList(call, i, lists[i], call.result);
        return;
    }
    case 14:
        if (dataSourceAllowed(call))
            call.result = ODBCRecordExists(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
        return;
    case 15:
        if (dataSourceAllowed(call)) {
            char* report = nullptr;
            call.result = ODBCSQLGetTypeInfo(call.p(0), call.p(1), &report);
            takeList(call, 0, report, call.result);
        }
        return;
    case 16:
        if (dataSourceAllowed(call))
            call.result = ODBCUpdateRecord(call.p(0), call.p(1), call.p(2), call.p(3), call.p(4), call.error);
        return;
    case 17: {
        char count[kCountBytes] = {};
        char* names = nullptr;
        call.result = ODBCxReadColumns(count, &names);
        takeText(call, 0, count);
        takeList(call, 1, names, call.result ? std::atoi(count) : -1);
        return;
    }
    case 18:
    case 19:
    case 21:
        readOp(request, op, call);
        return;
    case 20:
        readPrepare(request, call);
        return;
    case 22:
        if (dataSourceAllowed(call))
            call.result = ODBCUpdateRecords(call.p(0), call.p(1), call.p(2), call.p(3), call.p(4), call.error);
        return;
    default:
        call.refuse(kUnsupportedText);
        return;
    }
}

} // namespace

void HandleOdbcRequest(RequestContext& request, std::span<const std::uint8_t> image)
{
    const std::span<const std::uint8_t> record = image.subspan(kRecordOffset, image.size() - kFrameSize);
    const auto items = ReadOdbcItems(record);
    if (!items) {
        SendRawStatus(request.connection.Socket(), image, 0, kMalformedRequestText);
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
    SendRawReply(request.connection.Socket(), reply);
}

} // namespace tw::authserver
