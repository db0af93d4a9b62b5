/*
 * Parses a compiler date text, checks that it is a real calendar date and counts its days from a
 * fixed start; the program's own number is worked out once and kept.
 */
#include "authserver/BuildNumber.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace tw::authserver {

unsigned BuildNumberFromDate(const char* compileDate)
{
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char month[4] = {};
    int day = 0;
    int year = 0;
    if (std::sscanf(compileDate, "%3s %d %d", month, &day, &year) != 3)
        return 0;
    const char* found = std::strstr(kMonths, month);
    // A month name must start at a multiple of three: "Feb" is at 3, giving 3 / 3 + 1 = 2, while
    // "anF" at 1 is refused.
    if (std::strlen(month) != 3 || !found || (found - kMonths) % 3 != 0)
        return 0;
    using namespace std::chrono;
    const year_month_day date { std::chrono::year(year),
        std::chrono::month(static_cast<unsigned>((found - kMonths) / 3 + 1)),
        std::chrono::day(static_cast<unsigned>(day)) };
    if (!date.ok())
        return 0;
    // "Jan  1 1998" gives 0 + 4 = 4, and "Feb  7 2013" gives 5516 + 4 = 5520.
    const auto days = sys_days(date) - sys_days(1998y / January / 1);
    return static_cast<unsigned>(days.count()) + 4;
}

unsigned GetBuildNumber()
{
    // The date is that of compiling this source file, so rebuilding others alone leaves the number
    // unchanged.
    static const unsigned number = BuildNumberFromDate(__DATE__);
    return number;
}

} // namespace tw::authserver
