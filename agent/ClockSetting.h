#pragma once
// Setting the computer's clock from the console's "System time" (opcode 28).
//
// The text is "dd-MON-yyyy hh:mm:ss.cc": UTC, an English month name in any
// case, hundredths of a second ("05-JAN-2024 13:04:59.25"). The agent sets
// the clock only when its configuration allows it (set_time) and it holds
// CAP_SYS_TIME; otherwise, or when the text is no such time, the clock stays
// as it is and the reason is the Status's message.

#include "base/Result.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace tw::agent {

using SystemTime = std::chrono::system_clock::time_point;

// The instant the text names; nothing when it does not follow the form.
std::optional<SystemTime> ParseSystemTime(std::string_view text);

class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    virtual Status Set(SystemTime when) = 0;
};

// clock_settime(CLOCK_REALTIME) with CAP_SYS_TIME raised on the calling
// thread for the call and lowered again; fails, changing nothing, when the
// thread is not permitted CAP_SYS_TIME.
class SystemClockSetter final : public ClockSetter {
public:
    Status Set(SystemTime when) override;
};

// Sets the clock from a request's "System time": ok once set, else the reason.
Status SetClockFromRequest(bool allowed, std::string_view systemTime, ClockSetter& setter);

} // namespace tw::agent
