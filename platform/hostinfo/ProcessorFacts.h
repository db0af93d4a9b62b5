#pragma once
// The processor as the system-information report and the machine identity
// describe it, in the numbers Windows programs know: architecture code,
// processor type, level and revision.

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::hostinfo {

enum ProcessorArchitecture : std::uint32_t {
    kArchitectureIntel = 0,
    kArchitectureMips = 1,
    kArchitectureAlpha = 2,
    kArchitecturePpc = 3,
    kArchitectureUnknown = 0xFFFF,
};

struct ProcessorFacts {
    std::uint32_t architecture = kArchitectureUnknown;
    std::uint32_t count = 1; // logical processors online
    std::uint32_t type = 0; // Intel: 386, 486 or 586 (every later x86); 0 elsewhere
    std::uint32_t level = 0; // Intel: the CPU family (6 for most current chips)
    std::uint32_t revision = 0; // Intel: model in the high byte, stepping in the low byte
};

// Facts from the kernel's machine name (uname -m) and the text of
// /proc/cpuinfo. x86 machines, 64-bit ones included, count as Intel, as a
// 32-bit program sees them; machines other than x86, MIPS, Alpha and PowerPC
// are kArchitectureUnknown.
ProcessorFacts processorFactsFrom(std::string_view machine, std::string_view cpuInfo, std::uint32_t count);
// The facts of this computer.
ProcessorFacts localProcessorFacts();

// "Intel", "MIPS", "Alpha", "PPC", else "Unknown".
std::string architectureText(std::uint32_t architecture);
// Intel: 3 "80386", 4 "80486", 5 "Pentium", 6 "Pentium Pro", else "%u";
// MIPS "R%04d" of the low byte; Alpha "%d"; PPC "6%02d"; else "Unknown".
std::string processorLevelText(std::uint32_t architecture, std::uint32_t level);

} // namespace tw::hostinfo
