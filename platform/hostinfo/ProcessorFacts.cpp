/*
 * Describes the processor in Windows numbers and turns those numbers into report text.
 * localProcessorFacts gathers the machine name, the text of /proc/cpuinfo and the online count,
 * and hands them to processorFactsFrom, which needs no system access and so can be tested with
 * fixed text. The machine name picks the architecture first, since the cpuinfo fields are read
 * just for Intel. The two text functions work from the codes alone.
 */
#include "platform/hostinfo/ProcessorFacts.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace tw::hostinfo {
namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::uint32_t architectureOf(std::string_view machine)
{
    // The length test admits "i386" to "i686" but not a longer name such as "i6860".
    if (machine == "x86_64" || (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86"))
        return kArchitectureIntel;
    if (startsWith(machine, "mips"))
        return kArchitectureMips;
    if (startsWith(machine, "alpha"))
        return kArchitectureAlpha;
    if (startsWith(machine, "ppc") || startsWith(machine, "powerpc"))
        return kArchitecturePpc;
    return kArchitectureUnknown;
}

// The number after "<field>\t: " on the first line that names the field; 0 when none.
std::uint32_t cpuInfoNumber(std::string_view cpuInfo, std::string_view field)
{
    std::size_t start = 0;
    while (start < cpuInfo.size()) {
        std::size_t end = cpuInfo.find('\n', start);
        if (end == std::string_view::npos)
            end = cpuInfo.size();
        const std::string_view line = cpuInfo.substr(start, end - start);
        // Moved on before the checks below, so that their continue statements cannot repeat a
        // line. After a last line without a newline, start lies past the end and the loop stops.
        start = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        // The whole name must match, or "model" would also accept the "model name" line. With
        // several processors, the first one's value is returned.
        if (name != field)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        std::uint32_t number = 0;
        // from_chars leaves the number at 0 when no digit follows or the value does not fit in 32
        // bits.
        std::from_chars(value.data(), value.data() + value.size(), number);
        return number;
    }
    return 0;
}

std::string formatted(const char* format, unsigned value)
{
    // The longest result, "6" and a ten-digit level, fits with room to spare.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

ProcessorFacts processorFactsFrom(std::string_view machine, std::string_view cpuInfo, std::uint32_t count)
{
    ProcessorFacts facts;
    facts.architecture = architectureOf(machine);
    facts.count = count;
    if (facts.architecture == kArchitectureIntel) {
        facts.level = cpuInfoNumber(cpuInfo, "cpu family");
        // Family 6 or 15 gives 586 and 4 gives 486; a family that is missing reads as 0 and gives
        // 386.
        facts.type = facts.level >= 5 ? 586 : facts.level == 4 ? 486 : 386;
        // Model 85 and stepping 7 give 0x55 << 8 | 0x07 = 0x5507. The masks keep a larger model or
        // stepping out of the neighbouring bits.
        facts.revision = (cpuInfoNumber(cpuInfo, "model") & 0xFFu) << 8 | (cpuInfoNumber(cpuInfo, "stepping") & 0xFFu);
    }
    return facts;
}

ProcessorFacts localProcessorFacts()
{
    utsname names {};
    ::uname(&names);
    std::ifstream file("/proc/cpuinfo");
    std::stringstream cpuInfo;
    cpuInfo << file.rdbuf();
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 on failure, which would become a huge unsigned count; 1 is used instead.
    return processorFactsFrom(names.machine, cpuInfo.str(), online > 0 ? static_cast<std::uint32_t>(online) : 1);
}

std::string architectureText(std::uint32_t architecture)
{
    switch (architecture) {
    case kArchitectureIntel:
        return "Intel";
    case kArchitectureMips:
        return "MIPS";
    case kArchitectureAlpha:
        return "Alpha";
    case kArchitecturePpc:
        return "PPC";
    default:
        return "Unknown";
    }
}

std::string processorLevelText(std::uint32_t architecture, std::uint32_t level)
{
    switch (architecture) {
    case kArchitectureIntel:
        switch (level) {
        case 3:
            return "80386";
        case 4:
            return "80486";
        case 5:
            return "Pentium";
        case 6:
            return "Pentium Pro";
        default:
            return formatted("%u", level);
        }
    case kArchitectureMips:
        // Level 0x1234 keeps 0x34, which is 52, and prints "R0052".
        return formatted("R%04u", level & 0xFFu);
    case kArchitectureAlpha:
        return formatted("%u", level);
    case kArchitecturePpc:
        return formatted("6%02u", level);
    default:
        return "Unknown";
    }
}

} // namespace tw::hostinfo
