#pragma once
// One service of the computer's service manager, as a program that installs
// and runs it sees it: installed or not, its start type, running or not;
// created, set to manual start, started, stopped and deleted. Failures are
// Status values whose codes are the Windows error numbers callers test:
// ERROR_SERVICE_DOES_NOT_EXIST (1060) for a service that is not installed
// (from every operation but Create),
// ERROR_SERVICE_EXISTS (1073) when creating one that is, and
// ERROR_SERVICE_NOT_ACTIVE (1062) when stopping one that is not running.
//
// Implementations: SystemdServiceControl (systemd units), and the
// in-memory FakeServiceControl of tw_service_testing. One object belongs to
// one thread.

#include "platform/service/ServiceInstaller.h"

#include "base/Result.h"

#include <string_view>

namespace tw::service {

// The start types, by their Windows numbers.
enum class StartType : int { Boot = 0, System = 1, Automatic = 2, Demand = 3, Disabled = 4 };

struct ServiceState {
    StartType startType = StartType::Demand;
    bool running = false;
};

class ServiceControl {
public:
    virtual ~ServiceControl() = default;

    // Whether the service exists; an error when that cannot be told.
    virtual Status Open(std::string_view serviceName) = 0;
    // Creates the service; automatic start as the unit asks.
    virtual Status Create(const ServiceUnit& unit) = 0;
    // Changes the start type to manual (demand) start.
    virtual Status SetManualStart(std::string_view serviceName) = 0;
    // Starts the service and returns once it has started (or failed to).
    virtual Status Start(std::string_view serviceName) = 0;
    // Stops the service and returns once it has stopped.
    virtual Status Stop(std::string_view serviceName) = 0;
    // Deletes the service (stopping it first when it runs).
    virtual Status Delete(std::string_view serviceName) = 0;
    virtual Result<ServiceState> Query(std::string_view serviceName) = 0;
};

} // namespace tw::service
