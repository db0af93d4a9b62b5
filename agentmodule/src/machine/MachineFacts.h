#pragma once
// Facts of this computer and its user for Quenra's machine functions, the
// interval timer, and the texts built from numbers and times.
//
// This computer holds no domain role: it is never a domain controller, it
// chooses no account server and knows no primary domain controller. A
// directory-service domain controller is looked up in the DNS of the host's
// domain (SRV records "_ldap._tcp.dc._msdcs.<domain>").

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace tw::quenra::machine {

// The name of the effective user; empty when the password database has none.
std::string UserName();

// "Windows NT <major>.<minor> build <build> " (the service-pack text is empty).
std::string OsVersionText();

// Logical processors online.
int NumProcessors();

// A moment as the run time gives it: seconds since 1970 and milliseconds.
struct TimeMark {
    std::int64_t seconds = 0;
    std::int32_t milliseconds = 0;
};

TimeMark Now();

// The two interval marks of one script thread, on the steady clock, so that
// setting the date and time between them leaves the interval as it was; zero
// until set. Each Perl interpreter keeps its own under kIntervalTimerKey, so
// threads that time intervals at once each get their own.
class IntervalTimer {
public:
    using Mark = std::chrono::steady_clock::time_point;

    void Start(Mark mark) { m_start = mark; }
    void End(Mark mark) { m_end = mark; }
    // (end - start) in milliseconds; negative when only the start is newer.
    std::int64_t ElapsedMilliseconds() const;

private:
    Mark m_start;
    Mark m_end;
};

inline constexpr std::string_view kIntervalTimerKey = "Quenra::IntervalTimer";

// "%04X-%04X-%04X": the upper and lower 16 bits of the seconds, the milliseconds.
std::string TimestampText(TimeMark mark);

// high × 2^32 + low in decimal, each half read as a decimal text into a
// signed 32-bit value whose bits are taken as they are.
std::string String64(std::string_view high, std::string_view low);

struct DomainController {
    std::string name; // "\\dc1.example.com"
    std::string address; // "\\192.0.2.10"
    std::string addressType; // "IP address"
    std::string domain;
    std::string forest;
    std::string site; // empty: sites are not in the DNS
};

// The first domain controller of the host's DNS domain (the resolver's
// first search domain); fails with ERROR_NO_SUCH_DOMAIN (1355) when there is
// no domain or no record.
Result<DomainController> FindDomainController();

} // namespace tw::quenra::machine
