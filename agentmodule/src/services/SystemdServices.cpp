#include "agentmodule/src/services/SystemdServices.h"

#include "base/ControlCharacters.h"
#include "common/text/CommandLineWords.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <thread>

#include <signal.h>

#include "platform/posix/AtomicFile.h"
#include "platform/posix/ProgramRun.h"
#include "platform/service/ServiceInstaller.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::services {
namespace {

constexpr int kNotSupported = 50;
constexpr int kGenFailure = 31;
constexpr int kInvalidParameter = 87;
constexpr int kInvalidName = 123;
constexpr int kInvalidControl = 1052;
constexpr int kAlreadyRunning = 1056;
constexpr int kNoSuchService = 1060;
constexpr int kServiceExists = 1073;
constexpr int kNotActive = 1062;
constexpr std::uint32_t kOwnProcess = 0x10;
constexpr std::uint32_t kAcceptStopAndShutdown = 1 | 4;

// A name that begins with "-" would read as an option of systemctl, and one
// holding "*", "?" or "[" as a pattern that names every loaded unit it
// matches: "stop *" would stop them all. No unit name holds those three.
bool validName(std::string_view name)
{
    return !name.empty() && name.front() != '-' && name.find_first_of("/*?[") == std::string_view::npos
        && name.find("..") == std::string_view::npos && !HasControlCharacter(name);
}

std::string unitOf(std::string_view name)
{
    return name.ends_with(".service") ? std::string(name) : std::string(name) + ".service";
}

std::string serviceOf(std::string_view unit)
{
    return std::string(unit.ends_with(".service") ? unit.substr(0, unit.size() - 8) : unit);
}

std::string systemctl()
{
    return service::UnitControl::fromEnvironment().systemctl;
}

// The options come first; the unit names follow "--", so none reads as an
// option.
Result<ProgramRun> runSystemctl(std::vector<std::string> words)
{
    words.insert(words.begin(), systemctl());
    ProgramRun run = runProgram(words);
    if (run.spawnError != 0)
        return Status::error("cannot run systemctl", kNotSupported);
    return run;
}

std::vector<std::string> words(std::string_view text)
{
    std::istringstream stream { std::string(text) };
    std::vector<std::string> list;
    for (std::string word; stream >> word;)
        list.push_back(word);
    return list;
}

// ExecMainCode is the siginfo code of the main process's end: for CLD_KILLED
// and CLD_DUMPED ExecMainStatus is the signal, which a shell gives as 128 + it.
std::uint32_t mainExitCode(const std::string& code, const std::string& status)
{
    const auto number = static_cast<std::uint32_t>(std::strtoul(status.c_str(), nullptr, 10));
    const long siginfoCode = std::strtol(code.c_str(), nullptr, 10);
    return siginfoCode == CLD_KILLED || siginfoCode == CLD_DUMPED ? 128 + number : number;
}

} // namespace

std::uint32_t StateOf(std::string_view activeState, std::string_view subState)
{
    if (activeState == "active" || activeState == "reloading")
        return 4;
    if (activeState == "activating")
        return subState == "auto-restart" ? 1 : 2;
    if (activeState == "deactivating")
        return 3;
    return 1;
}

std::vector<ServiceStatus> ParseUnitList(std::string_view text)
{
    std::vector<ServiceStatus> services;
    std::istringstream lines { std::string(text) };
    for (std::string line; std::getline(lines, line);) {
        // unit load active sub description...
        std::istringstream fields(line);
        std::string unit, load, active, sub;
        if (!(fields >> unit >> load >> active >> sub) || !unit.ends_with(".service"))
            continue;
        std::string description;
        std::getline(fields >> std::ws, description);
        ServiceStatus status;
        status.name = serviceOf(unit);
        status.displayName = description;
        status.type = kOwnProcess;
        status.state = StateOf(active, sub);
        status.controlsAccepted = status.state == 4 ? kAcceptStopAndShutdown : 0;
        services.push_back(std::move(status));
    }
    return services;
}

