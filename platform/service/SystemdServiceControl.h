#pragma once
// ServiceControl over systemd: a service is a unit file written by the
// ServiceInstaller into the control's unit folder, and systemctl (with the
// control's options, "--user" for a user instance) starts, stops, enables
// and disables it and reports its state. A service is installed while its
// unit file exists. Automatic start is an enabled unit, manual a disabled
// one, a masked unit is disabled. Without systemctl (UnitControl::
// callSystemctl false) every operation that needs it fails with the
// control's reason.

#include "platform/service/ServiceControl.h"

#include <string>
#include <vector>

namespace tw::service {

class SystemdServiceControl final : public ServiceControl {
public:
    explicit SystemdServiceControl(UnitControl control = UnitControl::fromEnvironment());

    Status Open(std::string_view serviceName) override;
    Status Create(const ServiceUnit& unit) override;
    Status SetManualStart(std::string_view serviceName) override;
    Status Start(std::string_view serviceName) override;
    Status Stop(std::string_view serviceName) override;
    Status Delete(std::string_view serviceName) override;
    Result<ServiceState> Query(std::string_view serviceName) override;

private:
    // The unit name of an installed service; 1060 when it has no unit file.
    Result<std::string> installedUnit(std::string_view serviceName) const;
    // Runs systemctl with the control's options and `words`; its standard
    // output on success.
    Result<std::string> systemctl(const std::vector<std::string>& words) const;

    ServiceInstaller m_installer;
};

} // namespace tw::service
