#include "platform/scheduler/JobTable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include "platform/codec/PercentEscapes.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/FileLock.h"
#include "platform/posix/PrivateFolders.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::scheduler {
namespace {

constexpr std::string_view kTableMagic = "TWJOBS 1";
constexpr std::size_t kMaxTableSize = 16 * 1024 * 1024;
constexpr std::uint32_t kMinutesPerDay = 24 * 60;
constexpr std::uint32_t kMillisecondsPerDay = kMinutesPerDay * 60'000;
// Past the longest gap between two days of any mask that names a real day.
constexpr int kDaysSearched = 366;

Status fromErrno(const std::string& what, int error)
{
    return Status::error(what + ": " + std::strerror(error), int(winerror::ErrorFromErrno(error)));
}

Status damaged(const std::filesystem::path& table, std::size_t line)
{
    return Status::error(
        "damaged job table " + table.string() + " line " + std::to_string(line), int(winerror::ERROR_INVALID_DATA));
}

std::string environmentPath(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string escape(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && c != '%') {
            escaped += c;
        } else {
            codec::appendPercentEscape(escaped, byte);
        }
    }
    return escaped;
}

bool unescape(std::string_view text, std::string& out)
{
    std::optional<std::string> decoded = codec::percentDecoded(text);
    if (!decoded)
        return false;
    out = std::move(*decoded);
    return true;
}

template <typename T> bool readNumber(std::istringstream& fields, T& value)
{
    std::string word;
    if (!(fields >> word))
        return false;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || number > std::uint64_t(T(~T(0))))
        return false;
    value = static_cast<T>(number);
    return true;
}

// The jobs of a table, and its lines that hold no job as they stand, so
// that a rewrite keeps them for whoever mends the table by hand.
struct TableContents {
    std::vector<ScheduledJob> jobs;
    std::vector<std::string> damagedLines;
};

// Whether a periodic job's masks name a day that exists: cron takes a day
// field with no day in it for every day.
bool namesAnExistingDay(const ScheduledJob& job)
{
    return (job.daysOfWeek & 0x7FU) != 0 || (job.daysOfMonth & 0x7FFFFFFFU) != 0;
}

bool parseJob(const std::string& line, ScheduledJob& job)
{
    std::istringstream fields(line);
    std::string keyword;
    std::string command;
    std::string extra;
    return (fields >> keyword) && (keyword == "job" || keyword == "once") && readNumber(fields, job.id)
        && (keyword != "once" || (readNumber(fields, job.runDate) && job.runDate != 0)) && readNumber(fields, job.time)
        && readNumber(fields, job.daysOfWeek) && readNumber(fields, job.daysOfMonth) && readNumber(fields, job.flags)
        && (fields >> command) && !(fields >> extra) && unescape(command, job.command)
        && (keyword == "once" || namesAnExistingDay(job));
}

// A line that holds no job is skipped and logged: one bad line must not
// hide the jobs around it. Only a table that is not one at all fails.
Result<TableContents> parseTable(const std::string& text, const std::filesystem::path& table)
{
    TableContents contents;
    std::istringstream lines(text);
    std::string line;
    std::size_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (number == 1) {
            if (line != kTableMagic)
                return damaged(table, number);
            continue;
        }
        ScheduledJob job;
        if (parseJob(line, job)) {
            contents.jobs.push_back(std::move(job));
            continue;
        }
        if (line.empty())
            continue;
        ::syslog(LOG_WARNING, "tarnwell scheduler: skipped damaged line %zu of %s", number, table.c_str());
        contents.damagedLines.push_back(line);
    }
    if (number == 0 && !text.empty())
        return damaged(table, 1);
    return contents;
}