std::map<std::string, std::string> ParseProperties(std::string_view text)
{
    std::map<std::string, std::string> properties;
    std::istringstream lines { std::string(text) };
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            properties[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return properties;
}

Result<std::map<std::string, std::string>> SystemdServices::show(std::string_view name, const char* properties)
{
    if (!validName(name))
        return Status::error("invalid service name", kInvalidName);
    Result<ProgramRun> run = runSystemctl({ "show", "-p", std::string("LoadState,") + properties, "--", unitOf(name) });
    if (!run)
        return run.status();
    if (run->exitCode != 0)
        return Status::error(run->errors, kGenFailure);
    std::map<std::string, std::string> values = ParseProperties(run->output);
    if (values["LoadState"] == "not-found")
        return Status::error("no such service", kNoSuchService);
    return values;
}

Result<std::vector<ServiceStatus>> SystemdServices::List(bool, bool win32)
{
    if (!win32)
        return std::vector<ServiceStatus>();
    Result<ProgramRun> run
        = runSystemctl({ "list-units", "--type=service", "--all", "--plain", "--no-legend", "--no-pager" });
    if (!run)
        return run.status();
    if (run->exitCode != 0)
        return Status::error(run->errors, kGenFailure);
    return ParseUnitList(run->output);
}

Result<ServiceStatus> SystemdServices::Query(std::string_view name)
{
    auto values = show(name, "Description,ActiveState,SubState,ExecMainCode,ExecMainStatus");
    if (!values)
        return values.status();
    // The map holds what systemctl printed: another systemctl may leave out
    // what the state is read from.
    std::string missing;
    for (const char* key : { "ActiveState", "SubState", "ExecMainStatus" })
        if (!values->contains(key))
            missing += (missing.empty() ? "" : ", ") + std::string(key);
    if (!missing.empty())
        return Status::error(systemctl() + " show gave no " + missing + " for " + unitOf(name), kGenFailure);
    auto& properties = *values;
    ServiceStatus status;
    status.name = std::string(name);
    status.displayName = properties["Description"];
    status.state = StateOf(properties["ActiveState"], properties["SubState"]);
    status.controlsAccepted = status.state == 4 ? kAcceptStopAndShutdown : 0;
    // Without ExecMainCode the status is an exit code.
    status.specificExitCode = mainExitCode(properties["ExecMainCode"], properties["ExecMainStatus"]);
    return status;
}

Result<ServiceConfig> SystemdServices::Config(std::string_view name)
{
    auto values = show(name, "Description,ExecStart,UnitFileState,Requires,User");
    if (!values)
        return values.status();
    auto& properties = *values;
    ServiceConfig config;
    config.displayName = properties["Description"];
    // ExecStart={ path=/usr/bin/x ; argv[]=/usr/bin/x -a ; ... }
    const std::string& exec = properties["ExecStart"];
    const std::size_t argv = exec.find("argv[]=");
    if (argv != std::string::npos)
        config.binaryPath = exec.substr(argv + 7, exec.find(" ;", argv) - argv - 7);
    const std::string& fileState = properties["UnitFileState"];
    config.startType = fileState == "enabled" ? 2 : fileState == "disabled" || fileState == "masked" ? 4 : 3;
    config.dependencies = words(properties["Requires"]);
    for (std::string& each : config.dependencies)
        each = serviceOf(each);
    config.startName = properties["User"].empty() ? "root" : properties["User"];
    return config;
}

Status SystemdServices::Create(const NewService& service)
{
    // The unit keeps the service's name, so the other calls find it.
    if (!validName(service.name) || service::unitNameFor(service.name) != unitOf(service.name)
        || HasControlCharacter(service.displayName) || HasControlCharacter(service.commandLine))
        return Status::error("invalid service name, display name or command line", kInvalidName);
    if (!service.dependency.empty())
        return Status::error("dependencies are not supported", kNotSupported);
    // A program path with blanks is given in double quotes, as on Windows.
    const std::vector<std::string> command = text::SplitCommandLine(service.commandLine);
    if (command.empty() || command.front().empty())
        return Status::error("the command line names no program", kInvalidParameter);
    if (command.front().front() != '/')
        return Status::error("the program must be given by its absolute path: " + command.front(), kInvalidParameter);
    service::ServiceUnit unit;
    unit.serviceName = service.name;
    unit.displayName = service.displayName;
    unit.executable = command.front();
    unit.arguments.assign(command.begin() + 1, command.end());
    unit.automaticStart = service.automaticStart;
    const service::UnitControl control = service::UnitControl::fromEnvironment();
    const service::ServiceInstaller installer(control);
    const std::filesystem::path unitFile = control.unitFolder / unitOf(service.name);
    // A service of that name is never replaced: neither a unit file here nor
    // a unit that systemd has loaded from another folder. The unit file is
    // put in place only where none is, as another script may create the
    // same service meanwhile.
    std::error_code ignored;
    const Result<std::map<std::string, std::string>> known = show(service.name, "Description");
    if (std::filesystem::symlink_status(unitFile, ignored).type() != std::filesystem::file_type::not_found
        || (known && !known->at("LoadState").empty()))
        return Status::error("the service already exists", kServiceExists);
    const service::InstallResult installed = installer.install(unit, Existing::Keep);
    if (installed.status.code() == EEXIST)
        return Status::error("the service already exists", kServiceExists);
    // With systemctl called, each note is a call that failed: systemd has not
    // loaded the unit, or not enabled it for automatic start. The failed call
    // takes its own unit away.
    if (installed.status.isOk() && control.callSystemctl && !installed.notes.empty()) {
        (void)installer.remove(service.name);
        return Status::error(installed.notes.front(), kGenFailure);
    }
    if (installed.status.isOk())
        return Status::ok();
    const int code = installed.status.code();
    return Status::error(installed.status.message(),
        code == kInvalidParameter                         ? kInvalidParameter
            : service::unitFolderDenied(installed.status) ? int(winerror::ERROR_ACCESS_DENIED)
                                                          : kGenFailure);
}

Status SystemdServices::Delete(std::string_view name)
{
    if (!validName(name))
        return Status::error("invalid service name", kInvalidName);
    // The unit the other calls name. The installer spells a name as a unit
    // name ("My Service" as my-service.service), so a name it spells
    // otherwise is not this unit's but that of another service.
    const std::string unit = unitOf(name);
    if (service::unitNameFor(serviceOf(unit)) != unit)
        return Status::error("no such service", kNoSuchService);
    const service::RemoveResult removed = service::ServiceInstaller().remove(serviceOf(unit));
    if (removed.removed)
        return Status::ok();
    return Status::error(removed.status.message(),
        service::unitFolderDenied(removed.status) ? int(winerror::ERROR_ACCESS_DENIED) : kNoSuchService);
}

Status SystemdServices::control(
    std::string_view name, const char* verb, std::uint32_t refusedState, std::uint32_t refusedCode)
{
    const Result<ServiceStatus> status = Query(name);
    if (!status)
        return status.status();
    if (status->state == refusedState)
        return Status::error("the service is in that state", static_cast<int>(refusedCode));
    Result<ProgramRun> run = runSystemctl({ verb, "--no-block", "--", unitOf(name) });
    if (!run)
        return run.status();
    return run->exitCode == 0 ? Status::ok() : Status::error(run->errors, kGenFailure);
}

Status SystemdServices::Start(std::string_view name)
{
    return control(name, "start", 4, kAlreadyRunning);
}

Status SystemdServices::Stop(std::string_view name)
{
    return control(name, "stop", 1, kNotActive);
}

Status SystemdServices::Pause(std::string_view)
{
    return Status::error("systemd has no pause", kInvalidControl);
}

Status SystemdServices::Continue(std::string_view)
{
    return Status::error("systemd has no continue", kInvalidControl);
}

Result<std::vector<std::string>> SystemdServices::ActiveDependents(std::string_view name)
{
    auto values = show(name, "RequiredBy,WantedBy");
    if (!values)
        return values.status();
    std::vector<std::string> dependents;
    for (const char* key : { "RequiredBy", "WantedBy" }) {
        for (const std::string& unit : words((*values)[key])) {
            if (!unit.ends_with(".service"))
                continue;
            const Result<ServiceStatus> status = Query(serviceOf(unit));
            if (status && status->state != 1)
                dependents.push_back(serviceOf(unit));
        }
    }
    return dependents;
}

std::chrono::milliseconds SystemdServices::Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemdServices::Sleep(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

} // namespace tw::quenra::services
