// Locks on shared items and the library-change marks (opcodes 27 to 31).

#include "authserver/Connection.h"
#include "authserver/ItemLockTable.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"

namespace tw::authserver {

namespace {

// Copies the three item fields out of the request message and traces them under the caller's name
// at level 9. The handlers build their reply in the same message object, so this must run before
// Clear(); the copies in the returned key outlive it.
ItemKey itemOf(const RequestContext& request, const char* name)
{
    ItemKey item;
    item.type = static_cast<std::int32_t>(request.message.Get(net::authsvr::lock::kItemType));
    item.name = request.message.Get(net::authsvr::lock::kItemName);
    item.location = request.message.Get(net::authsvr::lock::kItemLocation);
    ServerLog& log = GetServerLog();
    log.TraceText(9, name);
    log.Trace(9, "  Item type .......: %d", item.type);
    log.Trace(9, "  Item name .......: %s", item.name.c_str());
    log.Trace(9, "  Item location ...: %s", item.location.c_str());
    return item;
}

// Identifies the caller from its connection, not from the request's fields.
LockHolder callerOf(const Connection& connection)
{
    return { connection.Number(), connection.UserName(), connection.ComputerName() };
}

// The library type and location of opcodes 30 and 31.
std::pair<std::int32_t, std::string> libraryOf(const RequestContext& request, const char* name)
{
    // Both values are copied out here because replyStatus() later clears the message they come
    // from.
    const auto type = static_cast<std::int32_t>(request.message.Get(net::authsvr::library_change::kLibraryType));
    std::string location = request.message.Get(net::authsvr::library_change::kLibraryLocation);
    ServerLog& log = GetServerLog();
    log.TraceText(9, name);
    log.Trace(9, "  Item type .......: %d", type);
    log.Trace(9, "  Item location ...: %s", location.c_str());
    return { type, std::move(location) };
}

// Turns the request message into a reply that holds the status alone. Clear() comes first so that
// no request field travels back with it.
void replyStatus(RequestContext& request, std::uint32_t status)
{
    request.message.Clear();
    request.message.Put(net::authsvr::reply::kStatus, status);
    request.Send();
}

} // namespace

// Answers 1 when the lock was taken and 0 when it was not.
void TakeLock(RequestContext& request)
{
    const ItemKey item = itemOf(request, "TakeLock()");
    LockHolder holder = callerOf(request.connection);
    const bool taken = GetItemLockTable().TakeLock(item, holder);
    request.message.Clear();
    request.message.Put(net::authsvr::reply::kStatus, taken ? 1 : 0);
    // Both names come from `holder` as it stands after the table call, so these lines must stay
    // behind it.
    request.message.Put(net::authsvr::lock::kHolderUser, holder.userName);
    request.message.Put(net::authsvr::lock::kHolderComputer, holder.computerName);
    request.Send();
}

// Status 1 says that the table call returned; it carries no result of the release.
void ReleaseLock(RequestContext& request)
{
    GetItemLockTable().ReleaseLock(itemOf(request, "ReleaseLock()"));
    replyStatus(request, 1);
}

// Unlike TakeLock(), this has no outcome to report: the reply is 1 and names no holder.
void ForceLock(RequestContext& request)
{
    GetItemLockTable().ForceLock(itemOf(request, "ForceLock()"), callerOf(request.connection));
    replyStatus(request, 1);
}

// The connection number goes along with the mark, the same value HasLibraryChanged() passes when
// it asks.
void MarkLibraryChange(RequestContext& request)
{
    const auto [type, location] = libraryOf(request, "MarkLibraryChange()");
    GetItemLockTable().MarkLibraryChange(type, location, request.connection.Number());
    replyStatus(request, 1);
}

void HasLibraryChanged(RequestContext& request)
{
    const auto [type, location] = libraryOf(request, "HasLibraryChanged()");
    // The table is asked while the argument is evaluated, so the answer is settled before
    // replyStatus() clears the message.
    replyStatus(request, GetItemLockTable().HasLibraryChanged(type, location, request.connection.Number()) ? 1 : 0);
}

} // namespace tw::authserver
