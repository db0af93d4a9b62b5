#include "console/agentlinks/MachineInfoReply.h"

#include "console/agentlinks/AddressedReply.h"

namespace tw::connections {

std::unique_ptr<CMachineInfoReply> CMachineInfoReply::FromReply(
    const net::CAgentMessage& reply, std::chrono::system_clock::time_point now)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CMachineInfoReply>(reply);
    const std::vector<std::string>& lines = reply.Get(field::kSystemInfo);
    for (std::size_t i = 0; i < record->systemInfo.size() && i < lines.size(); ++i)
        record->systemInfo[i] = QString::fromStdString(lines[i]);
    if (lines.size() > record->systemInfo.size())
        record->buildDate = QString::fromStdString(lines[record->systemInfo.size()]);
    record->computer = QString::fromStdString(reply.GetComputer());
    record->timeZone = QString::fromStdString(reply.GetTimeZone());
    const std::vector<std::uint32_t>& types = reply.GetTypes();
    for (std::size_t i = 0; i < record->types.size() && i < types.size(); ++i)
        record->types[i] = std::uint16_t(types[i]);
    record->count1 = reply.GetCount1();
    record->count2 = reply.GetCount2();
    record->count3 = reply.GetCount3();

    using namespace std::chrono;
    const std::int64_t nowMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::int64_t echoedMs = std::int64_t(reply.GetTimeSeconds()) * 1000 + std::int64_t(reply.GetMilliseconds());
    if (echoedMs < nowMs) {
        const std::int64_t elapsed = nowMs - echoedMs;
        record->elapsedSeconds = std::uint32_t(elapsed / 1000);
        record->elapsedMilliseconds = std::uint32_t(elapsed % 1000);
    }
    return record;
}

} // namespace tw::connections
