/*
 * Turns a script's option and force texts into one restart, power-off or log-off request and
 * reports the outcome as a bool with a text. ExitWindowsEx checks the shutdown privilege, picks a
 * PowerControl call by the option's words and formats a failed Status. SystemPowerControl answers
 * such a call by running systemctl or loginctl and turning the way the program ended into that
 * Status.
 */
#include "agentmodule/src/machine/ShutdownRequest.h"

#include <unistd.h>

#include <vector>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/privileges/ProcessPrivileges.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/posix/ProgramRun.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::machine {
namespace {

Status request(const std::vector<std::string>& arguments)
{
    const ProgramRun run = runProgram(arguments);
    if (run.spawnError != 0)
        return Status::error(
            "cannot run " + arguments.front(), static_cast<int>(winerror::ErrorFromErrno(run.spawnError)));
    if (!run.succeeded())
        return Status::error(arguments.front() + " refused", static_cast<int>(winerror::ERROR_GEN_FAILURE));
    return Status::ok();
}

std::vector<std::string> powerCommand(const char* verb, bool force)
{
    std::vector<std::string> arguments { "systemctl", verb };
    if (force)
        arguments.emplace_back("--ignore-inhibitors");
    return arguments;
}

} // namespace

Status SystemPowerControl::Reboot(bool force)
{
    return request(powerCommand("reboot", force));
}

Status SystemPowerControl::PowerOff(bool force)
{
    return request(powerCommand("poweroff", force));
}

Status SystemPowerControl::LogOff(bool)
{
    // The flag is not used here: loginctl gets the same arguments with and without force.
    return request({ "loginctl", "terminate-user", std::to_string(::geteuid()) });
}

bool ExitWindowsEx(std::string_view option, std::string_view force, PowerControl& control, std::string& error)
{
    error.clear();
    const privileges::EnabledPrivilege shutdown("SeShutdownPrivilege");
    // Checked before the option is read, so without the privilege even an unknown option gives the
    // privilege's error text.
    if (!shutdown.enabled()) {
        error = FormatErrorText(shutdown.error(), "AdjustTokenPrivilege(SE_SHUTDOWN_NAME)").text;
        return false;
    }
    // Every nonzero number forces, so "2" does as well as "1"; a text without a number, such as
    // "abc", counts as 0.
    const bool forced = text::DecimalNumber(force) != 0;
    Status done;
    const char* context = "ExitWindowsEx()";
    if (text::ContainsNoCase(option, "reboot")) {
        error = "Reboot started";
        done = control.Reboot(forced);
    } else if (text::ContainsNoCase(option, "logoff")) {
        error = "Logoff started";
        if (!forced)
            context = "ExitWindows()";
        done = control.LogOff(forced);
    } else if (text::ContainsNoCase(option, "shutdown")) {
        error = "Shutdown started";
        done = control.PowerOff(forced);
    } else {
        error = "Unknown option: " + std::string(option);
        return false;
    }
    if (!done) {
        // Replaces the "started" text that the chosen branch stored before its request was made.
        error = FormatErrorText(static_cast<std::uint32_t>(done.code()), context).text;
        return false;
    }
    return true;
}

} // namespace tw::quenra::machine
