/*
 * Reads facts about the host and its effective user from the system, formats times and 64-bit
 * numbers as text, and finds a directory domain controller through DNS. Most functions stand alone
 * and keep no state between calls. FindDomainController is the long path: it takes the domain from
 * the resolver's settings, asks for its SRV records, and uses ipv4Of for the address of the first
 * usable target. Its failures go through noDomain, so they share one code.
 */
#include "agentmodule/src/machine/MachineFacts.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netdb.h>
#include <pwd.h>
#include <resolv.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "common/text/DecimalText.h"
#include "platform/hostinfo/PlatformIdentity.h"

namespace tw::quenra::machine {
namespace {

constexpr std::uint32_t kNoSuchDomain = 1355;

Status noDomain(const std::string& why)
{
    return Status::error(why, static_cast<int>(kNoSuchDomain));
}

// The A record of a name, dotted; empty when it has none.
std::string ipv4Of(const std::string& name)
{
    addrinfo hints {};
    // Restricted to IPv4, which is what makes the cast to sockaddr_in below valid. The first entry
    // of the list is used.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};
    std::array<char, INET_ADDRSTRLEN> text {};
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, text.data(), text.size());
    ::freeaddrinfo(found);
    return text.data();
}

} // namespace

std::string UserName()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // pw_name points into `buffer`, so the name has to be copied into the returned string before
    // the buffer goes away.
    return found->pw_name;
}

std::string OsVersionText()
{
    const hostinfo::PlatformVersion version = hostinfo::localPlatformVersion();
    return "Windows NT " + std::to_string(version.major) + "." + std::to_string(version.minor) + " build "
        + std::to_string(version.build) + " ";
}

int NumProcessors()
{
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; callers then see one processor, never zero or less.
    return count > 0 ? static_cast<int>(count) : 1;
}

TimeMark Now()
{
    const auto since1970
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    // 1700000000123 ms becomes 1700000000 seconds and 123 milliseconds.
    return { since1970.count() / 1000, static_cast<std::int32_t>(since1970.count() % 1000) };
}

std::int64_t IntervalTimer::ElapsedMilliseconds() const
{
    // The cast cuts towards zero: 1.9 ms counts as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_end - m_start).count();
}

std::string TimestampText(TimeMark mark)
{
    // Only the low 32 bits of the seconds are kept. Seconds 0x65A1B2C3 with 7 ms give
    // "65A1-B2C3-0007", 14 characters, which fit the buffer with their NUL.
    const auto seconds = static_cast<std::uint32_t>(mark.seconds);
    std::array<char, 16> text {};
    std::snprintf(text.data(), text.size(), "%04X-%04X-%04X", seconds >> 16, seconds & 0xFFFF,
        static_cast<unsigned>(mark.milliseconds));
    return text.data();
}

std::string String64(std::string_view high, std::string_view low)
{
    // The upper half is widened before the shift, since shifting a 32-bit value by 32 is
    // undefined. High "1" and low "-1" give 4294967296 + 4294967295 = 8589934591.
    return std::to_string((std::uint64_t { text::DecimalBits(high) } << 32) | text::DecimalBits(low));
}

Result<DomainController> FindDomainController()
{
    // A resolver state of its own keeps the lookup off the process-wide one. Once res_ninit
    // succeeds, each way out has to pass res_nclose.
    struct __res_state resolver { };
    if (::res_ninit(&resolver) != 0)
        return noDomain("the resolver cannot start");
    std::string domain = resolver.dnsrch[0] != nullptr ? resolver.dnsrch[0] : resolver.defdname;
    if (domain.empty() || domain == ".") {
        ::res_nclose(&resolver);
        return noDomain("this host has no DNS domain");
    }
    std::vector<unsigned char> answer(NS_PACKETSZ * 4);
    const std::string question = "_ldap._tcp.dc._msdcs." + domain;
    const int size
        = ::res_nquery(&resolver, question.c_str(), ns_c_in, ns_t_srv, answer.data(), static_cast<int>(answer.size()));
    ::res_nclose(&resolver);
    ns_msg message {};
    // The resolver may report the full length of an answer larger than the buffer, so the size is
    // capped at the bytes actually held.
    if (size <= 0 || ::ns_initparse(answer.data(), std::min(size, static_cast<int>(answer.size())), &message) != 0)
        return noDomain("no domain controller record for " + domain);
    for (int index = 0; index < ns_msg_count(message, ns_s_an); ++index) {
        ns_rr record {};
        // Other record types, such as an alias, can sit in the same answer. Seven bytes are the
        // least an SRV record needs: six for the numbers and one for the shortest name.
        if (::ns_parserr(&message, ns_s_an, index, &record) != 0 || ns_rr_type(record) != ns_t_srv
            || ns_rr_rdlen(record) < 7)
            continue;
        std::array<char, NS_MAXDNAME> target {};
        // SRV data: priority, weight, port (16 bits each), then the target name.
        if (::dn_expand(ns_msg_base(message), ns_msg_end(message), ns_rr_rdata(record) + 6, target.data(),
                static_cast<int>(target.size()))
            < 0)
            continue;
        DomainController controller;
        controller.name = std::string("\\\\") + target.data();
        const std::string address = ipv4Of(target.data());
        if (!address.empty()) {
            controller.address = "\\\\" + address;
            controller.addressType = "IP address";
        }
        controller.domain = domain;
        controller.forest = domain;
        // The first record that parses wins, in answer order. A target without an IPv4 address is
        // still returned, with address and addressType empty.
        return controller;
    }
    return noDomain("no domain controller record for " + domain);
}

} // namespace tw::quenra::machine
