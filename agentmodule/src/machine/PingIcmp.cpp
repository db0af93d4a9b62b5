/*
 * Pings a host over ICMP and reports the outcome as a record of counts, times and status text.
 * PingIcmp resolves the host first, then asks the given opener for an echo function, and sends one
 * packet after another through it. OpenSystemEcho is an opener that uses the real ICMP handle;
 * taking the opener as a parameter lets a caller supply another. Failures before the first packet
 * still fill the whole record, with zero counts and the reason in the status.
 */
#include "agentmodule/src/machine/PingIcmp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <memory>

#include "agentmodule/src/core/PathText.h"
#include "common/text/DecimalText.h"

namespace tw::quenra::machine {
namespace {

// Indexed by status code minus 11001, so the order is fixed: 11010 picks index 9, "Request timed
// out".
constexpr std::array<const char*, 18> kStatusTexts = { "Buffer too small", "Destination net unreachable",
    "Destination host unreachable", "Destination protocol unreachable", "Destination port unreachable", "No resources",
    "Bad option", "Hardware error", "Packet too big", "Request timed out", "Bad request", "Bad route",
    "TTL expired on transmit", "TTL expired on reassembly", "Parameter problem", "Source quench", "Option too big",
    "Bad destination" };

std::int32_t orDefault(const std::string& text, std::int32_t fallback)
{
    // Zero stands for "not given", so an explicit "0" also takes the default.
    const std::int32_t value = text::DecimalNumber(text);
    return value == 0 ? fallback : value;
}

struct Target {
    in_addr address {};
    std::string name;
};

std::optional<Target> resolve(const std::string& host)
{
    // The system would read a name with a NUL byte only up to the NUL.
    if (!IsPathText(host))
        return std::nullopt;
    Target target;
    // A dotted address needs no lookup and serves as its own name.
    if (::inet_pton(AF_INET, host.c_str(), &target.address) == 1) {
        target.name = host;
        return target;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Asks for the canonical name, which getaddrinfo puts in the first entry only, the one read
    // below.
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    // Frees the list on return; the address and the name are copied out before that.
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(found, &::freeaddrinfo);
    target.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    target.name = found->ai_canonname != nullptr ? found->ai_canonname : "";
    return target;
}

std::string reverseName(const in_addr& address)
{
    sockaddr_in socketAddress {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr = address;
    std::array<char, NI_MAXHOST> name {};
    // NI_NAMEREQD makes the call fail when the address has no name. Without it the dotted address
    // would come back and pass for a name.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, name.data(), name.size(),
            nullptr, 0, NI_NAMEREQD)
        != 0)
        return {};
    return name.data();
}

} // namespace

std::optional<EchoFunction> OpenSystemEcho()
{
    Result<icmp::IcmpEcho> opened = icmp::IcmpEcho::Open();
    if (!opened)
        return std::nullopt;
    // The returned function holds the opened handle through a shared pointer, so copies of the
    // function use the same handle and it lives as long as the last of them.
    auto echo = std::make_shared<icmp::IcmpEcho>(std::move(opened.value()));
    return EchoFunction([echo](const in_addr& target, std::uint8_t ttl, std::chrono::milliseconds timeout,
                            const std::string& data) { return echo->Send(target, ttl, timeout, data); });
}

std::string IcmpStatusText(std::uint32_t status)
{
    // The bounds match the 18 texts of the table; any other code is reported by number.
    if (status >= 11001 && status <= 11018)
        return kStatusTexts[status - 11001];
    return "IP error " + std::to_string(status) + ", contact Quenra";
}

int PingIcmp(const PingArguments& arguments, Record& results, const EchoOpener& open)
{
    const std::int32_t timeout = orDefault(arguments.timeout, 1000);
    const std::int32_t packets = orDefault(arguments.packets, 1);
    // The casts come after the default is chosen and keep only the low bits: a size of 70000
    // becomes 4464, and a ttl of 300 becomes 44.
    const auto size = static_cast<std::uint16_t>(orDefault(arguments.size, 32));
    const auto ttl = static_cast<std::uint8_t>(orDefault(arguments.ttl, 100));

    std::string status = "OK";
    std::string address;
    std::string name;
    std::int64_t replies = 0;
    std::int64_t errors = 0;
    std::int64_t timeouts = 0;
    std::int64_t sum = 0;
    std::int64_t maximum = 0;
    std::int64_t minimum = 0;
    std::int64_t average = 0;
    int result = 0;

    // Each failure below only sets `status` and falls through, so the record is filled in one
    // place at the end.
    const std::optional<Target> target = resolve(arguments.host);
    if (!target) {
        status = "Cannot resolve host name: " + arguments.host;
    } else {
        std::array<char, INET_ADDRSTRLEN> dotted {};
        ::inet_ntop(AF_INET, &target->address, dotted.data(), dotted.size());
        address = dotted.data();
        name = target->name.empty() ? address : target->name;
        std::optional<EchoFunction> echo = open();
        if (!echo) {
            status = "Cannot get a valid ICMP handle.";
        } else {
            const std::string data(size, 'E');
            bool unexpected = false;
            // A negative packet count sends nothing and leaves the status at "OK" with result 0.
            for (std::int32_t packet = 0; packet < packets && !unexpected; ++packet) {
                const icmp::EchoReply reply
                    = (*echo)(target->address, ttl, std::chrono::milliseconds(std::max(timeout, 0)), data);
                if (reply.status != icmp::kSuccess) {
                    // The last failure's text stays even if a later packet succeeds. A timeout
                    // followed by a reply gives "Request timed out" with one error, one timeout,
                    // one reply and result 1.
                    status = IcmpStatusText(reply.status);
                    ++errors;
                    if (reply.status == icmp::kRequestTimedOut)
                        ++timeouts;
                    continue;
                }
                // The reply must echo the payload exactly. One that does not counts neither as a
                // reply nor as an error, and the flag ends the loop.
                if (reply.data != data) {
                    status = "An unexpected network error occurred";
                    unexpected = true;
                    continue;
                }
                sum += reply.roundTripMs;
                maximum = std::max<std::int64_t>(maximum, reply.roundTripMs);
                // The first reply sets the minimum, because the initial 0 would otherwise always
                // win. This needs `replies` before its increment in the next step.
                minimum = replies == 0 ? reply.roundTripMs : std::min<std::int64_t>(minimum, reply.roundTripMs);
                // The reverse lookup runs once, after the first good reply, so a host that does
                // not answer costs none. A name found this way replaces the one from resolve.
                if (replies++ == 0) {
                    const std::string reverse = reverseName(target->address);
                    if (!reverse.empty())
                        name = reverse;
                }
            }
            // Whole milliseconds: replies of 10 and 11 give 21 / 2 = 10. After odd reply data the
            // average stays 0, although minimum and maximum may already be set.
            if (!unexpected && replies > 0)
                average = sum / replies;
            // Odd reply data ends the run as a run that got an answer.
            result = unexpected || replies > 0 ? 1 : 0;
        }
    }
    // Both "ipaddress" and "target" carry the dotted address, not the host as it was typed, and
    // are empty when it did not resolve.
    results = {
        { "ipaddress", address },
        { "name", name },
        { "status", status },
        { "target", address },
        { "average", average },
        { "errors", errors },
        { "maximum", maximum },
        { "minimum", minimum },
        { "replies", replies },
        { "timeouts", timeouts },
    };
    return result;
}

} // namespace tw::quenra::machine