Result<TableContents> readTable(const std::filesystem::path& table)
{
    std::error_code missing;
    if (!std::filesystem::exists(table, missing) && !missing)
        return TableContents {};
    std::ifstream file(table, std::ios::binary);
    if (!file)
        return fromErrno("cannot read job table " + table.string(), errno != 0 ? errno : EIO);
    std::string text(kMaxTableSize + 1, '\0');
    errno = 0;
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A read that fails part way is no shorter table: a change written from it
    // would lose every job past the failure.
    if (file.bad())
        return fromErrno("cannot read job table " + table.string(), errno != 0 ? errno : EIO);
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxTableSize)
        return damaged(table, 0);
    return parseTable(text, table);
}

std::string maskList(std::uint32_t mask, int bits, auto name)
{
    std::string list;
    for (int bit = 0; bit < bits; ++bit) {
        if ((mask & (1U << bit)) == 0)
            continue;
        if (!list.empty())
            list += ',';
        list += name(bit);
    }
    return list.empty() ? "*" : list;
}

// The lock of the table for one change.
Result<UniqueFd> lockTable(const std::filesystem::path& table)
{
    const std::filesystem::path folder = table.parent_path();
    if (Status made = makePrivateFolders(folder); !made)
        return fromErrno(made.message(), made.code());
    Result<UniqueFd> lock = lockExclusively(table.string() + ".lock");
    if (!lock)
        return fromErrno("cannot lock job table " + table.string(), lock.status().code());
    return lock;
}

// The table read for one change, under its lock, which is held for as long
// as this is kept.
struct TableChange {
    UniqueFd lock;
    TableContents contents;
};

Result<TableChange> readForChange(const std::filesystem::path& table)
{
    auto lock = lockTable(table);
    if (!lock)
        return lock.status();
    auto contents = readTable(table);
    if (!contents)
        return contents.status();
    return TableChange { std::move(*lock), std::move(*contents) };
}

// The local calendar day `offset` days after that of `now`, taken at noon so
// that a change of daylight saving time never moves it to another day.
std::tm localDay(std::time_t now, int offset)
{
    std::tm day {};
    ::localtime_r(&now, &day);
    day.tm_mday += offset;
    day.tm_hour = 12;
    day.tm_min = 0;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    std::mktime(&day);
    return day;
}

std::uint32_t dateNumber(const std::tm& day)
{
    return std::uint32_t(day.tm_year + 1900) * 10000 + std::uint32_t(day.tm_mon + 1) * 100 + std::uint32_t(day.tm_mday);
}

std::uint32_t minuteOfDay(const ScheduledJob& job)
{
    return job.time / 60000 % kMinutesPerDay;
}

std::uint32_t minuteOfDay(std::time_t now)
{
    std::tm local {};
    ::localtime_r(&now, &local);
    return std::uint32_t(local.tm_hour * 60 + local.tm_min);
}

bool namesNoDay(const ScheduledJob& job)
{
    return job.daysOfWeek == 0 && job.daysOfMonth == 0;
}

bool runsOnce(const ScheduledJob& job)
{
    return (job.flags & kRunPeriodically) == 0 || (job.flags & kAddCurrentDate) != 0 || namesNoDay(job);
}

bool runsOn(const ScheduledJob& job, const std::tm& day)
{
    if (namesNoDay(job))
        return true;
    const int weekBit = (day.tm_wday + 6) % 7; // bit 0 is Monday
    return ((job.daysOfWeek >> weekBit) & 1U) != 0 || ((job.daysOfMonth >> (day.tm_mday - 1)) & 1U) != 0;
}

// The date of the job's first run after `now` (cron starts a job at the
// start of its minute, so a job of the current minute runs on its next
// day); 0 when its masks name no day that exists.
std::uint32_t nextRunDate(const ScheduledJob& job, std::time_t now)
{
    const int first = minuteOfDay(job) > minuteOfDay(now) ? 0 : 1;
    for (int offset = first; offset < first + kDaysSearched; ++offset) {
        const std::tm day = localDay(now, offset);
        if (runsOn(job, day))
            return dateNumber(day);
    }
    return 0;
}

