#pragma once
// The performance objects served from /proc, their counters, how each
// counter's raw sample is taken from a ProcSnapshot and how two samples
// give its value.
//
//   Processor (instances "0", "1", ... and "_Total"):
//     "% Processor Time", "% User Time", "% Privileged Time"
//   Memory: "Available Bytes", "Available MBytes", "Committed Bytes", "Commit Limit"
//   PhysicalDisk (whole disks and "_Total"): "Disk Reads/sec",
//     "Disk Writes/sec", "Disk Read Bytes/sec", "Disk Write Bytes/sec"
//   Network Interface (each interface): "Bytes Received/sec",
//     "Bytes Sent/sec", "Bytes Total/sec"
//   System: "Context Switches/sec", "Processor Queue Length", "Threads",
//     "System Up Time"
//
// Pure; thread-safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdh/PdhApi.h"
#include "platform/pdh/ProcSnapshot.h"

namespace tw::pdh {

// Counter type numbers, as the counter information reports them.
enum CounterType : std::uint32_t {
    kRawCount = 0x00010000,
    kLargeRawCount = 0x00010100,
    kCounterRate = 0x10410400,
    kBulkCount = 0x10410500,
    kTimer100Ns = 0x20510500,
    kTimer100NsInverse = 0x21510500,
    kElapsedTime = 0x30240500,
};

struct CounterDefinition {
    std::string_view object;
    std::string_view counter;
    CounterType type;
    std::int32_t defaultScale;
    std::string_view explain;
};

// The definition of `counter` of `object`; null when there is none.
// `objectFound` tells whether the object exists.
const CounterDefinition* FindCounter(std::string_view object, std::string_view counter, bool& objectFound);

// The instances of the definition's object in the snapshot; empty for
// objects without instances.
std::vector<std::string> Instances(const CounterDefinition& definition, const ProcSnapshot& snapshot);

// The raw sample of the counter for `instance`; nothing when the instance
// is not in the snapshot.
std::optional<RawCounter> TakeSample(
    const CounterDefinition& definition, const std::string& instance, const ProcSnapshot& snapshot);

// The value from the newer and the older sample; the status says why there
// is none (kNegativeDenominator when no time or tick passed).
FormattedValue Calculate(const CounterDefinition& definition, const RawCounter& newer, const RawCounter& older);

} // namespace tw::pdh
