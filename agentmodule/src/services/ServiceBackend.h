#pragma once
// What Quenra's service functions need of a service manager, in Windows
// numbers: states 1 (stopped) to 7 (paused), accepted controls (1 stop, 2
// pause and continue, 4 shutdown), service types (0x10 own process, ...),
// start types (2 automatic, 3 demand, 4 disabled), and Windows error codes
// for failures (1060 no such service, 1056 already running, 1062 not
// started, 1052 a control the manager does not have, ...).
//
// Used under the module lock, by one thread at a time.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tw::quenra::services {

struct ServiceStatus {
    std::string name;
    std::string displayName;
    std::uint32_t type = 0x10;
    std::uint32_t state = 1;
    std::uint32_t controlsAccepted = 0;
    std::uint32_t win32ExitCode = 0;
    std::uint32_t specificExitCode = 0;
    std::uint32_t checkPoint = 0;
    std::uint32_t waitHint = 0; // milliseconds
};

struct ServiceConfig {
    std::uint32_t type = 0x10;
    std::uint32_t startType = 3;
    std::uint32_t errorControl = 1;
    std::string binaryPath;
    std::string loadOrderGroup;
    std::uint32_t tagId = 0;
    std::vector<std::string> dependencies;
    std::string startName;
    std::string displayName;
};

struct NewService {
    std::string name;
    std::string displayName;
    bool automaticStart = false;
    std::string commandLine;
    std::string dependency; // empty: none
};

class ServiceBackend {
public:
    virtual ~ServiceBackend() = default;

    // Services of the types asked for (drivers, Win32 services).
    virtual Result<std::vector<ServiceStatus>> List(bool drivers, bool win32) = 0;
    virtual Result<ServiceStatus> Query(std::string_view name) = 0;
    virtual Result<ServiceConfig> Config(std::string_view name) = 0;
    virtual Status Create(const NewService& service) = 0;
    virtual Status Delete(std::string_view name) = 0;
    virtual Status Start(std::string_view name) = 0;
    // Sends the stop request; does not wait for the service to stop.
    virtual Status Stop(std::string_view name) = 0;
    virtual Status Pause(std::string_view name) = 0;
    virtual Status Continue(std::string_view name) = 0;
    // The running services that depend on the service.
    virtual Result<std::vector<std::string>> ActiveDependents(std::string_view name) = 0;

    // The clock of the waits for dependents.
    virtual std::chrono::milliseconds Now() = 0;
    virtual void Sleep(std::chrono::milliseconds time) = 0;
};

} // namespace tw::quenra::services
