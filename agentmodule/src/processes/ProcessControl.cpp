/*
 * Ends a process or changes its priority, with process and priority given as decimal text. Both
 * functions first probe the process, then act, and report a failure as false with a text that
 * names the failing step. On success the error text is left as it was.
 */
#include "agentmodule/src/processes/ProcessControl.h"

#include <sys/resource.h>
#include <sys/types.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/processes/ProcessList.h"
#include "common/text/DecimalText.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::processes {
namespace {

// The Windows code of opening the process; 0 when it opens.
std::uint32_t openProcess(pid_t pid)
{
    // Must come before any kill(): 0 and negative numbers address process groups there, and -1
    // every process that may be signalled.
    if (pid <= 0)
        return winerror::ERROR_INVALID_PARAMETER;
    // Signal 0 delivers nothing; it only checks that the process exists and may be signalled.
    if (::kill(pid, 0) == 0)
        return 0;
    return errno == ESRCH ? winerror::ERROR_INVALID_PARAMETER : winerror::ErrorFromErrno(errno);
}

bool fail(std::uint32_t code, const char* context, std::string& error)
{
    error = FormatErrorText(code, context).text;
    return false;
}

} // namespace

bool TerminateProcess(std::string_view process, std::string_view, std::string& error)
{
    const pid_t pid = text::DecimalNumber(process);
    if (const std::uint32_t code = openProcess(pid); code != 0)
        return fail(code, "OpenProcess()", error);
    // The process can end after the probe; that failure is then reported under this step's name.
    if (::kill(pid, SIGKILL) != 0)
        return fail(winerror::ErrorFromErrno(errno), "TerminateProcess()", error);
    return true;
}

bool SetPriorityClass(std::string_view process, std::string_view priority, std::string& error)
{
    const pid_t pid = text::DecimalNumber(process);
    if (const std::uint32_t code = openProcess(pid); code != 0)
        return fail(code, "OpenProcess()", error);
    // Translated before any thread is touched, so an unknown class changes nothing.
    const std::optional<int> nice = NiceOfPriorityClass(text::DecimalNumber(priority));
    if (!nice)
        return fail(winerror::ERROR_INVALID_PARAMETER, "SetPriorityClass()", error);
    // Nice values belong to threads: set every thread of the process. A list
    // of threads that fails part way leaves threads unset: a failure.
    std::error_code listing;
    bool any = false;
    for (std::filesystem::directory_iterator task("/proc/" + std::to_string(pid) + "/task", listing), last;
         !listing && task != last; task.increment(listing)) {
        const int thread = text::DecimalNumber(task->path().filename().string());
        // A thread that ended since it was listed gives ESRCH and is skipped, not counted as a
        // failure.
        if (::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), *nice) != 0 && errno != ESRCH)
            return fail(winerror::ErrorFromErrno(errno), "SetPriorityClass()", error);
        any = true;
    }
    if (any && listing)
        return fail(winerror::ErrorFromErrno(listing.value()), "SetPriorityClass()", error);
    // Reached with no thread listed, for example when the task directory cannot be opened; the
    // process id is then used directly, and here ESRCH is a failure.
    if (!any && ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), *nice) != 0)
        return fail(winerror::ErrorFromErrno(errno), "SetPriorityClass()", error);
    return true;
}

} // namespace tw::quenra::processes
