// libFuzzer target of the agent's configuration file: arbitrary bytes are
// written as the file and loaded as the agent loads it at start-up. A file
// that is taken must give values inside each key's range; one that is not
// must name its line.
#include "agent/AgentConfig.h"
#include "platform/eventlog/EventLogFile.h"
#include "testing/FuzzCheck.h"
#include "testing/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::testsupport::TempFolder folder("tw-agentcfgfuzz");
    folder.write("agent.cfg", std::string(reinterpret_cast<const char*>(data), size));
    const auto config = tw::agent::AgentConfig::Load(folder.file("agent.cfg"));
    if (!config) {
        FuzzCheck(config.status().message().find("Invalid configuration line ") != std::string::npos);
        return 0;
    }
    FuzzCheck(config->runLimit.count() >= 1 && config->runLimit.count() <= 7 * 24 * 3600);
    FuzzCheck(config->outputLimit >= 1 && config->outputLimit <= std::size_t { 1 } << 30);
    FuzzCheck(config->receiveLimit.count() >= 1 && config->receiveLimit.count() <= 24 * 3600);
    FuzzCheck(!config->eventLogs.empty());
    for (const std::string& name : config->eventLogs)
        FuzzCheck(bool(tw::eventlog::CheckLogName(name)));
    for (const std::string& target : config->relayTargets)
        FuzzCheck(!target.empty());
    return 0;
}
