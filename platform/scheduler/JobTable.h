#pragma once
// The command scheduler: a table of jobs of its own, carried out by cron
// through one crontab file that the table owns and rewrites whole after
// every change.
//
// Paths, so that tests and private installations use files of their own:
//   TARNWELL_SCHEDULER_TABLE    default /var/lib/tarnwell/scheduler/jobs
//   TARNWELL_SCHEDULER_CRONTAB  default /etc/cron.d/tarnwell-jobs
//   TARNWELL_SCHEDULER_RUNNER   default the runner the caller installed
//
// Table file (UTF-8 text, lines ended by LF):
//   TWJOBS 1                                           format and version
//   job <id> <time> <weekdays> <monthdays> <flags> <command>
//   once <id> <date> <time> <weekdays> <monthdays> <flags> <command>
// Numbers are decimal: the id (from 1, each one higher than the highest in
// use), the time in milliseconds after midnight, the week-day mask (bit 0
// Monday to bit 6 Sunday), the month-day mask (bit 0 the first), the flags
// (JobFlag), the date of a job that runs once as YYYYMMDD. The command has
// every byte outside 0x21..0x7E, and "%", written as %XX.
//
// Crontab file, in the system crontab form (a user field before the command):
//   # comment lines
//   <minute> <hour> <days of month or *> * <days of week or *> <user> <command>
//   <minute> <hour> <day> <month> * <user> '<runner>' '<table>' '<crontab>' <id>
// one line per job; in the command, "%" is written "\%" and "\" is written
// "\\", which cron reads back as the command given. Cron runs a
// job whose two day fields are both restricted on the days of either, as the
// masks mean. A job that runs once has a dated line whose command is the
// runner (RunJobOnce), which starts the job's command and removes the job.
//
// Both files are written through a temporary file and a rename, mode 0600,
// the table's folder created 0700; changes take flock(2) on "<table>.lock",
// and remove the temporaries of a change that was killed before its rename
// (removeStaleTemporaries).
// A job runs once when it is not periodic or names no day: at the first
// coming occurrence of its time, on a day of its masks when it names any,
// in local time. An empty or blank command, a command holding a line break
// or a NUL, a time of a day or more (86400000 ms, which a negative time
// read as its 32 bits is), or a job whose masks name no day that exists
// (only day 32), is ERROR_INVALID_PARAMETER. A line of the table that holds no job (such as a
// "job" line whose masks name no day that exists, which the table once took
// and cron would run every day) is skipped, logged to syslog, and kept as it
// is when the table is rewritten; only a file without the first line is a
// damaged table (ERROR_INVALID_DATA).
// A JobTable names its files only; any thread or process may use one.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Result.h"

namespace tw::scheduler {

enum JobFlag : std::uint8_t {
    kRunPeriodically = 0x01,
    kExecError = 0x02,
    kRunsToday = 0x04,
    kAddCurrentDate = 0x08,
    kNonInteractive = 0x10,
};

struct ScheduledJob {
    std::uint32_t id = 0;
    std::uint32_t time = 0; // milliseconds after midnight
    std::uint32_t daysOfMonth = 0;
    std::uint8_t daysOfWeek = 0;
    std::uint8_t flags = 0;
    std::uint32_t runDate = 0; // YYYYMMDD of a job that runs once, else 0
    std::string command;
};

// The local calendar day of `now` as YYYYMMDD.
std::uint32_t LocalDate(std::time_t now);

class JobTable {
public:
    // `runner` is the runner program's path as the crontab names it. A
    // relative table, crontab or runner path (one holding "/") is made whole
    // from the current folder: cron runs the crontab's lines elsewhere.
    JobTable(
        const std::filesystem::path& table, const std::filesystem::path& crontab, std::string user, std::string runner);
    // The table, crontab and runner of the environment, run as the calling
    // user; `installedRunner` is the runner's path when the environment
    // names none.
    static JobTable FromEnvironment(const std::string& installedRunner);
    // The name of the effective user, its number when it has no name.
    static std::string CallingUser();

    // The jobs by rising id; none when the table does not exist yet. A job
    // whose next run falls on the date of `now` has kRunsToday.
    Result<std::vector<ScheduledJob>> List(std::time_t now) const;
    // Adds the job (its id, run date and kRunsToday are ignored); a job that
    // runs once gets its date from `now`. The new id.
    Result<std::uint32_t> Add(const ScheduledJob& job, std::time_t now) const;
    // ERROR_NOT_FOUND when no job has the id.
    Status Delete(std::uint32_t id) const;
    // Removes the job `id` that runs once and gives it, in one change: of
    // the runners started for one job only one gets it, and a later job of
    // the freed id is never taken for it. ERROR_NOT_FOUND when no job that
    // runs once has the id.
    Result<ScheduledJob> TakeOnce(std::uint32_t id) const;

    // The crontab line of a job, without its line end.
    std::string CrontabLine(const ScheduledJob& job) const;

private:
    // The table with `keptLines` (lines that hold no job, as read) after its
    // first line, and the crontab of `jobs`.
    Status write(const std::vector<ScheduledJob>& jobs, const std::vector<std::string>& keptLines) const;

    std::filesystem::path m_table;
    std::filesystem::path m_crontab;
    std::string m_user;
    std::string m_runner;
};

} // namespace tw::scheduler
