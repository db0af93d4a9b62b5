// libFuzzer target of the console's "System time" as the agent reads it
// before setting its clock: arbitrary bytes are the text. An instant that
// read is written again in the same form ("dd-MON-yyyy hh:mm:ss.cc", UTC),
// which must be the text itself up to the month's case.
#include "agent/ClockSetting.h"

#include "common/text/Format.h"
#include "testing/FuzzCheck.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace system_time_fuzz {

std::string written(tw::agent::SystemTime when)
{
    static constexpr const char* kMonths[]
        = { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };
    const auto since = when.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds).count() / 10;
    const std::time_t whole = seconds.count();
    std::tm parts {};
    FuzzCheck(::gmtime_r(&whole, &parts) != nullptr);
    return tw::text::FormatText("%02d-%s-%04d %02d:%02d:%02d.%02d", parts.tm_mday, kMonths[parts.tm_mon],
        parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec, int(hundredths));
}

} // namespace system_time_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto when = tw::agent::ParseSystemTime(text);
    if (!when)
        return 0;
    FuzzCheck(when->time_since_epoch().count() >= 0);
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    FuzzCheck(system_time_fuzz::written(*when) == upper);
    return 0;
}
