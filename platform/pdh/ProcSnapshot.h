#pragma once
// One reading of the kernel's counters: /proc/stat, /proc/meminfo,
// /proc/diskstats, /proc/net/dev and /proc/loadavg (under `procRoot`), and
// which block devices are partitions (<sysRoot>/class/block/<name>/partition).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Result.h"

namespace tw::pdh {

struct CpuTimes {
    std::string name; // "0", "1", ...; "_Total" for all
    std::uint64_t user = 0; // user and nice
    std::uint64_t privileged = 0; // system, irq and softirq
    std::uint64_t idle = 0; // idle and iowait
    std::uint64_t total = 0; // every field
};

struct DiskCounts {
    std::string name;
    std::uint64_t reads = 0;
    std::uint64_t sectorsRead = 0;
    std::uint64_t writes = 0;
    std::uint64_t sectorsWritten = 0;
};

struct InterfaceCounts {
    std::string name;
    std::uint64_t bytesReceived = 0;
    std::uint64_t bytesSent = 0;
};

struct ProcSnapshot {
    std::uint64_t timeStamp = 0; // file time of the reading
    std::vector<CpuTimes> cpus; // per CPU, then "_Total"
    std::uint64_t contextSwitches = 0;
    std::uint64_t bootTime = 0; // seconds since 1970
    std::uint64_t availableBytes = 0;
    std::uint64_t committedBytes = 0;
    std::uint64_t commitLimit = 0;
    std::vector<DiskCounts> disks; // whole disks, then "_Total"
    std::vector<InterfaceCounts> interfaces;
    std::uint32_t runnable = 0; // runnable tasks, from loadavg
    std::uint32_t threads = 0; // tasks in all, from loadavg
};

struct ProcRoots {
    std::filesystem::path proc = "/proc";
    std::filesystem::path sys = "/sys";
};

// Fails with kInvalidData's Windows-style code when /proc/stat cannot be
// read; the other files are optional (their counters stay 0).
Result<ProcSnapshot> ReadProcSnapshot(const ProcRoots& roots, std::uint64_t timeStamp);

// The current time as a file time.
std::uint64_t FileTimeNow();

} // namespace tw::pdh
