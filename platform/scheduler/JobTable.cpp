#include "platform/scheduler/JobTable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/AtomicFile.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::scheduler {
namespace {

constexpr std::string_view kTableMagic = "TWJOBS 1";
constexpr std::size_t kMaxTableSize = 16 * 1024 * 1024;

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
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && c != '%') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || hexDigit(text[i + 1]) < 0 || hexDigit(text[i + 2]) < 0)
            return false;
        out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
        i += 2;
    }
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

Result<std::vector<ScheduledJob>> parseTable(const std::string& text, const std::filesystem::path& table)
{
    std::vector<ScheduledJob> jobs;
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
        std::istringstream fields(line);
        std::string keyword;
        std::string command;
        ScheduledJob job;
        if (!(fields >> keyword) || keyword != "job" || !readNumber(fields, job.id) || !readNumber(fields, job.time)
            || !readNumber(fields, job.daysOfWeek) || !readNumber(fields, job.daysOfMonth)
            || !readNumber(fields, job.flags) || !(fields >> command) || !unescape(command, job.command))
            return damaged(table, number);
        jobs.push_back(std::move(job));
    }
    if (number == 0 && !text.empty())
        return damaged(table, 1);
    return jobs;
}

Result<std::vector<ScheduledJob>> readTable(const std::filesystem::path& table)
{
    std::error_code missing;
    if (!std::filesystem::exists(table, missing) && !missing)
        return std::vector<ScheduledJob> {};
    std::ifstream file(table, std::ios::binary);
    if (!file)
        return fromErrno("cannot read job table " + table.string(), errno != 0 ? errno : EIO);
    std::string text(kMaxTableSize + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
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
    if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fromErrno("cannot create " + folder.string(), errno);
    UniqueFd lock(::open((table.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.isValid())
        return fromErrno("cannot lock job table " + table.string(), errno);
    int locked = -1;
    do
        locked = ::flock(lock.get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return fromErrno("cannot lock job table " + table.string(), errno);
    return lock;
}

std::string currentUser()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? entry->pw_name : std::to_string(::geteuid());
}

} // namespace

JobTable::JobTable(std::filesystem::path table, std::filesystem::path crontab, std::string user)
    : m_table(std::move(table))
    , m_crontab(std::move(crontab))
    , m_user(std::move(user))
{
}

JobTable JobTable::FromEnvironment()
{
    return JobTable(environmentPath("TARNWELL_SCHEDULER_TABLE", "/var/lib/tarnwell/scheduler/jobs"),
        environmentPath("TARNWELL_SCHEDULER_CRONTAB", "/etc/cron.d/tarnwell-jobs"), currentUser());
}

Result<std::vector<ScheduledJob>> JobTable::List() const
{
    return readTable(m_table);
}

std::string JobTable::CrontabLine(const ScheduledJob& job) const
{
    const std::uint32_t seconds = job.time / 1000;
    std::string line = std::to_string(seconds / 60 % 60) + ' ' + std::to_string(seconds / 3600 % 24) + ' ';
    // Bit 31 would be day 32, which no month has.
    line += maskList(job.daysOfMonth, 31, [](int bit) { return std::to_string(bit + 1); });
    line += " * ";
    // Bit 0 is Monday, cron's 1; bit 6 Sunday, cron's 0.
    line += maskList(job.daysOfWeek, 7, [](int bit) { return std::to_string((bit + 1) % 7); });
    line += ' ' + m_user + ' ';
    for (const char c : job.command) {
        if (c == '%')
            line += '\\';
        line += c;
    }
    return line;
}

Status JobTable::write(const std::vector<ScheduledJob>& jobs) const
{
    std::string table(kTableMagic);
    table += '\n';
    std::string crontab = "# The jobs of the Tarnwell scheduler, written from " + m_table.string()
        + "; changes here are lost.\nSHELL=/bin/sh\n";
    for (const ScheduledJob& job : jobs) {
        table += "job " + std::to_string(job.id) + ' ' + std::to_string(job.time) + ' ' + std::to_string(job.daysOfWeek)
            + ' ' + std::to_string(job.daysOfMonth) + ' ' + std::to_string(job.flags) + ' ' + escape(job.command)
            + '\n';
        crontab += CrontabLine(job) + '\n';
    }
    if (Status status = writeFileAtomically(m_table, table, 0600); !status)
        return fromErrno(status.message(), status.code());
    if (Status status = writeFileAtomically(m_crontab, crontab, 0600); !status)
        return fromErrno(status.message(), status.code());
    return Status::ok();
}

Result<std::uint32_t> JobTable::Add(const ScheduledJob& job) const
{
    if (job.command.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos)
        return Status::error("a command cannot hold a line break", int(winerror::ERROR_INVALID_PARAMETER));
    if ((job.flags & kAddCurrentDate) != 0 || (job.daysOfMonth == 0 && job.daysOfWeek == 0))
        return Status::error("jobs for the current date are not supported", int(winerror::ERROR_NOT_SUPPORTED));
    if ((job.flags & kRunPeriodically) == 0)
        return Status::error("jobs that run once are not supported", int(winerror::ERROR_NOT_SUPPORTED));
    auto lock = lockTable(m_table);
    if (!lock)
        return lock.status();
    auto jobs = readTable(m_table);
    if (!jobs)
        return jobs.status();
    std::uint32_t id = 1;
    for (const ScheduledJob& each : *jobs)
        id = std::max(id, each.id + 1);
    ScheduledJob added = job;
    added.id = id;
    jobs->push_back(std::move(added));
    if (Status status = write(*jobs); !status)
        return status;
    return id;
}

Status JobTable::Delete(std::uint32_t id) const
{
    auto lock = lockTable(m_table);
    if (!lock)
        return lock.status();
    auto jobs = readTable(m_table);
    if (!jobs)
        return jobs.status();
    const auto found = std::find_if(jobs->begin(), jobs->end(), [id](const ScheduledJob& job) { return job.id == id; });
    if (found == jobs->end())
        return Status::error("no job has that id", int(winerror::ERROR_NOT_FOUND));
    jobs->erase(found);
    return write(*jobs);
}

} // namespace tw::scheduler
