#pragma once
// Quenra::GetProcesses and Quenra::GetAllModules over /proc.
//
// A process counts as opened when its program file (/proc/<pid>/exe) can be
// read; kernel threads and, without CAP_SYS_PTRACE, other users' processes
// cannot be opened. Times come from the process's start tick and the boot
// time, kernel and user time from its clock ticks; the priority class is
// the one nearest its nice value; working_set_size is VmRSS,
// peak_working_set_size VmHWM, pagefile_usage VmSwap, page_fault_count the
// minor and major faults; the other memory figures are 0.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "agentmodule/src/core/OutputSink.h"
#include "agentmodule/src/core/Values.h"

namespace tw::quenra::processes {

// Windows priority classes and the nice values they stand for.
inline constexpr int kIdlePriorityClass = 0x40;
inline constexpr int kBelowNormalPriorityClass = 0x4000;
inline constexpr int kNormalPriorityClass = 0x20;
inline constexpr int kAboveNormalPriorityClass = 0x8000;
inline constexpr int kHighPriorityClass = 0x80;
inline constexpr int kRealtimePriorityClass = 0x100;

// IDLE 19, BELOW_NORMAL 10, NORMAL 0, ABOVE_NORMAL -5, HIGH -10, REALTIME
// -20; nothing for any other code.
std::optional<int> NiceOfPriorityClass(int priorityClass);
// The class whose nice value is nearest.
int PriorityClassOfNice(int nice);

// "%d %02d:%02d:%02d.%03d" from one day on, else "%02d:%02d:%02d.%03d", of
// kernel and user time in 100-ns units (their milliseconds carried as the
// listing always did).
std::string CpuTimeText(std::uint64_t kernel, std::uint64_t user);

// Lists the processes of `procRoot` (normally /proc) in identifier order,
// at most 16,384: records keyed "0", "1", ... for the processes that could
// be opened, with the fields in the documented order. Writes the "# " lines
// of the privilege switch and of processes that cannot be opened; the debug
// privilege is enabled for the listing and put back afterwards. A listing
// of `procRoot` that fails part way lists the processes read before.
Records GetProcesses(OutputSink& output, const std::filesystem::path& procRoot = "/proc");

// The files mapped into this process, each once, in address order
// (/proc/self/maps).
std::vector<std::string> GetAllModules();

} // namespace tw::quenra::processes
