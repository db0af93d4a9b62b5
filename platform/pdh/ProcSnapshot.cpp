/*
 * Reads the kernel's text files under /proc into one ProcSnapshot with a single time stamp.
 * ReadProcSnapshot loads each file and hands its text to a parser that fills its own part of the
 * snapshot, so the parsers do not depend on each other's order. Only the stat file is required; an
 * empty text from another file leaves its numbers unset. The counts are running totals, and rates
 * come from comparing two snapshots elsewhere.
 */
#include "platform/pdh/ProcSnapshot.h"

#include <chrono>
#include <sstream>

#include "platform/posix/FileText.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::pdh {
namespace {

// Seconds from 1601 to 1970.
constexpr std::uint64_t kFileTimeEpoch = 11644473600ULL;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(std::move(line));
    return result;
}

void readStat(const std::string& text, ProcSnapshot& snapshot)
{
    CpuTimes total { "_Total" };
    for (const std::string& line : lines(text)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name.starts_with("cpu")) {
            // The eight columns are user, nice, system, idle, iowait, irq, softirq and steal.
            // Guest time follows them but is already part of user, so reading it would count it
            // twice.
            std::uint64_t values[8] = {};
            for (std::uint64_t& value : values)
                fields >> value;
            CpuTimes cpu { name == "cpu" ? "_Total" : name.substr(3) };
            cpu.user = values[0] + values[1];
            cpu.privileged = values[2] + values[5] + values[6];
            cpu.idle = values[3] + values[4];
            // For "10 0 5 80 5 0 0 0" user is 10, privileged 5, idle 85 and total 100. Steal
            // enters only the total, so the three parts can add up to less.
            for (const std::uint64_t value : values)
                cpu.total += value;
            if (name == "cpu")
                total = cpu;
            else
                snapshot.cpus.push_back(cpu);
        } else if (name == "ctxt") {
            fields >> snapshot.contextSwitches;
        } else if (name == "btime") {
            fields >> snapshot.bootTime;
        }
    }
    // The kernel puts the sum line first, but the list has "_Total" last, as with the disks.
    snapshot.cpus.push_back(total);
}

void readMeminfo(const std::string& text, ProcSnapshot& snapshot)
{
    for (const std::string& line : lines(text)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        fields >> name >> kilobytes;
        // The colon is part of the name because extraction stops only at white space. The file
        // gives kilobytes.
        if (name == "MemAvailable:")
            snapshot.availableBytes = kilobytes * 1024;
        else if (name == "Committed_AS:")
            snapshot.committedBytes = kilobytes * 1024;
        else if (name == "CommitLimit:")
            snapshot.commitLimit = kilobytes * 1024;
    }
}

void readDiskstats(const std::string& text, const std::filesystem::path& sys, ProcSnapshot& snapshot)
{
    DiskCounts total { "_Total" };
    for (const std::string& line : lines(text)) {
        std::istringstream fields(line);
        unsigned major = 0;
        unsigned minor = 0;
        DiskCounts disk;
        std::uint64_t merged = 0;
        std::uint64_t milliseconds = 0;
        fields >> major >> minor >> disk.name >> disk.reads >> merged >> disk.sectorsRead >> milliseconds >> disk.writes
            >> merged >> disk.sectorsWritten;
        // A partition's traffic is already in the counts of its disk, so including it would double
        // "_Total". Lines too short to parse are dropped as well.
        if (!fields || disk.name.starts_with("loop") || disk.name.starts_with("ram")
            || std::filesystem::exists(sys / "class" / "block" / disk.name / "partition"))
            continue;
        total.reads += disk.reads;
        total.sectorsRead += disk.sectorsRead;
        total.writes += disk.writes;
        total.sectorsWritten += disk.sectorsWritten;
        snapshot.disks.push_back(std::move(disk));
    }
    snapshot.disks.push_back(total);
}

void readNetDev(const std::string& text, ProcSnapshot& snapshot)
{
    for (const std::string& line : lines(text)) {
        // The two heading lines have no colon and are skipped. Cutting at the colon also handles a
        // first number that follows it without a space.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        InterfaceCounts counts;
        std::istringstream name(line.substr(0, colon));
        name >> counts.name;
        std::istringstream fields(line.substr(colon + 1));
        std::uint64_t values[9] = {};
        for (std::uint64_t& value : values)
            fields >> value;
        if (!fields || counts.name.empty())
            continue;
        counts.bytesReceived = values[0];
        // Eight receive columns come first, so the ninth number is the bytes sent.
        counts.bytesSent = values[8];
        snapshot.interfaces.push_back(std::move(counts));
    }
}

void readLoadavg(const std::string& text, ProcSnapshot& snapshot)
{
    std::istringstream fields(text);
    double load = 0;
    char slash = 0;
    // In "0.10 0.20 0.30 2/345 6789" the three averages overwrite each other unused, then 2 is
    // runnable and 345 the tasks.
    fields >> load >> load >> load >> snapshot.runnable >> slash >> snapshot.threads;
}

} // namespace

std::uint64_t FileTimeNow()
{
    const auto since1970
        = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    // One second after the start of 1970 gives 116444736010000000. The wall clock can be set back,
    // so a later call may return less.
    return static_cast<std::uint64_t>(since1970.count() / 100) + kFileTimeEpoch * 10000000ULL;
}

Result<ProcSnapshot> ReadProcSnapshot(const ProcRoots& roots, std::uint64_t timeStamp)
{
    ProcSnapshot snapshot;
    snapshot.timeStamp = timeStamp;
    const std::string stat = readFileText(roots.proc / "stat");
    if (stat.empty())
        return Status::error("cannot read " + (roots.proc / "stat").string(), int(winerror::ERROR_INVALID_DATA));
    readStat(stat, snapshot);
    readMeminfo(readFileText(roots.proc / "meminfo"), snapshot);
    readDiskstats(readFileText(roots.proc / "diskstats"), roots.sys, snapshot);
    readNetDev(readFileText(roots.proc / "net" / "dev"), snapshot);
    readLoadavg(readFileText(roots.proc / "loadavg"), snapshot);
    return snapshot;
}

} // namespace tw::pdh
