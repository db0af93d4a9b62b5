/*
 * Maps object and counter names to fixed definitions, takes a counter's raw numbers out of a /proc
 * snapshot and turns two such samples into a value. A definition found by FindCounter is handed to
 * TakeSample, which picks the list or plain field its object stands for, and later to Calculate,
 * which goes by the counter type alone. Both samples given to Calculate must come from the same
 * counter, since nothing in them tells where they were taken. The only shared state is the
 * constant table.
 */
#include "platform/pdh/CounterCatalog.h"

#include <array>

#include "platform/codec/CharClass.h"

namespace tw::pdh {
namespace {

// /proc/diskstats counts in units of 512 bytes whatever the sector size of the device.
constexpr std::uint64_t kSectorBytes = 512;
constexpr double kFileTimeUnitsPerSecond = 1e7;
constexpr std::uint64_t kFileTimeEpochSeconds = 11644473600ULL;

// The spelling here matters beyond the lookup: Instances and TakeSample compare the object
// exactly, and the sample functions compare the counter exactly. Each of those functions ends in a
// return for the one name left over, so a counter added here without its own branch there would be
// given another counter's numbers.
constexpr std::array kCounters = std::to_array<CounterDefinition>({
    { "Processor", "% Processor Time", kTimer100NsInverse, 0, "Share of time the processor was not idle." },
    { "Processor", "% User Time", kTimer100Ns, 0, "Share of time the processor ran user code." },
    { "Processor", "% Privileged Time", kTimer100Ns, 0, "Share of time the processor ran kernel code." },
    { "Memory", "Available Bytes", kLargeRawCount, -6, "Memory available to processes without swapping." },
    { "Memory", "Available MBytes", kRawCount, 0, "Available memory in megabytes." },
    { "Memory", "Committed Bytes", kLargeRawCount, -6, "Memory committed by all processes." },
    { "Memory", "Commit Limit", kLargeRawCount, -6, "Memory that can be committed without overcommitting." },
    { "PhysicalDisk", "Disk Reads/sec", kCounterRate, 0, "Read operations per second." },
    { "PhysicalDisk", "Disk Writes/sec", kCounterRate, 0, "Write operations per second." },
    { "PhysicalDisk", "Disk Read Bytes/sec", kBulkCount, -4, "Bytes read per second." },
    { "PhysicalDisk", "Disk Write Bytes/sec", kBulkCount, -4, "Bytes written per second." },
    { "Network Interface", "Bytes Received/sec", kBulkCount, -4, "Bytes received per second." },
    { "Network Interface", "Bytes Sent/sec", kBulkCount, -4, "Bytes sent per second." },
    { "Network Interface", "Bytes Total/sec", kBulkCount, -4, "Bytes received and sent per second." },
    { "System", "Context Switches/sec", kCounterRate, -2, "Context switches per second." },
    { "System", "Processor Queue Length", kRawCount, 1, "Runnable tasks waiting for a processor." },
    { "System", "Threads", kRawCount, -1, "Tasks in the system." },
    { "System", "System Up Time", kElapsedTime, -5, "Seconds since the system started." },
});

// Returns a pointer into the list, valid only while the snapshot lives unchanged. An empty name
// matches no named entry, so a path to a disk or processor counter has to give an instance.
template <typename T> const T* findInstance(const std::vector<T>& list, const std::string& name)
{
    for (const T& each : list) {
        if (tw::text::EqualsNoCase(each.name, name))
            return &each;
    }
    return nullptr;
}

// Keeps the bits of the unsigned counts in the signed fields; Calculate casts them back before
// subtracting. The status stays 0, which is kOk, until PdhCollectQueryData marks the sample as
// new.
RawCounter sample(const ProcSnapshot& snapshot, std::uint64_t first, std::uint64_t second = 0)
{
    RawCounter raw;
    raw.timeStamp = snapshot.timeStamp;
    raw.firstValue = static_cast<std::int64_t>(first);
    raw.secondValue = static_cast<std::int64_t>(second);
    return raw;
}

// The second value is the processor's total ticks, which serves as the time base. Shares are thus
// ticks over ticks and need no tick length. "% Processor Time" stores the idle count, which
// Calculate inverts.
std::optional<RawCounter> processorSample(std::string_view counter, const CpuTimes& cpu, const ProcSnapshot& snapshot)
{
    if (counter == "% Processor Time")
        return sample(snapshot, cpu.idle, cpu.total);
    if (counter == "% User Time")
        return sample(snapshot, cpu.user, cpu.total);
    return sample(snapshot, cpu.privileged, cpu.total);
}

std::optional<RawCounter> diskSample(std::string_view counter, const DiskCounts& disk, const ProcSnapshot& snapshot)
{
    if (counter == "Disk Reads/sec")
        return sample(snapshot, disk.reads);
    if (counter == "Disk Writes/sec")
        return sample(snapshot, disk.writes);
    if (counter == "Disk Read Bytes/sec")
        return sample(snapshot, disk.sectorsRead * kSectorBytes);
    return sample(snapshot, disk.sectorsWritten * kSectorBytes);
}

std::optional<RawCounter> interfaceSample(
    std::string_view counter, const InterfaceCounts& counts, const ProcSnapshot& snapshot)
{
    if (counter == "Bytes Received/sec")
        return sample(snapshot, counts.bytesReceived);
    if (counter == "Bytes Sent/sec")
        return sample(snapshot, counts.bytesSent);
    return sample(snapshot, counts.bytesReceived + counts.bytesSent);
}

std::optional<RawCounter> plainSample(std::string_view counter, const ProcSnapshot& snapshot)
{
    if (counter == "Available Bytes")
        return sample(snapshot, snapshot.availableBytes);
    if (counter == "Available MBytes")
        return sample(snapshot, snapshot.availableBytes / (1024 * 1024));
    if (counter == "Committed Bytes")
        return sample(snapshot, snapshot.committedBytes);
    if (counter == "Commit Limit")
        return sample(snapshot, snapshot.commitLimit);
    if (counter == "Context Switches/sec")
        return sample(snapshot, snapshot.contextSwitches);
    // The task reading /proc/loadavg is itself runnable and is not waiting, so one is taken off.
    // The test for 0 keeps the unsigned subtraction from wrapping.
    if (counter == "Processor Queue Length")
        return sample(snapshot, snapshot.runnable > 0 ? snapshot.runnable - 1 : 0);
    if (counter == "Threads")
        return sample(snapshot, snapshot.threads);
    // What is left is "System Up Time": the boot time in seconds since 1970 becomes a file time,
    // the same scale as the sample's time stamp.
    return sample(snapshot, (snapshot.bootTime + kFileTimeEpochSeconds) * 10000000ULL);
}

FormattedValue failed(PdhStatus status)
{
    return { status, 0 };
}

} // namespace

// The scan goes on after the object matches, because an object has several rows. The result points
// into the constant table and stays valid for the whole run, so counters can keep it.
const CounterDefinition* FindCounter(std::string_view object, std::string_view counter, bool& objectFound)
{
    objectFound = false;
    for (const CounterDefinition& definition : kCounters) {
        if (!tw::text::EqualsNoCase(definition.object, object))
            continue;
        objectFound = true;
        if (tw::text::EqualsNoCase(definition.counter, counter))
            return &definition;
    }
    return nullptr;
}

std::vector<std::string> Instances(const CounterDefinition& definition, const ProcSnapshot& snapshot)
{
    std::vector<std::string> names;
    if (definition.object == "Processor") {
        for (const CpuTimes& cpu : snapshot.cpus)
            names.push_back(cpu.name);
    } else if (definition.object == "PhysicalDisk") {
        for (const DiskCounts& disk : snapshot.disks)
            names.push_back(disk.name);
    } else if (definition.object == "Network Interface") {
        for (const InterfaceCounts& counts : snapshot.interfaces)
            names.push_back(counts.name);
    }
    return names;
}

std::optional<RawCounter> TakeSample(
    const CounterDefinition& definition, const std::string& instance, const ProcSnapshot& snapshot)
{
    if (definition.object == "Processor") {
        const CpuTimes* cpu = findInstance(snapshot.cpus, instance);
        return cpu != nullptr ? processorSample(definition.counter, *cpu, snapshot) : std::nullopt;
    }
    if (definition.object == "PhysicalDisk") {
        const DiskCounts* disk = findInstance(snapshot.disks, instance);
        return disk != nullptr ? diskSample(definition.counter, *disk, snapshot) : std::nullopt;
    }
    if (definition.object == "Network Interface") {
        const InterfaceCounts* counts = findInstance(snapshot.interfaces, instance);
        return counts != nullptr ? interfaceSample(definition.counter, *counts, snapshot) : std::nullopt;
    }
    // Memory and System have no instances, so naming one is an error and not ignored.
    if (!instance.empty())
        return std::nullopt;
    return plainSample(definition.counter, snapshot);
}

FormattedValue Calculate(const CounterDefinition& definition, const RawCounter& newer, const RawCounter& older)
{
    // The values are unsigned counts of /proc: a count below the old one
    // (a restart, or an old sample of other counters) has no difference.
    const auto newFirst = static_cast<std::uint64_t>(newer.firstValue);
    const auto oldFirst = static_cast<std::uint64_t>(older.firstValue);
    const bool firstFell = newFirst < oldFirst;
    const double first = firstFell ? 0.0 : double(newFirst - oldFirst);
    const auto newSecond = static_cast<std::uint64_t>(newer.secondValue);
    const auto oldSecond = static_cast<std::uint64_t>(older.secondValue);
    // Equal or falling ticks both end as 0, which the timer types report as kNegativeDenominator.
    const double ticks = newSecond > oldSecond ? double(newSecond - oldSecond) : 0.0;
    // The unsigned difference wraps when the older sample has the later stamp; the cast turns it
    // into a negative number that the rate check catches.
    const std::int64_t time = static_cast<std::int64_t>(newer.timeStamp - older.timeStamp);
    switch (definition.type) {
    case kRawCount:
    case kLargeRawCount:
        return { kOk, double(newer.firstValue) };
    case kCounterRate:
    case kBulkCount:
        // Time is tested before the count, so the same sample passed twice gives
        // kNegativeDenominator and never divides by zero.
        if (time <= 0)
            return failed(kNegativeDenominator);
        if (firstFell)
            return failed(kNegativeValue);
        // A count going from 1000 to 1500 over 20000000 units of 100 ns is 500 in 2 seconds, or
        // 250 per second.
        return { kOk, first / (double(time) / kFileTimeUnitsPerSecond) };
    case kTimer100Ns:
    case kTimer100NsInverse: {
        if (ticks <= 0)
            return failed(kNegativeDenominator);
        if (firstFell)
            return failed(kNegativeValue);
        // With idle ticks up by 75 and total ticks up by 100 the share is 75; the inverse type
        // then returns 25, the busy part.
        const double share = 100.0 * first / ticks;
        return { kOk, definition.type == kTimer100Ns ? share : 100.0 - share };
    }
    case kElapsedTime:
        // Only the newer sample counts here. A start time after the time stamp, as when the clock
        // was set back, would wrap the unsigned subtraction below.
        if (newer.timeStamp < std::uint64_t(newer.firstValue))
            return failed(kInvalidData);
        return { kOk, double(newer.timeStamp - std::uint64_t(newer.firstValue)) / kFileTimeUnitsPerSecond };
    }
    return failed(kInvalidData);
}

} // namespace tw::pdh
