/*
 * Plays the service manager with two maps, one of services by name and one of failures by
 * operation. Except for Create, the operations go through installed(), which answers with a set
 * failure or the missing-service error before any record is touched. What is left to each
 * operation is its own check of the state and the change to it.
 */
#include "platform/service/FakeServiceControl.h"

#include "platform/winerror/WinErrorCodes.h"

namespace tw::service {

Result<FakeServiceControl::Service*> FakeServiceControl::installed(Operation operation, std::string_view serviceName)
{
    // A set failure is looked up before the service, so it wins even when the service is not
    // installed.
    if (const auto failure = m_failures.find(operation); failure != m_failures.end())
        return failure->second;
    const auto found = m_services.find(serviceName);
    if (found == m_services.end())
        return Status::error("the service is not installed", static_cast<int>(winerror::ERROR_SERVICE_DOES_NOT_EXIST));
    // Points into the map, whose entries stay in place while others come and go; it holds until
    // this service is erased.
    return &found->second;
}

const FakeServiceControl::Service* FakeServiceControl::Find(std::string_view serviceName) const
{
    // Reads the map alone, so a test can look at the record while failures are set.
    const auto found = m_services.find(serviceName);
    return found == m_services.end() ? nullptr : &found->second;
}

Status FakeServiceControl::Open(std::string_view serviceName)
{
    return installed(Operation::Open, serviceName).status();
}

Status FakeServiceControl::Create(const ServiceUnit& unit)
{
    // Looks up its failure itself, because installed() would refuse the very case wanted here, a
    // name not yet in the map.
    if (const auto failure = m_failures.find(Operation::Create); failure != m_failures.end())
        return failure->second;
    if (m_services.contains(unit.serviceName))
        return Status::error("the service already exists", static_cast<int>(winerror::ERROR_SERVICE_EXISTS));
    // The state starts from its defaults, so a new service is not running, even one with automatic
    // start.
    Service service { unit, {} };
    service.state.startType = unit.automaticStart ? StartType::Automatic : StartType::Demand;
    m_services.emplace(unit.serviceName, std::move(service));
    return Status::ok();
}

Status FakeServiceControl::SetManualStart(std::string_view serviceName)
{
    Result<Service*> service = installed(Operation::SetManualStart, serviceName);
    if (!service)
        return service.status();
    (*service)->state.startType = StartType::Demand;
    return Status::ok();
}

Status FakeServiceControl::Start(std::string_view serviceName)
{
    Result<Service*> service = installed(Operation::Start, serviceName);
    if (!service)
        return service.status();
    if ((*service)->state.running)
        return Status::error("the service is running", static_cast<int>(winerror::ERROR_SERVICE_ALREADY_RUNNING));
    (*service)->state.running = true;
    return Status::ok();
}

Status FakeServiceControl::Stop(std::string_view serviceName)
{
    Result<Service*> service = installed(Operation::Stop, serviceName);
    if (!service)
        return service.status();
    if (!(*service)->state.running)
        return Status::error("the service has not been started", static_cast<int>(winerror::ERROR_SERVICE_NOT_ACTIVE));
    (*service)->state.running = false;
    return Status::ok();
}

Status FakeServiceControl::Delete(std::string_view serviceName)
{
    Result<Service*> service = installed(Operation::Delete, serviceName);
    if (!service)
        return service.status();
    // The search cannot miss, since installed() has just found the name. A running service is
    // erased as well, without a Stop first.
    m_services.erase(m_services.find(serviceName));
    return Status::ok();
}

Result<ServiceState> FakeServiceControl::Query(std::string_view serviceName)
{
    Result<Service*> service = installed(Operation::Query, serviceName);
    if (!service)
        return service.status();
    return (*service)->state;
}

} // namespace tw::service
