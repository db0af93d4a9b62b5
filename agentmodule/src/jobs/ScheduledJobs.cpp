/*
 * Turns textual arguments into scheduler jobs, and scheduler jobs into records of display texts.
 * The functions keep no state: the caller hands in the job table and this computer's name. Adding
 * and deleting check the server text before they touch the table. A failed status from the table
 * becomes text through statusText(), with the name of the matching NetSchedule call in front.
 */
#include "agentmodule/src/jobs/ScheduledJobs.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "agentmodule/src/core/BitWords.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/eventlog/EventLogHandles.h"
#include "agentmodule/src/loader/LibraryLoader.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::jobs {
namespace {

using tw::scheduler::ScheduledJob;

// Indexed by the bit number in daysOfWeek, so the order must stay Monday (bit 0) to Sunday (bit
// 6).
constexpr std::string_view kDayNames[]
    = { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };
// kAddCurrentDate has no word here, so a job with that flag alone shows an empty Flags text.
constexpr BitWord kFlagWords[] = {
    { tw::scheduler::kRunPeriodically, "Run periodically" },
    { tw::scheduler::kExecError, "Error" },
    { tw::scheduler::kRunsToday, "Today" },
    { tw::scheduler::kNonInteractive, "Non-interactive" },
};
constexpr std::size_t kMaxFieldText = 255;

void append(std::string& list, std::string_view word)
{
    if (!list.empty())
        list += ", ";
    list += word;
}

std::string cut(std::string text)
{
    return tw::text::CutAtCharacter(std::move(text), kMaxFieldText);
}

std::string statusText(const Status& status, std::string_view context)
{
    // A code of zero or below is no Windows error number, and the cast would make a negative one
    // huge, so it is reported as ERROR_GEN_FAILURE.
    const auto code = status.code() > 0 ? static_cast<std::uint32_t>(status.code()) : tw::winerror::ERROR_GEN_FAILURE;
    return FormatErrorText(code, context).text;
}

} // namespace

tw::scheduler::JobTable ModuleJobTable()
{
    // The module's folder is canonical, so the crontab names a real path.
    const std::filesystem::path runner = loader::LibraryLoader::moduleFolder() / TW_JOB_RUNNER_FROM_MODULE;
    return tw::scheduler::JobTable::FromEnvironment(runner.lexically_normal().string());
}

Record JobRecord(const ScheduledJob& job, const std::string& server)
{
    std::string month;
    // Bit 0 is day 1, and all 32 bits are shown: 0x80000001 gives "1, 32".
    for (int bit = 0; bit < 32; ++bit) {
        if ((job.daysOfMonth & (1U << bit)) != 0)
            append(month, std::to_string(bit + 1));
    }
    std::string week;
    for (int bit = 0; bit < 7; ++bit) {
        if ((job.daysOfWeek & (1U << bit)) != 0)
            append(week, kDayNames[bit]);
    }
    const std::string flags = JoinBitWords(job.flags, kFlagWords);
    // The time is in milliseconds from midnight: 52200000 is 52200 seconds, hour 14 and minute 30,
    // shown as "14:30 PM". The hour stays on the 24-hour clock, and midnight is "00:00 AM".
    const std::uint32_t seconds = job.time / 1000;
    const unsigned hour = seconds / 3600 % 24;
    char time[32];
    std::snprintf(time, sizeof time, "%02u:%02u %s", hour, seconds / 60 % 60, hour < 12 ? "AM" : "PM");
    return {
        { "DaysOfMonth", cut(month) },
        { "DaysOfWeek", cut(week) },
        { "JobTime", std::string(time) },
        { "Command", job.command },
        { "Flags", cut(flags) },
        { "Server", server },
    };
}

JobListing AllScheduledJobs(
    const tw::scheduler::JobTable& table, const std::string& all, const std::string& computerName)
{
    JobListing listing;
    const bool everySystem = text::DecimalBits(all) != 0;
    if (everySystem)
        listing.systems.push_back(computerName);
    // When this fails, `systems` still holds the computer's name if `all` was not 0.
    auto jobs = table.List(std::time(nullptr));
    if (!jobs) {
        listing.error = statusText(jobs.status(), "NetScheduleJobEnum()");
        return listing;
    }
    for (const ScheduledJob& job : *jobs)
        listing.jobs.push_back({ std::to_string(job.id), JobRecord(job, everySystem ? computerName : std::string()) });
    return listing;
}

bool AddJob(const tw::scheduler::JobTable& table, const JobArguments& arguments, const std::string& computerName,
    std::string& error)
{
    error.clear();
    if (!eventlog::IsLocalServer(arguments.server, computerName)) {
        error = FormatErrorText(tw::winerror::ERROR_BAD_NETPATH, "NetScheduleJobAdd()").text;
        return false;
    }
    ScheduledJob job;
    job.time = text::DecimalBits(arguments.time);
    // Only the low eight bits count, so 257 becomes 1, which is Monday.
    job.daysOfWeek = static_cast<std::uint8_t>(text::DecimalBits(arguments.weekdays) & 0xFF);
    job.daysOfMonth = text::DecimalBits(arguments.monthdays);
    // With neither a weekday nor a day of the month, the job is meant for the current date. This
    // needs both masks, so it follows them.
    if (job.daysOfWeek == 0 && job.daysOfMonth == 0)
        job.flags |= tw::scheduler::kAddCurrentDate;
    if (text::DecimalBits(arguments.periodically) != 0)
        job.flags |= tw::scheduler::kRunPeriodically;
    // The flag is the reverse of the argument: "0" makes the job non-interactive.
    if (text::DecimalBits(arguments.interactive) == 0)
        job.flags |= tw::scheduler::kNonInteractive;
    job.command = arguments.command;
    auto id = table.Add(job, std::time(nullptr));
    if (!id) {
        error = statusText(id.status(), "NetScheduleJobAdd()");
        return false;
    }
    // `error` carries the success text as well, so callers must go by the return value.
    error = "Created job id " + std::to_string(*id);
    return true;
}

bool DeleteJob(const tw::scheduler::JobTable& table, const std::string& computer, const std::string& id,
    const std::string& computerName, std::string& error)
{
    // Both outcomes become a Status, so a foreign computer and a failed delete share the error
    // path below. On success `error` keeps what it held.
    Status status = eventlog::IsLocalServer(computer, computerName)
        // The id clamped to 32 bits as the run-time library reads it: cut
        // to its low bits, a number past them would name another job.
        ? table.Delete(static_cast<std::uint32_t>(text::DecimalNumber(id)))
        : Status::error("another computer", int(tw::winerror::ERROR_BAD_NETPATH));
    if (!status) {
        error = statusText(status, "NetScheduleJobDel()");
        return false;
    }
    return true;
}

} // namespace tw::quenra::jobs
