// One raw request on the library's connection: send the message, wait for
// the reply within the overall limit, read it into one buffer of its
// announced size.

#include "libs/authclient/src/ClientLink.h"

#include "common/net/RawRequestLayout.h"
#include "common/net/SocketCalls.h"
#include "common/net/SocketError.h"
#include "common/net/WireFormat.h"
#include "common/text/Format.h"
#include "libs/authclient/src/ReceiveBefore.h"
#include "libs/authclient/src/SocketErrorText.h"

#include <algorithm>

namespace tw::authclient {
namespace {

// Upper limit of one send call; a message of 70,000 bytes goes out as 32,768, 32,768 and 4,464
// when each call takes its whole piece.
constexpr std::size_t kSendPiece = 32'768;
// Counts failures in a row, since progress sets the counter back to 0.
constexpr unsigned kSendAttempts = 64;
// Largest reply the library accepts.
constexpr std::uint32_t kMaxReplyBytes = 256u << 20;

using Clock = std::chrono::steady_clock;

} // namespace

// The lock is held from the link check to the last reply byte, so requests of several threads
// cannot mix and each reply goes to the thread that asked.
std::optional<std::vector<std::uint8_t>> ClientLink::Exchange(std::span<const std::uint8_t> message)
{
    std::lock_guard lock(m_lock);
    if (!IsConnected()) {
        SetLastError("Not connected");
        return std::nullopt;
    }
    // Under the lock: until another thread's exchange ends, its reply may be
    // arriving.
    if (!checkLink()) {
        closeSocket();
        return std::nullopt;
    }
    // No close is needed here, because sendAll closes the socket itself before it returns false.
    if (!sendAll(message))
        return std::nullopt;
    auto reply = receiveReply();
    // A reply that did not arrive whole leaves the stream out of step.
    if (!reply)
        closeSocket();
    return reply;
}

bool ClientLink::sendAll(std::span<const std::uint8_t> message)
{
    const net::Socket socket = m_socket;
    unsigned failures = 0;
    for (std::size_t sent = 0; sent < message.size();) {
        const std::size_t piece = std::min(kSendPiece, message.size() - sent);
        const long count = net::sendBytes(socket, message.data() + sent, piece);
        if (count > 0) {
            // A call may take only part of its piece; the next one starts at the first byte not
            // yet sent.
            sent += static_cast<std::size_t>(count);
            failures = 0;
            continue;
        }
        // A count of 0 is a failed attempt too, but has no socket error to report.
        if (count < 0)
            SetLastError(text::FormatText("Error sending %u bytes to socket %u - %s", static_cast<unsigned>(piece),
                static_cast<unsigned>(socket), SocketErrorText(net::GetLastSocketError()).c_str()));
        if (++failures == kSendAttempts) {
            SetLastError(text::FormatText("Failed to send %u bytes on socket %u after %u retries",
                static_cast<unsigned>(message.size()), static_cast<unsigned>(socket), kSendAttempts));
            closeSocket();
            return false;
        }
    }
    return true;
}

// Reads the fixed 552-byte head first, because the total length in it says how much more to
// expect. On failure it sets the last error and leaves closing the socket to Exchange.
std::optional<std::vector<std::uint8_t>> ClientLink::receiveReply()
{
    const net::Socket socket = m_socket;
    // One deadline covers head and body, so a slow head leaves less time for the rest.
    const Clock::time_point deadline = Clock::now() + m_replyLimit;
    const auto receiveInto = [&](std::uint8_t* buffer, std::size_t length) {
        switch (receiveBefore(socket, buffer, length, deadline)) {
        case Received::All:
            return true;
        case Received::Closed:
            SetLastError("Connection lost with " + connectedPeer());
            return false;
        case Received::TimedOut:
            // A wait that runs out sets no socket error of its own, so one is stored for the
            // shared text lookup below.
            net::SetLastSocketError(net::WSAETIMEDOUT);
            break;
        case Received::Failed:
            break;
        }
        SetLastError(SocketErrorText(net::GetLastSocketError()));
        return false;
    };

    std::vector<std::uint8_t> reply(rawrequest::kFrameSize);
    if (!receiveInto(reply.data(), reply.size()))
        return std::nullopt;
    const std::uint32_t total = net::loadLe32(reply.data() + rawrequest::kTotalLengthOffset);
    // The total counts the head as well. Checking it before the resize keeps the subtraction below
    // from wrapping, as 100 - 552 would, and bounds the allocation at 268,435,456 bytes.
    if (total < rawrequest::kFrameSize || total > kMaxReplyBytes) {
        SetLastError(text::FormatText("Invalid reply length %u from %s", total, connectedPeer().c_str()));
        return std::nullopt;
    }
    reply.resize(total);
    // A total of exactly 552 asks for 0 more bytes, which succeeds at once.
    if (!receiveInto(reply.data() + rawrequest::kFrameSize, total - rawrequest::kFrameSize))
        return std::nullopt;
    return reply;
}

} // namespace tw::authclient
