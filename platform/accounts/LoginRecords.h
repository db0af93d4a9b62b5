#pragma once
// What the login records under an accounts root say about one account:
// var/log/lastlog (the last logon, by uid), var/log/wtmp (logons and the
// logoffs that ended them) and the faillock tally of bad passwords.
//
// lastlog records are 292 bytes at uid * 292: the time as a signed 32-bit
// number at offset 0, then the line (32 bytes) and the host (256 bytes).
// wtmp records are 384 bytes: type (16-bit) at 0, the line at 8 (32 bytes),
// the user at 44 (32 bytes), the seconds of the time (32-bit) at 340;
// a user process (type 7) is a logon, a dead process (type 8) on the same
// line after it the logoff. A faillock tally is records of 64 bytes: the
// source (52 bytes), 2 reserved bytes, the status (16-bit; bit 0 marks a
// valid record) and the time (64-bit) at 56. All numbers in the machine's
// own byte order, as the system writes these files.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tw::accounts {

struct LoginHistory {
    std::int64_t lastLogon = 0; // seconds since 1970; 0 when never
    std::int64_t lastLogoff = 0;
    std::int32_t logons = 0;
};

struct FailTally {
    std::int32_t failures = 0; // valid records
    std::int64_t latest = 0; // the time of the latest
};

std::int64_t readLastLogon(const std::filesystem::path& lastlog, std::uint32_t uid);
LoginHistory readLoginHistory(const std::filesystem::path& wtmp, std::string_view user);
FailTally readFailTally(const std::filesystem::path& tally);

} // namespace tw::accounts
