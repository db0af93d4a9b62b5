#pragma once
// AuthServerService: the server's run loop on the service framework. It
// starts the listener, waits for the stop request, stops accepting, gives
// the connections up to ten one-second rounds to end, and then destroys the
// listener, which shuts down and joins whatever is left.

#include "authserver/ServiceBase.h"

namespace tw::authserver {

class AuthServerService final : public ServiceBase {
public:
    // `baseFolder` (ending with '/') is where the connections keep their files.
    AuthServerService(
        std::string serviceName, std::string versionText, std::vector<std::string> commandLine, std::string baseFolder);

    void Run() override;

private:
    std::string m_baseFolder;
};

} // namespace tw::authserver
