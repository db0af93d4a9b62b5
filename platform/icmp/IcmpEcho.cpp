/*
 * Builds echo requests, sends them over one socket and waits until a matching reply, an ICMP error
 * or the deadline ends the wait. Open() picks the socket kind, and m_raw then decides how Send()
 * knows its own traffic and where errors come from: a datagram socket reports them on its error
 * queue, a raw socket delivers them among the ordinary packets. Both paths turn an error into a
 * status through statusOfIcmpError(). Each Send() takes the next sequence number, so a late reply
 * to the request before it is not taken for the current one.
 */
#include "platform/icmp/IcmpEcho.h"

#include <linux/errqueue.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/winerror/LastErrorCode.h"

namespace tw::icmp {
namespace {

using Clock = std::chrono::steady_clock;

// The Internet checksum: 16-bit big-endian words summed, carries folded back in, result inverted.
// The words 0800 0000 0001 0001 add up to 0x0802, which gives 0xF7FD. An odd last byte counts as
// the high half of a word whose low half is zero.
std::uint16_t checksum(const std::string& bytes)
{
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
        sum += static_cast<std::uint32_t>(
            static_cast<std::uint8_t>(bytes[at]) << 8 | static_cast<std::uint8_t>(bytes[at + 1]));
    if (bytes.size() % 2 != 0)
        sum += static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes.back()) << 8);
    // One fold can carry again: 0x1FFFF becomes 0x10000 and only then 1, hence the loop.
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Reads in network byte order. The caller must have checked that at + 1 lies within the bytes.
std::uint16_t read16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(
        static_cast<std::uint8_t>(bytes[at]) << 8 | static_cast<std::uint8_t>(bytes[at + 1]));
}

// An echo request: type 8, code 0, checksum, identifier, sequence, data.
std::string request(std::uint16_t identifier, std::uint16_t sequence, const std::string& data)
{
    std::string packet(8, '\0');
    packet[0] = static_cast<char>(ICMP_ECHO);
    packet[4] = static_cast<char>(identifier >> 8);
    packet[5] = static_cast<char>(identifier & 0xFF);
    packet[6] = static_cast<char>(sequence >> 8);
    packet[7] = static_cast<char>(sequence & 0xFF);
    packet += data;
    // The sum is taken while bytes 2 and 3 are still zero, as the protocol asks, and after the
    // data is appended, as it covers the data too.
    const std::uint16_t sum = checksum(packet);
    packet[2] = static_cast<char>(sum >> 8);
    packet[3] = static_cast<char>(sum & 0xFF);
    return packet;
}

// Whole milliseconds, rounded down, so a fast loopback reply can report 0.
std::uint32_t elapsedMs(Clock::time_point start)
{
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

} // namespace

// Codes without a case of their own fall back to a general status: any other "unreachable" code,
// ICMP_HOST_UNREACH among them, counts as the host, and any time-exceeded code but
// ICMP_EXC_FRAGTIME as the TTL running out on the way.
std::uint32_t statusOfIcmpError(std::uint8_t type, std::uint8_t code)
{
    switch (type) {
    case ICMP_DEST_UNREACH:
        switch (code) {
        case ICMP_NET_UNREACH:
        case ICMP_NET_UNKNOWN:
        case ICMP_NET_ANO:
            return kDestinationNetUnreachable;
        case ICMP_PROT_UNREACH:
            return kDestinationProtocolUnreachable;
        case ICMP_PORT_UNREACH:
            return kDestinationPortUnreachable;
        case ICMP_FRAG_NEEDED:
            return kPacketTooBig;
        case ICMP_SR_FAILED:
            return kBadRoute;
        default:
            return kDestinationHostUnreachable;
        }
    case ICMP_TIME_EXCEEDED:
        return code == ICMP_EXC_FRAGTIME ? kTtlExpiredReassembly : kTtlExpiredTransit;
    case ICMP_PARAMETERPROB:
        return kParameterProblem;
    case ICMP_SOURCE_QUENCH:
        return kSourceQuench;
    default:
        return kGeneralFailure;
    }
}

