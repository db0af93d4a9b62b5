/*
 * Turns the text under a proc folder into a keyed process listing, and this process's own memory
 * map into a list of module files. For each numeric folder name, in ascending order, the program
 * link is read first, then stat, then status; small helpers parse the pieces and answer 0 for a
 * missing figure instead of failing. A process that drops out on the way takes no key, so keys
 * stay consecutive. Both priority conversions share one table, which keeps them inverse for its
 * six classes.
 */
#include "agentmodule/src/processes/ProcessList.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/TimeText.h"
#include "agentmodule/src/privileges/ProcessPrivileges.h"
#include "platform/posix/FileText.h"
#include "platform/security/Accounts.h"
#include "platform/security/ProcessOwner.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::processes {
namespace {

constexpr std::size_t kMostProcesses = 16384;
constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000;

struct PriorityStep {
    int priorityClass;
    int nice;
};
// Runs from the lowest priority to the highest. PriorityClassOfNice depends on the order, because
// the earlier row wins a tie.
constexpr std::array<PriorityStep, 6> kPriorityClasses { {
    { kIdlePriorityClass, 19 },
    { kBelowNormalPriorityClass, 10 },
    { kNormalPriorityClass, 0 },
    { kAboveNormalPriorityClass, -5 },
    { kHighPriorityClass, -10 },
    { kRealtimePriorityClass, -20 },
} };

// The fields of /proc/<pid>/stat after the command name: [0] is the state
// (field 3 of proc(5)).
std::vector<std::string> statFields(const std::string& stat)
{
    // The command name may itself hold spaces and parentheses, so only the last ")" marks its end.
    // Counting from there, field N of the line has index N - 3: the start time, field 22, is index
    // 19.
    const std::size_t close = stat.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos)
        return fields;
    std::istringstream words(stat.substr(close + 1));
    for (std::string word; words >> word;)
        fields.push_back(word);
    return fields;
}

std::uint64_t number(const std::vector<std::string>& fields, std::size_t index)
{
    // from_chars leaves the value alone when the text is no number or is too large, so both give
    // 0. It takes no minus sign for an unsigned type, which is why the nice value goes through
    // signedNumber.
    std::uint64_t value = 0;
    if (index < fields.size())
        std::from_chars(fields[index].data(), fields[index].data() + fields[index].size(), value);
    return value;
}

// A field that may be negative, as the nice value of a raised priority is
// ("-10"); 0 when it is no number.
std::int64_t signedNumber(const std::vector<std::string>& fields, std::size_t index)
{
    std::int64_t value = 0;
    if (index < fields.size())
        std::from_chars(fields[index].data(), fields[index].data() + fields[index].size(), value);
    return value;
}

// A "Name:   123 kB" line of /proc/<pid>/status, in bytes.
std::int64_t statusBytes(const std::string& status, const std::string& name)
{
    // The leading newline ties the match to the start of a line, so the very first line is never
    // found. The offset of size + 2 skips newline, name and colon, and strtoll skips the blanks:
    // "VmRSS:    4 kB" gives 4 * 1024 = 4096.
    const std::size_t at = status.find("\n" + name + ":");
    if (at == std::string::npos)
        return 0;
    return std::strtoll(status.c_str() + at + name.size() + 2, nullptr, 10) * 1024;
}

std::uint64_t bootTime(const std::filesystem::path& procRoot)
{
    const std::string stat = readFileText(procRoot / "stat");
    // The 7 below is the length of this search text; a result of 0 means the boot time is unknown.
    const std::size_t at = stat.find("\nbtime ");
    return at == std::string::npos ? 0 : std::strtoull(stat.c_str() + at + 7, nullptr, 10);
}

std::vector<pid_t> processIds(const std::filesystem::path& procRoot)
{
    std::vector<pid_t> ids;
    // A listing that fails part way (a process ending under it) lists the
    // processes read before the failure.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(procRoot, error), last; !error && entry != last;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        pid_t pid = 0;
        const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // Only a name read to its last character counts, which leaves out "self", "12ab" and
        // numbers too large for pid_t.
        if (failure == std::errc() && end == name.data() + name.size())
            ids.push_back(pid);
    }
    // Directory order is not guaranteed. Sorting before the cut means the limit drops the highest
    // identifiers.
    std::sort(ids.begin(), ids.end());
    if (ids.size() > kMostProcesses)
        ids.resize(kMostProcesses);
    return ids;
}

} // namespace

