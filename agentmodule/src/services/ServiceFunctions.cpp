/*
 * Carries out service requests against a ServiceBackend and turns its numbers into the texts
 * callers see. Listing and configuration calls check the machine name, ask the backend once and
 * copy the answer into records. Control calls first find a verb in free text, then check the
 * machine, then pass the verb to the matching backend method. Nothing is kept between calls; the
 * backend holds the state and also supplies the clock for waiting.
 */
#include "agentmodule/src/services/ServiceFunctions.h"

#include <algorithm>
#include <array>
#include <optional>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/registry/ServiceTypeText.h"
#include "common/text/StringUtilities.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::services {
namespace {

constexpr std::uint32_t kBadNetPath = 53;
// SetServiceStatusEx counts this code as success: the request was taken and is still running.
constexpr std::uint32_t kIoPending = 997;
constexpr std::uint32_t kStopped = 1;
// Applies to each dependent separately, so several slow ones add up.
constexpr std::chrono::milliseconds kDependentStopLimit { 10000 };
// A wait hint of 0 would poll the manager without pause.
constexpr std::chrono::milliseconds kShortestWait { 100 };

enum class Verb { Delete, Start, Stop, Pause, Continue };

// Matches a verb anywhere in the text, without regard to case. The order of the table decides, not
// the position in the text: "stop, then start" gives Start, because that row comes before "stop".
std::optional<Verb> findVerb(std::string_view status)
{
    constexpr std::array<std::pair<const char*, Verb>, 6> kVerbs { {
        { "delete", Verb::Delete },
        { "start", Verb::Start },
        { "stop", Verb::Stop },
        { "pause", Verb::Pause },
        { "continue", Verb::Continue },
        { "resume", Verb::Continue },
    } };
    for (const auto& [word, verb] : kVerbs) {
        if (text::ContainsNoCase(status, word))
            return verb;
    }
    return std::nullopt;
}

// An empty name means this computer.
bool localMachine(std::string_view machine)
{
    return machine.empty() || secdesc::isLocalComputerName(machine);
}

Status perform(ServiceBackend& backend, std::string_view name, Verb verb)
{
    switch (verb) {
    case Verb::Delete:
        return backend.Delete(name);
    case Verb::Start:
        return backend.Start(name);
    case Verb::Stop:
        return backend.Stop(name);
    case Verb::Pause:
        return backend.Pause(name);
    case Verb::Continue:
        return backend.Continue(name);
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return Status::error("no verb");
}

// Does what it can and reports nothing: a dependent that cannot be queried or refuses the stop is
// skipped, and the caller's own stop shows whether that mattered.
void stopDependents(ServiceBackend& backend, std::string_view name)
{
    const Result<std::vector<std::string>> dependents = backend.ActiveDependents(name);
    if (!dependents)
        return;
    for (const std::string& dependent : *dependents) {
        // Queried before the stop is sent, so the loop below starts with a state and a wait hint.
        // A state read as running here causes at least one sleep before the next query.
        Result<ServiceStatus> status = backend.Query(dependent);
        if (!status || !backend.Stop(dependent))
            continue;
        const std::chrono::milliseconds sent = backend.Now();
        // Ends when the dependent has stopped, a query fails or the limit has passed. With a wait
        // hint of 0 it sleeps 100 ms a round, about a hundred rounds at most.
        while (status && status->state != kStopped && backend.Now() - sent <= kDependentStopLimit) {
            backend.Sleep(std::max(std::chrono::milliseconds(status->waitHint), kShortestWait));
            status = backend.Query(dependent);
        }
    }
}

} // namespace

std::string StateText(std::uint32_t state)
{
    constexpr std::array<const char*, 7> kStates
        = { "Stopped", "Pending", "Stop-pending", "Running", "Continue-pending", "Pause-pending", "Paused" };
    // States count from 1, so 4 reads index 3, "Running". The lower bound is tested first because
    // 0 - 1 would wrap to a huge index.
    return state >= 1 && state <= kStates.size() ? kStates[state - 1] : "";
}

// Each word keeps its trailing blank: 5 (1 + 4) gives "Stop Shutdown ".
std::string ControlsAcceptedText(std::uint32_t controls)
{
    std::string text;
    if ((controls & 1) != 0)
        text += "Stop ";
    if ((controls & 2) != 0)
        text += "Pause Continue ";
    if ((controls & 4) != 0)
        text += "Shutdown ";
    return text;
}

std::string StartTypeText(std::uint32_t startType)
{
    constexpr std::array<const char*, 5> kStartTypes = { "Boot", "System", "Automatic", "Demand", "Disabled" };
    // Start types count from 0, unlike the states: 2 is "Automatic" without a shift.
    return startType < kStartTypes.size() ? kStartTypes[startType] : "";
}

std::string ErrorControlText(std::uint32_t errorControl)
{
    constexpr std::array<const char*, 4> kErrorControls = { "Ignore", "Normal", "Severe", "Critical" };
    return errorControl < kErrorControls.size() ? kErrorControls[errorControl] : "";
}

bool EnumServicesStatus(ServiceBackend& backend, std::string_view machine, bool drivers, bool win32,
    std::string_view filter, Records& services)
{
    // Cleared before the checks, so a failed call leaves no records of an earlier one.
    services.clear();
    if (!localMachine(machine) || (!drivers && !win32))
        return false;
    const Result<std::vector<ServiceStatus>> listed = backend.List(drivers, win32);
    if (!listed)
        return false;
    for (const ServiceStatus& each : *listed) {
        if (!filter.empty() && !text::ContainsNoCase(each.name, filter))
            continue;
        services.push_back({ each.name,
            {
                { "check_point", std::to_string(each.checkPoint) },
                { "controls_accepted", ControlsAcceptedText(each.controlsAccepted) },
                { "current_state", StateText(each.state) },
                { "display_name", each.displayName },
                { "service_specific_exit_code", std::to_string(each.specificExitCode) },
                { "service_type", registry::ServiceTypeText(each.type) },
                { "wait_hint", std::to_string(each.waitHint) },
                { "win32_exit_code", std::to_string(each.win32ExitCode) },
            } });
    }
    // Tests the backend's list, not the filtered records: a filter that matches nothing still
    // gives true with `services` empty.
    return !listed->empty();
}

bool QueryServiceConfig(ServiceBackend& backend, std::string_view machine, std::string_view name, Record& config)
{
    // Emptied first, so each early return below leaves no old fields behind.
    config.clear();
    if (!localMachine(machine))
        return false;
    const Result<ServiceConfig> read = backend.Config(name);
    if (!read)
        return false;
    std::string dependencies;
    for (const std::string& each : read->dependencies)
        dependencies += (dependencies.empty() ? "" : ", ") + each;
    config = {
        { "binary_path_name", read->binaryPath },
        { "dependencies", dependencies },
        { "display_name", read->displayName },
        { "error_control", ErrorControlText(read->errorControl) },
        { "load_order_group", read->loadOrderGroup },
        { "service_start_name", read->startName },
        { "service_type", registry::ServiceTypeText(read->type) },
        { "start_type", StartTypeText(read->startType) },
        { "tag_id", std::to_string(read->tagId) },
    };
    return true;
}

bool CreateService(ServiceBackend& backend, const NewService& service, std::string& error)
{
    error.clear();
    const Status created = backend.Create(service);
    if (!created) {
        // The backend's own message is added for an invalid parameter alone. The systemd backend
        // returns that code for an empty command line, so the error then ends in " - the command
        // line names no program".
        error = FormatErrorText(static_cast<std::uint32_t>(created.code()), "CreateService()").text;
        // The parameter that is wrong, in the manager's words.
        if (created.code() == int(winerror::ERROR_INVALID_PARAMETER) && !created.message().empty())
            error += " - " + created.message();
    }
    return created.isOk();
}

bool SetServiceStatus(ServiceBackend& backend, std::string_view machine, std::string_view name, std::string_view status)
{
    const std::optional<Verb> verb = findVerb(status);
    // Stops at the first check that fails, so an unknown verb or another computer's name never
    // reaches the backend. A stop sent from here leaves the dependents alone.
    return verb && localMachine(machine) && perform(backend, name, *verb).isOk();
}

bool SetServiceStatusEx(ServiceBackend& backend, std::string_view machine, std::string_view name,
    std::string_view status, std::string& error)
{
    // Set in advance; the paths that fail overwrite it.
    error = "OK";
    const std::optional<Verb> verb = findVerb(status);
    // Checked before the machine, so an unknown word for another computer is reported as an
    // unknown option and not as a bad network path.
    if (!verb) {
        error = "Unknown option: " + std::string(status);
        return false;
    }
    if (!localMachine(machine)) {
        error = FormatErrorText(kBadNetPath, {}).text;
        return false;
    }
    // Dependents go first because the Windows service manager refuses to stop a service while
    // others that depend on it are running.
    if (*verb == Verb::Stop)
        stopDependents(backend, name);
    const Status done = perform(backend, name, *verb);
    if (done)
        return true;
    const auto code = static_cast<std::uint32_t>(done.code());
    error = FormatErrorText(code, {}).text;
    // For 997 the result is true although `error` no longer reads "OK", so callers must judge
    // success by the return value and not by the text.
    return code == kIoPending;
}

} // namespace tw::quenra::services
