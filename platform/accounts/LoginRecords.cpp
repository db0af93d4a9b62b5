/*
 * Picks logon times, logoff times and failed passwords out of the system's binary login files, one
 * fixed-size record at a time. The three readers share small helpers that take a field from a raw
 * record by its byte offset. None of them reports an error: a file that cannot be opened gives the
 * same zeros as an account without records.
 */
#include "platform/accounts/LoginRecords.h"

#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace tw::accounts {
namespace {

constexpr std::size_t kLastlogSize = 292;
constexpr std::size_t kUtmpSize = 384;
constexpr std::size_t kUtmpLine = 8;
constexpr std::size_t kUtmpUser = 44;
constexpr std::size_t kUtmpSeconds = 340;
constexpr std::int16_t kUserProcess = 7;
constexpr std::int16_t kDeadProcess = 8;
constexpr std::size_t kTallySize = 64;
constexpr std::size_t kTallyStatus = 54;
constexpr std::size_t kTallyTime = 56;
constexpr std::uint16_t kTallyValid = 0x1;

template <typename Number> Number numberAt(const char* record, std::size_t offset)
{
    // Copied rather than read through a cast pointer, since a char buffer promises no alignment
    // for the number.
    Number value {};
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// The seconds of a lastlog or utmp record: the system keeps the low 32 bits
// of the time, so a time after January 2038 sets the top bit; read unsigned,
// each is its date up to 2106.
std::int64_t secondsAt(const char* record, std::size_t offset)
{
    return numberAt<std::uint32_t>(record, offset);
}

std::string_view textAt(const char* record, std::size_t offset, std::size_t size)
{
    // Text that fills its whole field has no NUL: find then gives npos and substr keeps all `size`
    // bytes.
    const std::string_view field(record + offset, size);
    return field.substr(0, field.find('\0'));
}

} // namespace

std::int64_t readLastLogon(const std::filesystem::path& lastlog, std::uint32_t uid)
{
    std::ifstream file(lastlog, std::ios::binary);
    char record[kLastlogSize];
    // Widened before the product, which passes 32 bits for large uids. A uid beyond the end of the
    // file fails at the read and counts as never logged on.
    if (!file.seekg(static_cast<std::streamoff>(uid) * static_cast<std::streamoff>(kLastlogSize))
        || !file.read(record, sizeof record))
        return 0;
    return secondsAt(record, 0);
}

LoginHistory readLoginHistory(const std::filesystem::path& wtmp, std::string_view user)
{
    LoginHistory history;
    std::ifstream file(wtmp, std::ios::binary);
    // Whether the logon open on each line is the user's. With ann on pts/0 at 100, bob on pts/1 at
    // 150, pts/1 dead at 180 and pts/0 dead at 200, ann's logoff is 200, as 180 ends bob's.
    std::map<std::string, bool, std::less<>> openLines;
    char record[kUtmpSize];
    while (file.read(record, sizeof record)) {
        const auto type = numberAt<std::int16_t>(record, 0);
        const std::string_view line = textAt(record, kUtmpLine, 32);
        const std::int64_t seconds = secondsAt(record, kUtmpSeconds);
        if (type == kUserProcess) {
            const bool ours = textAt(record, kUtmpUser, 32) == user;
            openLines[std::string(line)] = ours;
            if (ours) {
                ++history.logons;
                history.lastLogon = seconds;
            }
        } else if (type == kDeadProcess) {
            const auto open = openLines.find(line);
            if (open != openLines.end()) {
                if (open->second)
                    history.lastLogoff = seconds;
                openLines.erase(open);
            }
        }
    }
    return history;
}

FailTally readFailTally(const std::filesystem::path& tally)
{
    FailTally result;
    std::ifstream file(tally, std::ios::binary);
    char record[kTallySize];
    while (file.read(record, sizeof record)) {
        if ((numberAt<std::uint16_t>(record, kTallyStatus) & kTallyValid) == 0)
            continue;
        ++result.failures;
        // The largest time is kept, so the records may stand in any order.
        result.latest = std::max<std::int64_t>(result.latest, numberAt<std::uint64_t>(record, kTallyTime));
    }
    return result;
}

} // namespace tw::accounts
