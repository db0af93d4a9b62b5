/*
 * Turns the clock text of a request into a point in time and sets the computer's clock to it.
 * SetClockFromRequest leads: it checks that setting is allowed, has ParseSystemTime read the text
 * with a Reader and passes the result to the setter. The setter is not called until the whole text
 * has been accepted.
 */
#include "agent/ClockSetting.h"

#include "common/text/Format.h"
#include "platform/codec/CharClass.h"
#include "platform/privileges/Privileges.h"
#include "platform/winerror/WinErrorCodes.h"

#include <linux/capability.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

namespace tw::agent {
namespace clock_setting {

constexpr std::array<std::string_view, 12> kMonths { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP",
    "OCT", "NOV", "DEC" };

// Reads the text from the front; every step fails for good once one failed.
class Reader {
public:
    explicit Reader(std::string_view text)
        : m_text(text)
    {
    }

    // Takes exactly `digits` characters, so "5-" is no two-digit day. The position moves on even
    // after a failure, which does no harm: m_ok stays false and no later step reads the text.
    int Number(std::size_t digits)
    {
        int value = 0;
        if (m_ok && m_at + digits <= m_text.size()) {
            const char* first = m_text.data() + m_at;
            // Digits only: from_chars also takes a minus sign, and a field
            // such as "-4" minutes would count back into the hour before.
            const auto [end, error] = std::from_chars(first, first + digits, value);
            m_ok = error == std::errc() && end == first + digits
                && std::all_of(first, end, [](char c) { return c >= '0' && c <= '9'; });
        } else {
            m_ok = false;
        }
        m_at += digits;
        return value;
    }
    int Month()
    {
        // Counted from 0 as tm_mon wants it: "MAR" gives 2, and -1 stands for no match.
        int month = -1;
        if (m_ok && m_at + 3 <= m_text.size())
            for (std::size_t i = 0; i < kMonths.size(); ++i)
                if (text::EqualsNoCase(m_text.substr(m_at, 3), kMonths[i]))
                    month = int(i);
        m_ok = m_ok && month >= 0;
        m_at += 3;
        return month;
    }
    void Literal(char c)
    {
        m_ok = m_ok && m_at < m_text.size() && m_text[m_at] == c;
        ++m_at;
    }
    bool AtEnd() const { return m_ok && m_at == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_ok = true;
};

} // namespace clock_setting

std::optional<SystemTime> ParseSystemTime(std::string_view text)
{
    // "05-MAR-2024 14:30:15.25" gives day 5, month 2, tm_year 124 and 25 hundredths; timegm takes
    // the parts as UTC.
    clock_setting::Reader reader(text);
    std::tm parts {};
    parts.tm_mday = reader.Number(2);
    reader.Literal('-');
    parts.tm_mon = reader.Month();
    reader.Literal('-');
    const int year = reader.Number(4);
    reader.Literal(' ');
    parts.tm_hour = reader.Number(2);
    reader.Literal(':');
    parts.tm_min = reader.Number(2);
    reader.Literal(':');
    parts.tm_sec = reader.Number(2);
    reader.Literal('.');
    const int hundredths = reader.Number(2);
    if (!reader.AtEnd() || parts.tm_mday < 1 || year < 1970 || parts.tm_hour > 23 || parts.tm_min > 59
        || parts.tm_sec > 59)
        return std::nullopt;
    parts.tm_year = year - 1900;
    // Kept because timegm rewrites its argument: 31-FEB-2023 becomes 3 March, and the changed day
    // and month give it away.
    const int day = parts.tm_mday;
    const int month = parts.tm_mon;
    const std::time_t seconds = ::timegm(&parts);
    // A day the month does not have ("31-FEB") comes back normalised.
    if (seconds < 0 || parts.tm_mday != day || parts.tm_mon != month)
        return std::nullopt;
    // The clock's nanoseconds end in April 2262: a later time is none.
    if (seconds >= std::chrono::duration_cast<std::chrono::seconds>(SystemTime::duration::max()).count())
        return std::nullopt;
    // 25 hundredths add 250 milliseconds. The limit test above refuses the last whole second too,
    // so this sum cannot overflow.
    return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(hundredths * 10);
}

Status SystemClockSetter::Set(SystemTime when)
{
    const Result<privileges::CapabilityState> previous = privileges::setPrivilege("SeSystemtimePrivilege", true);
    if (!previous)
        return previous.status();
    // Success above is not taken as proof: the effective set is read back before the clock is
    // touched.
    const Result<privileges::CapabilityState> now = privileges::currentCapabilities();
    if (!now || (now->effective & (std::uint64_t { 1 } << CAP_SYS_TIME)) == 0) {
        (void)privileges::restoreCapabilities(*previous);
        return Status::error(
            "the agent may not set the clock (it lacks CAP_SYS_TIME)", int(winerror::ERROR_PRIVILEGE_NOT_HELD));
    }
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    // 1709649015250000000 splits into 1709649015 seconds and 250000000 nanoseconds. A time before
    // 1970 could give a negative remainder, but ParseSystemTime returns none.
    const timespec target { std::time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000) };
    // The error number is saved at once, since restoring the capabilities may overwrite errno.
    const int failed = ::clock_settime(CLOCK_REALTIME, &target) != 0 ? errno : 0;
    (void)privileges::restoreCapabilities(*previous);
    if (failed != 0)
        return Status::error(std::string("the clock could not be set: ") + std::strerror(failed), failed);
    return Status::ok();
}

Status SetClockFromRequest(bool allowed, std::string_view systemTime, ClockSetter& setter)
{
    if (!allowed)
        return Status::error("this agent does not set its clock (set_time is off)");
    const std::optional<SystemTime> when = ParseSystemTime(systemTime);
    // A view need not end in a zero byte, so it is copied into a string for %s.
    if (!when)
        return Status::error(text::FormatText("\"%s\" is no system time", std::string(systemTime).c_str()));
    return setter.Set(*when);
}

} // namespace tw::agent
