#pragma once
// The process-wide session strings per socket that mode-3 messages of the
// console take: one send string and one receive string per socket, recorded
// by the agent handshake. Thread-safe.

#include "common/net/SocketOptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::net {

class SocketSessionKeys {
public:
    static void set(Socket socket, std::string_view send, std::string_view receive);
    static void remove(Socket socket);
    static std::optional<std::string> sendKey(Socket socket);
    static std::optional<std::string> receiveKey(Socket socket);
};

} // namespace tw::net
