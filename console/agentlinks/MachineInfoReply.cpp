#include "console/agentlinks/MachineInfoReply.h"

#include "console/agentlinks/AddressedReply.h"

namespace tw::connections {

std::unique_ptr<CMachineInfoReply> CMachineInfoReply::FromReply(
    const net::CAgentMessage& reply, std::chrono::system_clock::time_point now)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CMachineInfoReply>(reply);
    const std::vector<std::string>& lines = reply.GetStringArray(field::kSystemInfo);
    for (std::size_t i = 0; i < record->systemInfo.size() && i < lines.size(); ++i)
        record->systemInfo[i] = QString::fromStdString(lines[i]);
    record->computer = QString::fromStdString(reply.GetString(field::kComputer));
    record->timeZone = QString::fromStdString(reply.GetString(field::kTimeZone));
    const std::vector<std::uint32_t>& types = reply.GetUIntArray(field::kTypes);
    for (std::size_t i = 0; i < record->types.size() && i < types.size(); ++i)
        record->types[i] = std::uint16_t(types[i]);
    record->count1 = reply.GetUInt(field::kCount1);
    record->count2 = reply.GetUInt(field::kCount2);
    record->count3 = reply.GetUInt(field::kCount3);

    using namespace std::chrono;
    const std::int64_t nowMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::int64_t echoedMs
        = std::int64_t(reply.GetUInt(field::kTimeSeconds)) * 1000 + std::int64_t(reply.GetUInt(field::kMilliseconds));
    if (echoedMs < nowMs) {
        const std::int64_t elapsed = nowMs - echoedMs;
        record->elapsedSeconds = std::uint32_t(elapsed / 1000);
        record->elapsedMilliseconds = std::uint32_t(elapsed % 1000);
    }
    return record;
}

} // namespace tw::connections