// The text as one word of /bin/sh.
std::string shellWord(const std::string& text)
{
    std::string word = "'";
    for (const char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + '\'';
}

// Cron runs the crontab's lines in a folder of its own (the user's home):
// a relative name on them is made whole from the folder current now. A name
// the system cannot make whole (its current folder gone) stays as given.
std::filesystem::path wholePath(const std::filesystem::path& path)
{
    std::error_code unnamed;
    std::filesystem::path whole = std::filesystem::absolute(path, unnamed);
    return unnamed ? path : whole;
}

} // namespace

std::uint32_t LocalDate(std::time_t now)
{
    return dateNumber(localDay(now, 0));
}

JobTable::JobTable(
    const std::filesystem::path& table, const std::filesystem::path& crontab, std::string user, std::string runner)
    : m_table(wholePath(table))
    , m_crontab(wholePath(crontab))
    , m_user(std::move(user))
    , m_runner(runner.find('/') == std::string::npos ? std::move(runner) : wholePath(runner).string())
{
}

JobTable JobTable::FromEnvironment(const std::string& installedRunner)
{
    return JobTable(environmentPath("TARNWELL_SCHEDULER_TABLE", "/var/lib/tarnwell/scheduler/jobs"),
        environmentPath("TARNWELL_SCHEDULER_CRONTAB", "/etc/cron.d/tarnwell-jobs"), CallingUser(),
        environmentPath("TARNWELL_SCHEDULER_RUNNER", installedRunner.c_str()));
}

std::string JobTable::CallingUser()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? entry->pw_name : std::to_string(::geteuid());
}

Result<std::vector<ScheduledJob>> JobTable::List(std::time_t now) const
{
    auto contents = readTable(m_table);
    if (!contents)
        return contents.status();
    std::vector<ScheduledJob> jobs = std::move(contents->jobs);
    const std::uint32_t today = dateNumber(localDay(now, 0));
    for (ScheduledJob& job : jobs) {
        const std::uint32_t next
            = job.runDate != 0 ? (minuteOfDay(job) > minuteOfDay(now) ? job.runDate : 0) : nextRunDate(job, now);
        if (next == today)
            job.flags |= kRunsToday;
    }
    return jobs;
}

std::string JobTable::CrontabLine(const ScheduledJob& job) const
{
    const std::uint32_t seconds = job.time / 1000;
    std::string line = std::to_string(seconds / 60 % 60) + ' ' + std::to_string(seconds / 3600 % 24) + ' ';
    std::string command;
    if (job.runDate != 0) {
        line += std::to_string(job.runDate % 100) + ' ' + std::to_string(job.runDate / 100 % 100) + " *";
        command = shellWord(m_runner) + ' ' + shellWord(m_table.string()) + ' ' + shellWord(m_crontab.string()) + ' '
            + std::to_string(job.id);
    } else {
        // Bit 31 would be day 32, which no month has.
        line += maskList(job.daysOfMonth, 31, [](int bit) { return std::to_string(bit + 1); });
        line += " * ";
        // Bit 0 is Monday, cron's 1; bit 6 Sunday, cron's 0.
        line += maskList(job.daysOfWeek, 7, [](int bit) { return std::to_string((bit + 1) % 7); });
        command = job.command;
    }
    // Cron cuts the command at a "%", and reads "\%" as "%" and "\\" as "\".
    line += ' ' + m_user + ' ';
    for (const char c : command) {
        if (c == '%' || c == '\\')
            line += '\\';
        line += c;
    }
    return line;
}