Result<IcmpEcho> IcmpEcho::Open()
{
    UniqueFd datagram(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (datagram.isValid()) {
        // Without IP_RECVERR the kernel would not queue the ICMP errors that Send() reads with
        // MSG_ERRQUEUE.
        const int on = 1;
        ::setsockopt(datagram.get(), IPPROTO_IP, IP_RECVERR, &on, sizeof on);
        return IcmpEcho(std::move(datagram), false);
    }
    UniqueFd raw(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!raw.isValid()) {
        // Kept at once, since building the message below may change errno.
        const int error = errno;
        return Status::error(std::string("cannot open an ICMP socket: ") + std::strerror(error),
            static_cast<int>(winerror::ErrorFromErrno(error)));
    }
    IcmpEcho echo(std::move(raw), true);
    // A raw socket sees the replies to every request on the host, and its
    // echo knows its own only by identifier and sequence number: both start
    // random, as another echo of this process, or a process whose number
    // shares the low 16 bits, would otherwise send the same pairs.
    std::array<std::uint16_t, 2> start {};
    // Without random bytes the process number still sets most processes apart. Send() increments
    // before use, so the first sequence number is then 1.
    if (::getrandom(start.data(), sizeof start, 0) != static_cast<ssize_t>(sizeof start))
        start = { static_cast<std::uint16_t>(::getpid()), 0 };
    echo.m_identifier = start[0];
    echo.m_sequence = start[1];
    return echo;
}

EchoReply IcmpEcho::Send(
    const in_addr& target, std::uint8_t ttl, std::chrono::milliseconds timeout, const std::string& data)
{
    // Starts as kRequestTimedOut, so returning it untouched is how a timeout is reported.
    EchoReply reply;
    const int hops = ttl;
    ::setsockopt(m_socket.get(), IPPROTO_IP, IP_TTL, &hops, sizeof hops);
    // Wraps from 65535 to 0, which does no harm: a number only has to differ from those of recent
    // requests.
    const std::uint16_t sequence = ++m_sequence;
    const std::string packet = request(m_identifier, sequence, data);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr = target;
    const Clock::time_point start = Clock::now();
    if (::sendto(m_socket.get(), packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&address),
            sizeof address)
        < 0) {
        reply.status = errno == EHOSTUNREACH ? kDestinationHostUnreachable
            : errno == ENETUNREACH           ? kDestinationNetUnreachable
                                             : kGeneralFailure;
        return reply;
    }
    // An IPv4 packet has at most 65535 bytes, so none is cut short, even with its header.
    std::string buffer(65536, '\0');
    for (;;) {
        // Worked out anew on each pass, so packets meant for others cannot prolong the wait: with
        // a timeout of 1000 ms and 300 ms gone, 700 are left. With a timeout of zero the request
        // is still sent, but no reply is awaited.
        const auto left = timeout - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (left.count() <= 0)
            return reply;
        pollfd waiting { m_socket.get(), POLLIN, 0 };
        // A timeout and an interrupted call both go back to the top, where the clock decides
        // whether to go on.
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            continue;
        if ((waiting.revents & POLLERR) != 0 && !m_raw) {
            // The kernel's report of an ICMP error about our datagram.
            std::array<char, 512> control {};
            msghdr message {};
            iovec part { buffer.data(), buffer.size() };
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control.data();
            message.msg_controllen = control.size();
            if (::recvmsg(m_socket.get(), &message, MSG_ERRQUEUE) < 0)
                continue;
            for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
                if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_RECVERR) {
                    sock_extended_err error {};
                    std::memcpy(&error, CMSG_DATA(header), sizeof error);
                    // The queue can also hold errors raised by the local host, whose type and code
                    // are not ICMP ones.
                    if (error.ee_origin == SO_EE_ORIGIN_ICMP) {
                        reply.status = statusOfIcmpError(error.ee_type, error.ee_code);
                        reply.roundTripMs = elapsedMs(start);
                        return reply;
                    }
                }
            }
            continue;
        }
        sockaddr_in from {};
        socklen_t fromSize = sizeof from;
        const ssize_t count = ::recvfrom(
            m_socket.get(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (count <= 0)
            continue;
        std::string received(buffer.data(), static_cast<std::size_t>(count));
        // The low half of the first byte is the header length in 32-bit words: 0x45 gives 5 * 4 =
        // 20 bytes. Once the header is cut off, both socket kinds have the ICMP type at offset 0.
        if (m_raw) {
            // A raw socket hands over the IP header too.
            const std::size_t headerSize = (static_cast<std::uint8_t>(received[0]) & 0x0F) * 4U;
            if (received.size() < headerSize + 8)
                continue;
            received.erase(0, headerSize);
        } else if (received.size() < 8) {
            continue;
        }
        const auto type = static_cast<std::uint8_t>(received[0]);
        if (type == ICMP_ECHOREPLY) {
            // A datagram socket's kernel sets the identifier itself and
            // delivers only its own replies; a raw socket sees every reply.
            if (from.sin_addr.s_addr != target.s_addr || read16(received, 6) != sequence
                || (m_raw && read16(received, 4) != m_identifier))
                continue;
            reply.status = kSuccess;
            reply.roundTripMs = elapsedMs(start);
            reply.data = received.substr(8);
            return reply;
        }
        // An error message quotes the IP header and the first 8 bytes of
        // the request it is about.
        if (m_raw && received.size() >= 8 + 20 + 8) {
            // With a plain 20-byte quoted header the quoted request starts at 8 + 20 = 28, its
            // identifier at 32 and its sequence number at 34, so 36 bytes are needed. The sender
            // is not compared with the target, because a router on the way may have sent the
            // error.
            const std::size_t quotedHeader = (static_cast<std::uint8_t>(received[8]) & 0x0F) * 4U;
            const std::size_t quoted = 8 + quotedHeader;
            if (received.size() >= quoted + 8 && static_cast<std::uint8_t>(received[quoted]) == ICMP_ECHO
                && read16(received, quoted + 4) == m_identifier && read16(received, quoted + 6) == sequence) {
                reply.status = statusOfIcmpError(type, static_cast<std::uint8_t>(received[1]));
                reply.roundTripMs = elapsedMs(start);
                return reply;
            }
        }
    }
}

} // namespace tw::icmp
