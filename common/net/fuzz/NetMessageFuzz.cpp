// libFuzzer target of the message receiver: arbitrary bytes arrive on a
// connected stream socket and are received as one message, the way the
// console, the agents and the authorization server take what a peer sends:
// header checks, reading, decryption, inflation and the parse of the records.
// A message that parsed is read through every accessor and dumped.
//
// Input: one byte of choices, then the bytes the peer sends.
//   bit 0  server revision (else console)
//   bit 1  authorization-server kind (else agent)
//   bit 2  received traffic traced
//   bit 3  the session string "fuzz-session" for mode 3
//   bit 4  a receive limit of kSmallLimit bytes, which the image must keep to
#include "common/net/AgentMessage.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/CommsHost.h"
#include "common/text/BlockStringArray.h"
#include "testing/FuzzCheck.h"
#include "testing/QueuedBytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

using tw::testsupport::FuzzCheck;

namespace {

constexpr std::uint32_t kSmallLimit = 4096;

// Logs nothing: the receiver's reports are exercised, not read.
class QuietHost final : public tw::net::CommsHost {
public:
    explicit QuietHost(bool trace)
        : m_trace(trace)
    {
    }
    void logError(const std::string&, const std::vector<std::string>&) override { }
    void logTrace(const std::string&, const std::vector<std::string>&) override { }
    bool traceReceived() const override { return m_trace; }
    bool traceSent() const override { return m_trace; }
    void notifyReceiving() override { }
    void notifySent() override { }

private:
    bool m_trace;
};

void ReadEveryField(tw::net::CNetMessage& message)
{
    const tw::net::SlotCounts& counts = message.GetSlotCounts();
    for (std::uint32_t slot = 0; slot < counts.bools; ++slot)
        message.GetBool(slot);
    for (std::uint32_t slot = 0; slot < counts.uints; ++slot)
        message.GetUInt(slot);
    for (std::uint32_t slot = 0; slot < counts.strings; ++slot)
        message.GetString(slot);
    for (std::uint32_t slot = 0; slot < counts.stringArrays; ++slot) {
        message.GetStringArray(slot);
        tw::text::CBlockStringArray block;
        message.GetStringBlock(slot, block);
    }
    for (std::uint32_t slot = 0; slot < counts.uintArrays; ++slot) {
        const std::vector<std::uint32_t>& words = message.GetUIntArray(slot);
        const std::vector<std::uint8_t> blob = message.GetBlob(slot);
        FuzzCheck(blob.size() <= 4 * words.size());
    }
    const std::span<const std::uint8_t> binary = message.GetBinary();
    const std::span<const std::uint8_t> image = message.GetImage();
    FuzzCheck(binary.empty()
        || (binary.data() >= image.data() && binary.data() + binary.size() <= image.data() + image.size()));
    message.Dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes are written before they are read: they must fit the socket's buffer.
    if (size < 1 || size > 70'000)
        return 0;
    const std::uint8_t choices = data[0];
    const tw::UniqueFd socket = tw::testsupport::SocketWithBytes(std::span(data + 1, size - 1));
    FuzzCheck(socket.isValid());

    QuietHost host((choices & 4) != 0);
    const tw::net::TransportPolicy policy
        = (choices & 1) ? tw::net::TransportPolicy::server() : tw::net::TransportPolicy::console();
    std::unique_ptr<tw::net::CNetMessage> message;
    if (choices & 2)
        message = std::make_unique<tw::net::CAuthSvrMessage>(policy, host);
    else
        message = std::make_unique<tw::net::CAgentMessage>(policy, host);
    if (choices & 8)
        message->SetReceiveSessionKey("fuzz-session");
    const bool limited = (choices & 16) != 0;
    if (limited)
        message->SetReceiveLimit(kSmallLimit);
    std::string holder;
    if (message->Receive(socket.get(), holder)) {
        // Raw requests are held to the largest message size only.
        if (limited && message->GetOpcode() != tw::net::kRawRequestOpcode)
            FuzzCheck(message->GetImage().size() <= kSmallLimit
                && message->GetCapacity() <= std::max<std::size_t>(kSmallLimit, tw::net::CNetMessage::kInlineCapacity));
        ReadEveryField(*message);
    }
    return 0;
}