Status JobTable::write(const std::vector<ScheduledJob>& jobs, const std::vector<std::string>& keptLines) const
{
    std::string table(kTableMagic);
    table += '\n';
    for (const std::string& line : keptLines)
        table += line + '\n';
    std::string crontab = "# The jobs of the Tarnwell scheduler, written from " + m_table.string()
        + "; changes here are lost.\nSHELL=/bin/sh\n";
    for (const ScheduledJob& job : jobs) {
        table += (job.runDate != 0 ? "once " + std::to_string(job.id) + ' ' + std::to_string(job.runDate)
                                   : "job " + std::to_string(job.id))
            + ' ' + std::to_string(job.time) + ' ' + std::to_string(job.daysOfWeek) + ' '
            + std::to_string(job.daysOfMonth) + ' ' + std::to_string(job.flags) + ' ' + escape(job.command) + '\n';
        crontab += CrontabLine(job) + '\n';
    }
    // Every change holds the table's lock here, so an old temporary beside
    // either file is a killed change's: left, they would pile up, each a copy
    // of the jobs.
    removeStaleTemporaries(m_table);
    removeStaleTemporaries(m_crontab);
    // The table as it was goes back should the crontab fail, so a failed
    // change leaves neither file changed.
    std::ifstream before(m_table, std::ios::binary);
    const bool existed = static_cast<bool>(before);
    const std::string old(std::istreambuf_iterator<char>(before), {});
    before.close();
    if (Status status = writeFileAtomically(m_table, table, 0600); !status)
        return fromErrno(status.message(), status.code());
    if (Status status = writeFileAtomically(m_crontab, crontab, 0600); !status) {
        if (existed)
            (void)writeFileAtomically(m_table, old, 0600);
        else
            (void)::unlink(m_table.c_str());
        return fromErrno(status.message(), status.code());
    }
    return Status::ok();
}

Result<std::uint32_t> JobTable::Add(const ScheduledJob& job, std::time_t now) const
{
    if (job.command.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos)
        return Status::error("a command cannot hold a line break", int(winerror::ERROR_INVALID_PARAMETER));
    if (job.command.find_first_not_of(" \t\v\f") == std::string::npos)
        return Status::error("a job needs a command", int(winerror::ERROR_INVALID_PARAMETER));
    // A negative time from a script arrives as its 32 bits, past a day, and
    // would run the job at another hour.
    if (job.time >= kMillisecondsPerDay)
        return Status::error("a job's time is a time of day", int(winerror::ERROR_INVALID_PARAMETER));
    ScheduledJob added = job;
    added.flags &= std::uint8_t(~kRunsToday);
    added.runDate = 0;
    // A mask of day 32 alone would leave cron's day fields unrestricted.
    const std::uint32_t next = nextRunDate(job, now);
    if (next == 0)
        return Status::error("the job names no day that exists", int(winerror::ERROR_INVALID_PARAMETER));
    if (runsOnce(job))
        added.runDate = next;
    auto change = readForChange(m_table);
    if (!change)
        return change.status();
    std::vector<ScheduledJob>& jobs = change->contents.jobs;
    std::uint32_t id = 1;
    for (const ScheduledJob& each : jobs)
        id = std::max(id, each.id + 1);
    added.id = id;
    jobs.push_back(std::move(added));
    if (Status status = write(jobs, change->contents.damagedLines); !status)
        return status;
    return id;
}

Status JobTable::Delete(std::uint32_t id) const
{
    auto change = readForChange(m_table);
    if (!change)
        return change.status();
    std::vector<ScheduledJob>& jobs = change->contents.jobs;
    const auto found = std::find_if(jobs.begin(), jobs.end(), [id](const ScheduledJob& job) { return job.id == id; });
    if (found == jobs.end())
        return Status::error("no job has that id", int(winerror::ERROR_NOT_FOUND));
    jobs.erase(found);
    return write(jobs, change->contents.damagedLines);
}

Result<ScheduledJob> JobTable::TakeOnce(std::uint32_t id) const
{
    auto change = readForChange(m_table);
    if (!change)
        return change.status();
    std::vector<ScheduledJob>& jobs = change->contents.jobs;
    const auto found = std::find_if(
        jobs.begin(), jobs.end(), [id](const ScheduledJob& job) { return job.id == id && job.runDate != 0; });
    if (found == jobs.end())
        return Status::error("no job that runs once has the id " + std::to_string(id), int(winerror::ERROR_NOT_FOUND));
    ScheduledJob taken = std::move(*found);
    jobs.erase(found);
    if (Status status = write(jobs, change->contents.damagedLines); !status)
        return status;
    return taken;
}

} // namespace tw::scheduler
