/*
 * Builds the machine-information record from arrays whose lengths the agent chose and from two
 * clock readings the caller took. Both array loops stop at the shorter side, so a short reply
 * leaves defaults and a long one writes nothing past the record.
 */
#include "console/agentlinks/MachineInfoReply.h"

#include "console/agentlinks/AddressedReply.h"

namespace tw::connections {

std::unique_ptr<CMachineInfoReply> CMachineInfoReply::FromReply(const net::CAgentMessage& reply,
    std::chrono::steady_clock::time_point sentAt, std::chrono::steady_clock::time_point now)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CMachineInfoReply>(reply);
    const std::vector<std::string>& lines = reply.Get(field::kSystemInfo);
    for (std::size_t i = 0; i < record->systemInfo.size() && i < lines.size(); ++i)
        record->systemInfo[i] = QString::fromStdString(lines[i]);
    // With four slots in systemInfo this reads index 4, and needs at least five lines; any further
    // lines are ignored.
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

    const std::int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - sentAt).count();
    // A negative difference would wrap to a huge unsigned value, so it leaves both parts 0. 2345
    // ms becomes 2 seconds and 345 milliseconds.
    if (elapsed > 0) {
        record->elapsedSeconds = std::uint32_t(elapsed / 1000);
        record->elapsedMilliseconds = std::uint32_t(elapsed % 1000);
    }
    return record;
}

} // namespace tw::connections
