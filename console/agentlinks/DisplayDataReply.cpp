/*
 * Copies an agent's event reply into a record that owns its strings and bytes. The text fields are
 * converted as they are, while the binary block is taken only if the length it states about itself
 * holds up.
 */
#include "console/agentlinks/DisplayDataReply.h"

#include "common/net/WireFormat.h"
#include "console/agentlinks/AddressedReply.h"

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
    // The record's own length, 32 bits little-endian, leads it.
    constexpr std::size_t lengthBytes = sizeof(std::uint32_t);
    // A field shorter than 4 bytes gives 0, which the next test refuses, so the word is not read
    // past the end.
    const std::uint32_t length = binary.size() >= lengthBytes ? net::loadLe32(binary.data()) : 0;
    // The length counts its own word: 12 in a 16-byte field copies bytes 0 to 11, word included,
    // and leaves out the last 4.
    if (length >= lengthBytes && length <= binary.size())
        record->data.assign(binary.begin(), binary.begin() + length);
    return record;
}

} // namespace tw::connections
