/*
 * Builds opcode-1000 replies as flat byte vectors and writes them to the socket. StartRawReply
 * lays down the frame, SetRawReplyStatus overwrites its text area, and CompressRawReplyRecord
 * comes last, once the record is filled, because it replaces the record bytes and changes the
 * vector's size.
 */
#include "authserver/RawReply.h"

#include "common/net/CompressedBuffer.h"
#include "common/net/RawRequestLayout.h"
#include "common/net/SocketCalls.h"
#include "common/net/WireFormat.h"

#include <algorithm>
#include <cstring>

namespace tw::authserver {
namespace {

constexpr std::size_t kSendPiece = 32'768;

} // namespace

std::vector<std::uint8_t> StartRawReply(std::span<const std::uint8_t> request, std::size_t recordLength)
{
    using namespace rawrequest;
    std::vector<std::uint8_t> reply(kFrameSize + recordLength, 0);
    // A 100-byte request leaves the other 452 frame bytes zero.
    std::copy_n(request.begin(), std::min(request.size(), kFrameSize), reply.begin());
    // Stored after the copy, which would otherwise put the request's own total length back.
    net::storeLe32(reply.data() + kTotalLengthOffset, static_cast<std::uint32_t>(reply.size()));
    return reply;
}

void SetRawReplyStatus(std::vector<std::uint8_t>& reply, std::uint32_t status, std::string_view text)
{
    using namespace rawrequest;
    net::storeLe32(reply.data() + kStatusOffset, status);
    std::uint8_t* area = reply.data() + kTextOffset;
    // The area still holds whatever the request carried there, so it is cleared whole before the
    // shorter text goes in.
    std::fill_n(area, kTextSize, 0);
    std::memcpy(area, text.data(), std::min(text.size(), kTextSize - 1));
}

void CompressRawReplyRecord(std::vector<std::uint8_t>& reply)
{
    using namespace rawrequest;
    std::size_t length = reply.size() - kFrameSize;
    if (!net::CompressBuffer(reply.data() + kRecordOffset, length))
        return;
    reply.resize(kFrameSize + length);
    std::fill_n(reply.end() - kSlackSize, kSlackSize, 0);
    net::storeLe32(reply.data() + kCompressedOffset, 1);
    net::storeLe32(reply.data() + kRecordLengthOffset, static_cast<std::uint32_t>(length));
    net::storeLe32(reply.data() + kTotalLengthOffset, static_cast<std::uint32_t>(reply.size()));
}

std::vector<std::uint8_t> RawStatusReply(
    std::span<const std::uint8_t> request, std::uint32_t status, std::string_view text)
{
    std::vector<std::uint8_t> reply = StartRawReply(request, 0);
    SetRawReplyStatus(reply, status, text);
    return reply;
}

std::vector<std::uint8_t> UnsupportedRawReply()
{
    // Takes nothing from the request: apart from the total length, status and text, every byte
    // stays zero.
    std::vector<std::uint8_t> reply(rawrequest::kUnsupportedReplySize, 0);
    net::storeLe32(reply.data() + rawrequest::kTotalLengthOffset, static_cast<std::uint32_t>(reply.size()));
    SetRawReplyStatus(reply, 0, rawrequest::kUnsupportedText);
    return reply;
}

bool SendRawReply(net::Socket socket, std::span<const std::uint8_t> reply)
{
    for (std::size_t sent = 0; sent < reply.size();) {
        // sendBytes may take less than it was offered, so the next piece starts after the bytes
        // really sent. When each piece is taken whole, 70,000 bytes go out as 32,768, 32,768 and
        // 4,464.
        const long count = net::sendBytes(socket, reply.data() + sent, std::min(kSendPiece, reply.size() - sent));
        // Zero ends the loop too, since it would make no progress.
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace tw::authserver
