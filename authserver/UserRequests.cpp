// The registration of a connection's user and computer (opcode 9) and the
// list of connected users (opcode 13).

#include "authserver/Connection.h"
#include "authserver/Listener.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"
#include "common/text/DateText.h"

namespace tw::authserver {

// Stores the names from the message in the connection, after logging them. A connection may
// register again with another user name.
void RegisterUser(RequestContext& request)
{
    Connection& connection = request.connection;
    std::string computer = request.message.Get(authsvr::register_user::kComputerName);
    std::string user = request.message.Get(authsvr::register_user::kUserName);
    // Read before Register changes the connection. On a first registration there is no earlier
    // name, so the new one is shown as the first user too.
    const std::string firstUser = connection.IsRegistered() ? connection.FirstUserName() : user;
    GetServerLog().PrintBlock("Registering User",
        { "Username ...: " + user, "First user .: " + firstUser, "Computer ...: " + computer,
            "Address ....: " + connection.PeerAddress(), "Time .......: " + text::LocalDateText(std::time(nullptr)) });
    // The strings are moved away here, so the log block that uses them has to come before.
    connection.Register(std::move(computer), std::move(user));
    request.SendStatus(1, {});
}

void GetUsers(RequestContext& request)
{
    ServerLog& log = GetServerLog();
    log.TraceText(9, "GetUsers()");
    std::vector<std::string> addresses;
    std::vector<std::string> computers;
    std::vector<std::string> users;
    // The three lists run in parallel: index i in each describes the same connection, and count
    // bounds the loop below.
    const std::size_t count = request.connection.Owner().GetUsers(addresses, computers, users, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            log.TraceText(9, "  .");
        log.Trace(9, "  [%zu] Address ....: %s", i, addresses[i].c_str());
        log.Trace(9, "  [%zu] Computer ...: %s", i, computers[i].c_str());
        log.Trace(9, "  [%zu] Username ...: %s", i, users[i].c_str());
    }
    log.TraceText(9, "");
    net::CAuthSvrMessage& message = request.message;
    // Drops the request's fields before the lists go in, as the same message object is sent back.
    message.Clear();
    message.Put(authsvr::get_users::kAddresses, addresses);
    message.Put(authsvr::get_users::kComputerNames, computers);
    message.Put(authsvr::get_users::kUserNames, users);
    request.Send();
}

} // namespace tw::authserver
