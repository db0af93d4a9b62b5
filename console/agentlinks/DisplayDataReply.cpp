#include "console/agentlinks/DisplayDataReply.h"

#include "console/agentlinks/AddressedReply.h"

#include <cstring>

namespace tw::connections {

std::unique_ptr<CDisplayDataReply> CDisplayDataReply::FromReply(const net::CAgentMessage& reply)
{
    namespace field = net::agent;
    auto record = NewAddressedReply<CDisplayDataReply>(reply);
    record->timeSeconds = reply.GetTimeSeconds();
    record->category = QString::fromStdString(reply.Get(field::kCategory));
    record->computer = QString::fromStdString(reply.GetComputer());
    record->eventLog = QString::fromStdString(reply.GetEventLog());
    record->text = QString::fromStdString(reply.GetText());
    record->userName = QString::fromStdString(reply.GetUsername());
    const std::span<const std::uint8_t> binary = reply.GetBinary();
    std::uint32_t length = 0;
    if (binary.size() >= sizeof length)
        std::memcpy(&length, binary.data(), sizeof length);
    if (length >= sizeof length && length <= binary.size())
        record->data.assign(binary.begin(), binary.begin() + length);
    return record;
}

} // namespace tw::connections
