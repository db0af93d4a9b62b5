#pragma once
// ICMP echo ("ping") over IPv4, with the status codes of the Windows ICMP
// helper (IP_SUCCESS 0, IP_DEST_HOST_UNREACHABLE 11003, IP_REQ_TIMED_OUT
// 11010, ...).
//
// Open() takes an unprivileged ICMP datagram socket where the system allows
// one (net.ipv4.ping_group_range), else a raw socket (CAP_NET_RAW); when
// neither opens it fails with the Windows code of the errno. On a raw socket
// the requests carry an identifier and a first sequence number drawn from
// the system's random source, so that the replies to another echo's
// requests (of this process or another) are not taken for its own. One
// object serves one thread.

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

namespace tw::icmp {

inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kDestinationNetUnreachable = 11002;
inline constexpr std::uint32_t kDestinationHostUnreachable = 11003;
inline constexpr std::uint32_t kDestinationProtocolUnreachable = 11004;
inline constexpr std::uint32_t kDestinationPortUnreachable = 11005;
inline constexpr std::uint32_t kPacketTooBig = 11009;
inline constexpr std::uint32_t kRequestTimedOut = 11010;
inline constexpr std::uint32_t kBadRoute = 11012;
inline constexpr std::uint32_t kTtlExpiredTransit = 11013;
inline constexpr std::uint32_t kTtlExpiredReassembly = 11014;
inline constexpr std::uint32_t kParameterProblem = 11015;
inline constexpr std::uint32_t kSourceQuench = 11016;
inline constexpr std::uint32_t kGeneralFailure = 11050;

struct EchoReply {
    std::uint32_t status = kRequestTimedOut;
    std::uint32_t roundTripMs = 0;
    std::string data; // the echoed bytes (status kSuccess only)
};

// The Windows status of an ICMP error message (type, code).
std::uint32_t statusOfIcmpError(std::uint8_t type, std::uint8_t code);

class IcmpEcho {
public:
    static Result<IcmpEcho> Open();

    // Sends one echo request with `data` and the time-to-live, and waits up
    // to `timeout` for its reply or an error message about it.
    EchoReply Send(const in_addr& target, std::uint8_t ttl, std::chrono::milliseconds timeout, const std::string& data);

private:
    IcmpEcho(UniqueFd socket, bool raw)
        : m_socket(std::move(socket))
        , m_raw(raw)
    {
    }

    UniqueFd m_socket;
    bool m_raw = false;
    std::uint16_t m_identifier = 0;
    std::uint16_t m_sequence = 0;
};

} // namespace tw::icmp
