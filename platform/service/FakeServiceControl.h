#pragma once
// An in-memory service manager for tests: services are records of their
// unit, start type and running state, with the error codes of
// ServiceControl. Failures can be set per operation; each then fails every
// call with its status until cleared.

#include "platform/service/ServiceControl.h"

#include <map>
#include <string>

namespace tw::service {

class FakeServiceControl final : public ServiceControl {
public:
    enum class Operation { Open, Create, SetManualStart, Start, Stop, Delete, Query };

    struct Service {
        ServiceUnit unit;
        ServiceState state;
    };

    Status Open(std::string_view serviceName) override;
    Status Create(const ServiceUnit& unit) override;
    Status SetManualStart(std::string_view serviceName) override;
    Status Start(std::string_view serviceName) override;
    Status Stop(std::string_view serviceName) override;
    Status Delete(std::string_view serviceName) override;
    Result<ServiceState> Query(std::string_view serviceName) override;

    void Fail(Operation operation, Status status) { m_failures[operation] = std::move(status); }
    void ClearFailures() { m_failures.clear(); }

    // The installed service of that name; null when there is none.
    const Service* Find(std::string_view serviceName) const;

private:
    Result<Service*> installed(Operation operation, std::string_view serviceName);

    std::map<std::string, Service, std::less<>> m_services;
    std::map<Operation, Status> m_failures;
};

} // namespace tw::service
