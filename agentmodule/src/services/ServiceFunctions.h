#pragma once
// Quenra's service functions over a ServiceBackend: listings with their
// state texts, a service's configuration, creation, and the control verbs.
// Only this computer's manager is reached: a machine name that names
// another computer fails with ERROR_BAD_NETPATH (53); the database name
// is not read.

#include <cstdint>
#include <string>
#include <string_view>

#include "agentmodule/src/core/Values.h"
#include "agentmodule/src/services/ServiceBackend.h"

namespace tw::quenra::services {

// "Stopped", "Pending", "Stop-pending", "Running", "Continue-pending",
// "Pause-pending", "Paused"; empty for other numbers.
std::string StateText(std::uint32_t state);
// "Stop ", "Pause Continue ", "Shutdown " for the bits set, in that order.
std::string ControlsAcceptedText(std::uint32_t controls);
// "Boot", "System", "Automatic", "Demand", "Disabled"; empty otherwise.
std::string StartTypeText(std::uint32_t startType);
// "Ignore", "Normal", "Severe", "Critical"; empty otherwise.
std::string ErrorControlText(std::uint32_t errorControl);

// The records of the services whose name holds `filter` (without regard to
// case), keyed by name. True when the manager listed any service.
bool EnumServicesStatus(ServiceBackend& backend, std::string_view machine, bool drivers, bool win32,
    std::string_view filter, Records& services);

// The configuration fields; false when it cannot be read (`config` empty).
// Several dependencies are joined by ", ".
bool QueryServiceConfig(ServiceBackend& backend, std::string_view machine, std::string_view name, Record& config);

// `start` holding "auto" (any case) starts the service at boot. `error`:
// empty, or "CreateService(): ..." with the manager's code.
bool CreateService(ServiceBackend& backend, const NewService& service, std::string& error);

// The first verb the status text holds ("delete", "start", "stop", "pause",
// "continue", "resume"), performed without waiting. False when it fails or
// there is none.
bool SetServiceStatus(
    ServiceBackend& backend, std::string_view machine, std::string_view name, std::string_view status);

// The same, with "stop" stopping the running dependents first, each awaited
// up to 10 s (sleeping its wait hints, at least 100 ms each) on the
// backend's clock. `error`:
// "OK" on success, "Unknown option: <status>" without a verb, else the
// error text of the code (true for 997, an operation under way).
bool SetServiceStatusEx(ServiceBackend& backend, std::string_view machine, std::string_view name,
    std::string_view status, std::string& error);

} // namespace tw::quenra::services
