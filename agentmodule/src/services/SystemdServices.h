#pragma once
// The service manager of this computer: systemd's service units, through
// systemctl run from argument vectors (TARNWELL_SYSTEMCTL names another
// program). A service's name is its unit without ".service"; names holding
// "/", "..", control characters or nothing, names that begin with "-"
// (systemctl would read them as options) and names holding "*", "?" or "["
// (systemctl would read them as patterns over every loaded unit) fail with
// ERROR_INVALID_NAME (123) before systemctl runs; the unit follows "--" in
// every call. States
// come from the active and sub states; a running unit accepts stop and
// shutdown. A "show" that leaves out the active state, the sub state or the
// main process's status fails with ERROR_GEN_FAILURE (31), naming systemctl. There are no drivers, and no
// pause or continue (1052). CreateService writes a unit through the
// service installer, for names that are unit names already (lower-case
// letters, digits, "-"; else 123, as for control characters in the display
// name or command line), without dependencies (50). Its command line is
// split by text::SplitCommandLine (a program path with blanks in double
// quotes); no program, a relative one, or one the installer refuses (a
// quote or backslash in its path) is 87 with a text naming the problem.
// Deleting removes a unit file from the installer's unit folder.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/services/ServiceBackend.h"

namespace tw::quenra::services {

// "systemctl list-units --plain --no-legend" lines of service units.
std::vector<ServiceStatus> ParseUnitList(std::string_view text);
// "Key=Value" lines of "systemctl show".
std::map<std::string, std::string> ParseProperties(std::string_view text);
// The state number of an active state and sub state.
std::uint32_t StateOf(std::string_view activeState, std::string_view subState);

class SystemdServices final : public ServiceBackend {
public:
    Result<std::vector<ServiceStatus>> List(bool drivers, bool win32) override;
    Result<ServiceStatus> Query(std::string_view name) override;
    Result<ServiceConfig> Config(std::string_view name) override;
    Status Create(const NewService& service) override;
    Status Delete(std::string_view name) override;
    Status Start(std::string_view name) override;
    Status Stop(std::string_view name) override;
    Status Pause(std::string_view name) override;
    Status Continue(std::string_view name) override;
    Result<std::vector<std::string>> ActiveDependents(std::string_view name) override;
    std::chrono::milliseconds Now() override;
    void Sleep(std::chrono::milliseconds time) override;

private:
    Result<std::map<std::string, std::string>> show(std::string_view name, const char* properties);
    Status control(std::string_view name, const char* verb, std::uint32_t refusedState, std::uint32_t refusedCode);
};

} // namespace tw::quenra::services
