/*
 * Keeps a pair of strings for each socket number in one map shared by the whole process. Each
 * operation holds the table's mutex until it returns.
 */
#include "common/net/SocketSessionKeys.h"

#include <mutex>
#include <unordered_map>

namespace tw::net {
namespace {

struct Keys {
    std::string send;
    std::string receive;
};

struct KeyTable {
    std::mutex lock;
    std::unordered_map<Socket, Keys> keys; // guarded by lock
};

KeyTable& table()
{
    // Built on the first call; the language makes this initialisation thread-safe.
    static KeyTable instance;
    return instance;
}

} // namespace

void SocketSessionKeys::set(Socket socket, std::string_view send, std::string_view receive)
{
    KeyTable& t = table();
    const std::lock_guard guard(t.lock);
    t.keys[socket] = Keys { std::string(send), std::string(receive) };
}

// The system reuses descriptor numbers, so a pair left behind after a close would be found by the
// next connection given the same number.
void SocketSessionKeys::remove(Socket socket)
{
    KeyTable& t = table();
    const std::lock_guard guard(t.lock);
    t.keys.erase(socket);
}

std::optional<std::string> SocketSessionKeys::sendKey(Socket socket)
{
    KeyTable& t = table();
    const std::lock_guard guard(t.lock);
    const auto found = t.keys.find(socket);
    // The caller gets a copy, so a later set or remove cannot affect its string.
    return found == t.keys.end() ? std::nullopt : std::optional(found->second.send);
}

std::optional<std::string> SocketSessionKeys::receiveKey(Socket socket)
{
    KeyTable& t = table();
    const std::lock_guard guard(t.lock);
    const auto found = t.keys.find(socket);
    return found == t.keys.end() ? std::nullopt : std::optional(found->second.receive);
}

} // namespace tw::net
