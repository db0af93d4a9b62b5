#pragma once
// Quenra::ExitWindowsEx: restart, shut down or log off through the system's
// power control. The option's words are matched as case-insensitive
// substrings in the order "reboot", "logoff", "shutdown".

#include <string>
#include <string_view>

#include "base/Result.h"

namespace tw::quenra::machine {

// What the computer is asked to do. `force` goes past applications that
// hold the request up. Failures carry a Windows error code.
class PowerControl {
public:
    virtual ~PowerControl() = default;
    virtual Status Reboot(bool force) = 0;
    virtual Status PowerOff(bool force) = 0;
    // Ends the sessions of the user the agent runs as.
    virtual Status LogOff(bool force) = 0;
};

// systemd's: "systemctl reboot" and "systemctl poweroff" (with
// "--ignore-inhibitors" when forced), "loginctl terminate-user <uid>".
// A program that cannot run fails with its errno's code, one that refuses
// with ERROR_GEN_FAILURE (31).
class SystemPowerControl final : public PowerControl {
public:
    Status Reboot(bool force) override;
    Status PowerOff(bool force) override;
    Status LogOff(bool force) override;
};

// True when the request was accepted; `error` then holds "Reboot started",
// "Logoff started" or "Shutdown started"; otherwise false with "Unknown
// option: <option>" or the error text of the refusal ("ExitWindows()" for a
// log-off without force, "ExitWindowsEx()" for the rest). `force` is a
// decimal text.
bool ExitWindowsEx(std::string_view option, std::string_view force, PowerControl& control, std::string& error);

} // namespace tw::quenra::machine
