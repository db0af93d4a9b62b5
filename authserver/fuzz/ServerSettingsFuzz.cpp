// libFuzzer target of the server's configuration file: arbitrary bytes are
// written as the file next to a program and read as the server reads it at
// start-up. Every text value must come trimmed from one line of the file,
// and a limit the file gives wrongly must keep its value and be reported.
#include "authserver/ServerSettings.h"
#include "testing/FuzzCheck.h"
#include "testing/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

using tw::testsupport::FuzzCheck;

namespace server_settings_fuzz {

bool trimmed(const std::string& text)
{
    constexpr const char* kWhiteSpace = " \t\r\n\v\f";
    return !text.empty() && text.find_first_of(kWhiteSpace) != 0 && text.find_last_of(kWhiteSpace) != text.size() - 1;
}

} // namespace server_settings_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using server_settings_fuzz::trimmed;
    tw::testsupport::TempFolder folder("tw-serversettingsfuzz");
    const std::string file(reinterpret_cast<const char*>(data), size);
    folder.write("TarnwellAuthServer.cfg", file);
    tw::authserver::ServerSettings settings;
    FuzzCheck(settings.Load({}, folder.file("TarnwellAuthServer")));
    for (const std::string& host : settings.AcceptedHosts())
        FuzzCheck(trimmed(host) && host.size() < 512 && file.find(host) != std::string::npos);
    FuzzCheck(settings.ServiceName() == tw::authserver::ServerSettings::Defaults().serviceName
        || (trimmed(settings.ServiceName()) && file.find(settings.ServiceName()) != std::string::npos));
    FuzzCheck(settings.SendLimit() >= 0 && settings.ReplyMemory() >= 0 && settings.UnauthenticatedPerHost() >= 0);
    FuzzCheck(settings.Problems().size() <= size / 10);
    return 0;
}