std::optional<int> NiceOfPriorityClass(int priorityClass)
{
    for (const PriorityStep& step : kPriorityClasses) {
        if (step.priorityClass == priorityClass)
            return step.nice;
    }
    return std::nullopt;
}

int PriorityClassOfNice(int nice)
{
    // Nice 15 is 4 away from 19 and 5 away from 10, so it gives IDLE. Nice 5 is equally far from
    // 10 and 0, and min_element keeps the first, BELOW_NORMAL.
    const auto nearest = std::min_element(
        kPriorityClasses.begin(), kPriorityClasses.end(), [&](const PriorityStep& a, const PriorityStep& b) {
            return std::abs(a.nice - nice) < std::abs(b.nice - nice);
        });
    return nearest->priorityClass;
}

std::string CpuTimeText(std::uint64_t kernel, std::uint64_t user)
{
    // Each time is cut to whole milliseconds before adding. User 599990000 is 59 s and 999 ms,
    // kernel 10000 is 1 ms: the fraction is 1000, one second is carried and the text is
    // "00:01:00.000". Two times of 5000 units still give 0 ms.
    const std::uint64_t fraction = (user / 10000 % 1000) + (kernel / 10000 % 1000);
    const std::uint64_t seconds = user / 10000000 + kernel / 10000000 + fraction / 1000;
    const std::uint64_t milliseconds = fraction % 1000;
    const std::uint64_t minutes = seconds / 60;
    const std::uint64_t hours = minutes / 60;
    const std::uint64_t days = hours / 24;
    std::array<char, 64> text {};
    if (days != 0)
        std::snprintf(text.data(), text.size(), "%d %02d:%02d:%02d.%03d", static_cast<int>(days),
            static_cast<int>(hours % 24), static_cast<int>(minutes % 60), static_cast<int>(seconds % 60),
            static_cast<int>(milliseconds));
    else
        std::snprintf(text.data(), text.size(), "%02d:%02d:%02d.%03d", static_cast<int>(hours % 24),
            static_cast<int>(minutes % 60), static_cast<int>(seconds % 60), static_cast<int>(milliseconds));
    return text.data();
}

