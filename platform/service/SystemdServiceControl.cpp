/*
 * Maps service operations to unit files and systemctl calls, and reports the failures it detects
 * itself with Windows error codes. The unit file decides whether a service exists, so operations
 * look for it first and go on to the installer or systemctl after that. Stop goes through Query to
 * learn whether the service runs. No service state is cached here: files and systemctl are asked
 * again on each call.
 */
#include "platform/service/SystemdServiceControl.h"

#include "platform/posix/AtomicFile.h"
#include "platform/winerror/WinErrorCodes.h"

#include <cerrno>
#include <sstream>
#include <sys/stat.h>

namespace tw::service {
namespace {

Status serviceError(const std::string& text, std::uint32_t code)
{
    return Status::error(text, static_cast<int>(code));
}

Status serviceExists()
{
    return serviceError("the service already exists", winerror::ERROR_SERVICE_EXISTS);
}

// "Key=Value" lines of "systemctl show".
std::string property(const std::string& text, std::string_view key)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The size test comes first so that line[key.size()] exists. Requiring "=" right after the
        // key keeps a longer key with the same beginning from matching; a key that is not found
        // gives an empty string.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    }
    return {};
}

std::string joined(const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& note : notes)
        text += (text.empty() ? "" : "; ") + note;
    return text;
}

} // namespace

SystemdServiceControl::SystemdServiceControl(UnitControl control)
    : m_installer(std::move(control))
{
}

Result<std::string> SystemdServiceControl::installedUnit(std::string_view serviceName) const
{
    const std::string unit = unitNameFor(serviceName);
    struct stat info { };
    // lstat does not follow links, so a unit that is a symbolic link counts as installed even when
    // its target is gone. A name that yields no unit name is reported as not installed.
    if (unit.empty() || ::lstat((m_installer.control().unitFolder / unit).c_str(), &info) != 0)
        return serviceError("the service is not installed", winerror::ERROR_SERVICE_DOES_NOT_EXIST);
    return unit;
}

Result<std::string> SystemdServiceControl::systemctl(const std::vector<std::string>& words) const
{
    return runSystemctl(m_installer.control(), words);
}

Status SystemdServiceControl::Open(std::string_view serviceName)
{
    return installedUnit(serviceName).status();
}

Status SystemdServiceControl::Create(const ServiceUnit& unit)
{
    if (installedUnit(unit.serviceName))
        return serviceExists();
    // Another caller may create the service meanwhile: its unit stays.
    const InstallResult installed = m_installer.install(unit, Existing::Keep);
    // The unit appeared between the check above and the write. The caller gets the same error as
    // if the check had found it.
    if (installed.status.code() == EEXIST)
        return serviceExists();
    if (!installed.status)
        return installed.status;
    // A unit that systemd has not loaded or enabled is not a working service.
    if (!installed.notes.empty())
        return serviceError(joined(installed.notes), winerror::ERROR_GEN_FAILURE);
    return Status::ok();
}

Status SystemdServiceControl::SetManualStart(std::string_view serviceName)
{
    const Result<std::string> unit = installedUnit(serviceName);
    if (!unit)
        return unit.status();
    return systemctl({ "disable", *unit }).status();
}

Status SystemdServiceControl::Start(std::string_view serviceName)
{
    const Result<std::string> unit = installedUnit(serviceName);
    if (!unit)
        return unit.status();
    return systemctl({ "start", *unit }).status();
}

Status SystemdServiceControl::Stop(std::string_view serviceName)
{
    const Result<ServiceState> state = Query(serviceName);
    if (!state)
        return state.status();
    if (!state->running)
        return serviceError("the service has not been started", winerror::ERROR_SERVICE_NOT_ACTIVE);
    return systemctl({ "stop", unitNameFor(serviceName) }).status();
}

Status SystemdServiceControl::Delete(std::string_view serviceName)
{
    if (const Result<std::string> unit = installedUnit(serviceName); !unit)
        return unit.status();
    const RemoveResult removed = m_installer.remove(serviceName);
    // Only the removal of the unit decides the result: a systemctl step that failed on the way
    // does not fail Delete once the file is gone.
    return removed.removed ? Status::ok() : removed.status;
}

Result<ServiceState> SystemdServiceControl::Query(std::string_view serviceName)
{
    const Result<std::string> unit = installedUnit(serviceName);
    if (!unit)
        return unit.status();
    const Result<std::string> shown = systemctl({ "show", *unit, "-p", "ActiveState", "-p", "UnitFileState" });
    if (!shown)
        return shown.status();
    const std::string active = property(*shown, "ActiveState");
    const std::string fileState = property(*shown, "UnitFileState");
    ServiceState state;
    // A unit still starting counts as running, so Stop accepts it. Other states, such as "failed"
    // or "deactivating", count as not running.
    state.running = active == "active" || active == "reloading" || active == "activating";
    // The prefix also takes in "enabled-runtime" and "masked-runtime". Any other state, "disabled"
    // among them, keeps the start type a new ServiceState has.
    if (fileState.starts_with("enabled"))
        state.startType = StartType::Automatic;
    else if (fileState.starts_with("masked"))
        state.startType = StartType::Disabled;
    return state;
}

} // namespace tw::service
