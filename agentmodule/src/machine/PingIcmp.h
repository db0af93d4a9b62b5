#pragma once
// Quenra::PingICMP: echo requests to a host, counted into the results a
// script reads (ipaddress, name, status, target as texts; average, errors,
// maximum, minimum, replies, timeouts as integers, times in milliseconds).

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "agentmodule/src/core/Values.h"
#include "platform/icmp/IcmpEcho.h"

namespace tw::quenra::machine {

// Sends one echo request (target, ttl, timeout, data) and gives its reply.
using EchoFunction
    = std::function<icmp::EchoReply(const in_addr&, std::uint8_t, std::chrono::milliseconds, const std::string&)>;
// Opens an ICMP handle; nothing when none opens. The handle is closed when
// the function goes.
using EchoOpener = std::function<std::optional<EchoFunction>()>;

// The handle of this system (icmp::IcmpEcho).
std::optional<EchoFunction> OpenSystemEcho();

// The status text of an echo status: "Request timed out", ...; "IP error
// %u, contact Quenra" for codes without a text.
std::string IcmpStatusText(std::uint32_t status);

struct PingArguments {
    std::string host;
    std::string timeout; // decimal texts; 0 takes the defaults 1000 ms,
    std::string packets; // 1 packet,
    std::string size; // 32 bytes,
    std::string ttl; // 100 hops
};

// 1 when at least one reply came back, else 0; `results` gets the ten
// fields in the order above.
int PingIcmp(const PingArguments& arguments, Record& results, const EchoOpener& open = OpenSystemEcho);

} // namespace tw::quenra::machine
