#pragma once
// The relay of a proxy-mode agent (opcode 37): the console names the next
// hop in String "Address" as "host:port" ("[v6 address]:port" for IPv6); the
// proxy connects to it only when that text is on its relay list (names
// compared without regard to case, numeric addresses in any of their forms;
// an empty list refuses every target) and then copies bytes both ways, so
// the hop is transparent and chains of proxies work.

#include "base/Result.h"
#include "common/net/SocketOptions.h"
#include "platform/posix/SyncEvent.h"
#include "platform/posix/UniqueFd.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tw::agent {

// Whether the "host:port" target is on the relay list: the text as listed,
// or the same host (without case or brackets; a numeric address in any of
// its forms, an IPv4-mapped IPv6 address as its IPv4 address) and the same
// port number.
bool IsListedTarget(const std::vector<std::string>& relayTargets, std::string_view target);

// A TCP connection to the target, owned by the caller; the attempt gives up
// after `timeout` or when the stop event is set.
Result<UniqueFd> ConnectTarget(const std::string& target, std::chrono::seconds timeout, const SyncEvent& stop);

// Copies bytes between the two sockets until either side ends the
// connection (or fails) or the stop event is set; what was read is written
// on before it returns. Closes neither socket.
void RelayBytes(net::Socket first, net::Socket second, const SyncEvent& stop);

} // namespace tw::agent
