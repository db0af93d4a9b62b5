/*
 * Builds the machine answer from facts read at the time of the call. LocalMachineInfo collects
 * host facts, uname, /proc/meminfo, free space and the service's state, and adds what the
 * request's connection supplied. The line builders and the meminfo parser work on their arguments
 * alone, while the helpers in machine_facts ask the system. Memory or disk space that cannot be
 * read is left out of the hardware line and does not fail the answer.
 */
#include "agent/MachineFacts.h"

#include "agent/AgentMain.h"
#include "common/text/Format.h"
#include "platform/hostinfo/PlatformIdentity.h"
#include "platform/hostinfo/SystemFacts.h"
#include "platform/posix/FileText.h"
#include "platform/service/SystemdServiceControl.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <charconv>

namespace tw::agent {
namespace machine_facts {

std::optional<std::uint64_t> freeBytes(const char* path)
{
    struct statvfs facts { };
    if (::statvfs(path, &facts) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Both are
    // widened first so that the product is 64-bit.
    return std::uint64_t(facts.f_bavail) * std::uint64_t(facts.f_frsize);
}

std::string serviceState()
{
    service::SystemdServiceControl services;
    const Result<service::ServiceState> state = services.Query(kAgentServiceName);
    if (!state)
        return "not installed";
    return state->running ? "running" : "stopped";
}

} // namespace machine_facts

std::optional<std::uint64_t> MemTotalKilobytes(std::string_view meminfo)
{
    constexpr std::string_view kKey = "MemTotal:";
    const std::size_t at = meminfo.find(kKey);
    // Only the first occurrence counts, and it must begin a line.
    if (at == std::string_view::npos || (at > 0 && meminfo[at - 1] != '\n'))
        return std::nullopt;
    std::string_view rest = meminfo.substr(at + kKey.size());
    // With nothing but blanks left the search gives npos; the minimum then removes the whole rest,
    // and from_chars fails on the empty range.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data())
        return std::nullopt;
    return value;
}

std::string HardwareLine(std::string_view machine, std::uint32_t processors, std::optional<std::uint64_t> memoryKb,
    std::optional<std::uint64_t> freeRootBytes)
{
    std::string line
        = std::string(machine) + text::FormatText(", %u processor%s", processors, processors == 1 ? "" : "s");
    if (memoryKb)
        line += text::FormatText(", %llu kB memory", static_cast<unsigned long long>(*memoryKb));
    // The shift divides by 1048576 and rounds down: 53687091200 bytes read as 51200 MB.
    if (freeRootBytes)
        line += text::FormatText(", %llu MB free on /", static_cast<unsigned long long>(*freeRootBytes >> 20));
    return line;
}

std::string ConfigurationLine(AgentMode mode, std::uint32_t typeWord, std::string_view service)
{
    return text::FormatText(
        "%s mode, type %08X, service %s", std::string(ModeName(mode)).c_str(), typeWord, std::string(service).c_str());
}

MachineInfo LocalMachineInfo(AgentMode mode, std::uint32_t typeWord, const MachineRequest& request)
{
    const hostinfo::SystemFacts facts = hostinfo::SystemFacts::local();
    // Zeroed so that the machine name is empty should uname fail.
    utsname names {};
    ::uname(&names);
    MachineInfo info;
    info.computer = hostinfo::localComputerName();
    info.timeZone = TimeZoneText(request.now);
    info.localTime = LocalTimeParts(request.now);
    info.systemInfo = {
        facts.operatingSystem,
        HardwareLine(names.machine, facts.processor.count, MemTotalKilobytes(readFileText("/proc/meminfo")),
            machine_facts::freeBytes("/")),
        "Tarnwell agent " TW_AGENT_VERSION,
        ConfigurationLine(mode, typeWord, machine_facts::serviceState()),
        __DATE__,
    };
    info.tracing = request.tracing ? 1 : 0;
    info.connectionLimit = 0;
    info.socket = request.socket;
    return info;
}

} // namespace tw::agent