Records GetProcesses(OutputSink& output, const std::filesystem::path& procRoot)
{
    // Put back on every way out: a line written to the script's output may
    // die.
    const privileges::EnabledPrivilege debug("SeDebugPrivilege");
    if (debug.enabled()) {
        output.Write("# Enabled SeDebugPrivilege\n");
    } else {
        output.Write("# Error enabling SeDebugPrivilege\n");
        output.Write("# Error: " + FormatErrorText(debug.error(), "Failed to open").text + "\n");
    }
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // sysconf gives -1 on failure; the fallback keeps the divisions by ticks below valid.
    const std::uint64_t ticks = ticksPerSecond > 0 ? static_cast<std::uint64_t>(ticksPerSecond) : 100;
    const std::uint64_t booted = bootTime(procRoot);

    Records records;
    std::map<std::string, secdesc::Account> accounts;
    for (const pid_t pid : processIds(procRoot)) {
        const std::filesystem::path folder = procRoot / std::to_string(pid);
        std::error_code failure;
        const std::string path = std::filesystem::read_symlink(folder / "exe", failure).string();
        if (failure) {
            // Kernel threads have no program link to read (ENOENT), and are reported as access
            // denied rather than as a missing file.
            const auto code
                = failure.value() == ENOENT ? winerror::ERROR_ACCESS_DENIED : winerror::ErrorFromErrno(failure.value());
            output.Write("# Failed to open process " + std::to_string(pid) + " = 0\n");
            output.Write("# Error: " + FormatErrorText(code, "Failed to open").text + "\n");
            continue;
        }
        const std::vector<std::string> stat = statFields(readFileText(folder / "stat"));
        // Index 19, the start time, is the highest one read below, so 20 entries are needed.
        if (stat.size() < 20)
            continue; // gone while listed
        const std::string imageName = path.substr(path.find_last_of('/') + 1);
        if (imageName.empty()) {
            output.Write("# Length for " + std::to_string(pid) + " = 0\n");
            continue;
        }
        const std::string status = readFileText(folder / "status");
        secdesc::Account account;
        // The owner is asked for by identifier alone; procRoot is not passed on. On failure
        // account and domain stay empty and the process is still listed.
        if (const Result<secdesc::Sid> owner = secdesc::processOwnerSid(pid)) {
            // Most processes share a few owners; each is looked up once per listing.
            const std::string sid = owner->toString();
            auto known = accounts.find(sid);
            if (known == accounts.end()) {
                const Result<secdesc::Account> found = secdesc::lookupSid(owner.value());
                // A failed lookup is stored as an empty account too, so it is not repeated for the
                // same owner.
                known = accounts.emplace(sid, found ? found.value() : secdesc::Account {}).first;
            }
            account = known->second;
        }
        const std::uint64_t start = number(stat, 19);
        // Multiplying first keeps fractions of a second: at 100 ticks per second, 150 ticks become
        // 15,000,000 units, or 1.5 s.
        const std::uint64_t user = number(stat, 11) * kFileTimeUnitsPerSecond / ticks;
        const std::uint64_t kernel = number(stat, 12) * kFileTimeUnitsPerSecond / ticks;
        const auto nice = static_cast<int>(signedNumber(stat, 16));
        // The start tick is split into whole seconds after boot and a rest in nanoseconds: at 100
        // ticks per second, tick 250 is 2 s and 500,000,000 ns.
        Record fields {
            { "path", path },
            { "image_name", imageName },
            { "account", account.name },
            { "domain", account.domain },
            { "creation_time",
                FormatFileTime(LocalFileTimeOf(booted == 0 ? 0 : std::int64_t(booted + start / ticks),
                    static_cast<std::uint32_t>(start % ticks * 1'000'000'000 / ticks))) },
            { "cpu_time", CpuTimeText(kernel, user) },
            { "process_id", std::int64_t { pid } },
            { "priority_class", std::int64_t { PriorityClassOfNice(nice) } },
            { "working_set_min", std::int64_t { 0 } },
            { "working_set_max", std::int64_t { 0 } },
            { "page_fault_count", static_cast<std::int64_t>(number(stat, 7) + number(stat, 9)) },
            { "peak_working_set_size", statusBytes(status, "VmHWM") },
            { "working_set_size", statusBytes(status, "VmRSS") },
            { "quota_peak_paged_pool_usage", std::int64_t { 0 } },
            { "quota_paged_pool_usage", std::int64_t { 0 } },
            { "quota_peak_non_paged_pool_usage", std::int64_t { 0 } },
            { "quota_non_paged_pool_usage", std::int64_t { 0 } },
            { "pagefile_usage", statusBytes(status, "VmSwap") },
            { "peak_pagefile_usage", std::int64_t { 0 } },
        };
        records.push_back({ std::to_string(records.size()), std::move(fields) });
    }
    return records;
}

std::vector<std::string> GetAllModules()
{
    // Files in order of their lowest mapping; modules are the files with
    // code mapped (data files such as the locale archive are not).
    std::vector<std::string> files;
    std::set<std::string> seen;
    std::set<std::string> code;
    std::istringstream lines(readFileText("/proc/self/maps"));
    for (std::string line; std::getline(lines, line);) {
        // address perms offset device inode path
        const std::size_t path = line.find(" /");
        // The first space ends the address range and four permission letters follow, so the
        // execute letter is at perms + 3. Anonymous mappings and entries such as "[heap]" have no
        // " /" and are skipped.
        const std::size_t perms = line.find(' ');
        if (path == std::string::npos || perms == std::string::npos || perms + 4 >= line.size())
            continue;
        std::string file = line.substr(path + 1);
        if (line[perms + 3] == 'x')
            code.insert(file);
        if (seen.insert(file).second)
            files.push_back(std::move(file));
    }
    // A file's lowest mapping need not be its code, so this can be decided only after the whole
    // map is read.
    std::erase_if(files, [&](const std::string& file) { return code.count(file) == 0; });
    return files;
}

} // namespace tw::quenra::processes
