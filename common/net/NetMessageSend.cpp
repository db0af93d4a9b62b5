// Finishing an image (padding record, compression, encryption) and sending it.

#include "common/net/NetMessage.h"

#include "common/net/Blowfish.h"
#include "common/net/CommsHost.h"
#include "common/net/CompressedBuffer.h"
#include "common/net/MessageKey.h"
#include "common/net/SessionSocket.h"
#include "common/net/SocketCalls.h"
#include "common/net/SocketError.h"
#include "common/text/Format.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tw::net {
namespace {

constexpr std::size_t kSendChunk = 32'768;
constexpr int kMaxSendAttempts = 20; // sends in a row that make no progress

// Names the link of one transport call on the message for its duration.
class LinkScope {
public:
    LinkScope(const SessionSocket*& slot, const SessionSocket& link)
        : m_slot(slot)
    {
        m_slot = &link;
    }
    ~LinkScope() { m_slot = nullptr; }
    LinkScope(const LinkScope&) = delete;
    LinkScope& operator=(const LinkScope&) = delete;

private:
    const SessionSocket*& m_slot;
};

} // namespace

bool CNetMessage::Send(Socket socket, std::string& holder)
{
    holder.clear();
    if (!CheckConnection(socket, holder))
        return false;
    finishImage();
    return transmit(socket, holder);
}

bool CNetMessage::SendReceive(Socket socket, std::string& holder)
{
    return Send(socket, holder) && Receive(socket, holder);
}

bool CNetMessage::SendOnly(Socket socket)
{
    std::string ignored;
    return Send(socket, ignored);
}

bool CNetMessage::Transact(Socket socket, bool wait, std::string& error)
{
    if (!Send(socket, error))
        return false;
    if (wait)
        WaitReadable(socket);
    return Receive(socket, error);
}

void CNetMessage::WaitReadable(Socket socket)
{
    m_host->waitReadable(socket);
}

bool CNetMessage::Send(const SessionSocket& link, std::string& holder)
{
    const LinkScope scope(m_link, link);
    return Send(link.get(), holder);
}

bool CNetMessage::Receive(const SessionSocket& link, std::string& holder)
{
    const LinkScope scope(m_link, link);
    return Receive(link.get(), holder);
}

bool CNetMessage::SendReceive(const SessionSocket& link, std::string& holder)
{
    return Send(link, holder) && Receive(link, holder);
}

bool CNetMessage::SendOnly(const SessionSocket& link)
{
    std::string ignored;
    return Send(link, ignored);
}

bool CNetMessage::Transact(const SessionSocket& link, bool wait, std::string& error)
{
    if (!Send(link, error))
        return false;
    if (wait)
        WaitReadable(link.get());
    return Receive(link, error);
}

void CNetMessage::SetSocketSessionKeys(SessionSocket& link, std::string_view send, std::string_view receive)
{
    link.setSessionKeys(send, receive);
}

void CNetMessage::RemoveSocketSessionKeys(SessionSocket& link)
{
    link.removeSessionKeys();
}

bool CNetMessage::CheckConnection(Socket socket, std::string& holder)
{
    if (!m_policy.isConsole())
        return true;
    pollfd entry { socket, POLLIN, 0 };
    if (poll(&entry, 1, 0) <= 0)
        return true;
    // Another thread may read this socket too (the console's receive loop
    // reads the link its sending connection writes) and take what poll saw
    // before the peek, which must then not wait for the peer's next message.
    std::uint8_t byte;
    const long peeked = peekBytesNow(socket, &byte, 1);
    if (peeked > 0 || (peeked < 0 && lastCallWouldBlock()))
        return true;
    const int code = GetLastSocketError();
    if (peeked == 0 || code == WSAENETRESET || code == WSAECONNABORTED || code == WSAECONNRESET || code == WSAEINVAL) {
        holder = "Disconnection";
        return false;
    }
    holder = CSocketError(code).text();
    return true;
}

void CNetMessage::finishImage()
{
    std::uint32_t mode = header().encryption;
    if (mode < kModeMessageKey)
        mode = kModeMessageKey;
    else if (mode > kModeSessionKey)
        mode = kModeNone; // kModeSendPlain, and modes no peer knows, go out plainly
    const bool encrypted = mode != kModeNone;

    // A link's own session strings win; without them the message keeps the
    // strings it was given and falls back to mode 2 only when it has none.
    if (mode == kModeSessionKey && m_policy.isConsole() && m_link && m_link->hasSessionKeys()) {
        m_sendSession = m_link->sendKey();
        m_receiveSession = m_link->receiveKey();
    }
    if (encrypted) {
        static constexpr std::uint8_t kPadding[8] = {};
        AddField(0, DT_NONE, 0, kPadding, 8 - m_used % 8);
    }

    MessageHeader h = header();
    m_sizes.beforeCompression = static_cast<std::uint32_t>(m_used);
    h.flags &= ~kFlagCompressed;
    if (h.flags & kFlagCompressionRequested) {
        std::size_t length = m_used - kHeaderSize;
        if (CompressBuffer(m_image.data() + kHeaderSize, length)) {
            m_used = kHeaderSize + length;
            h.flags |= kFlagCompressed;
        }
    }
    m_sizes.afterCompression = static_cast<std::uint32_t>(m_used);

    if (encrypted && m_used % 8 != 0) {
        // Only a compressed body can be off the block size; the inflater stops
        // at the end of its stream and the byte-sum checksum ignores zeros.
        const std::size_t padded = (m_used + 7) / 8 * 8;
        reserve(padded);
        std::memset(m_image.data() + m_used, 0, padded - m_used);
        m_used = padded;
    }
    h.totalSize = static_cast<std::uint32_t>(m_used);
    if (mode == kModeSessionKey && m_sendSession.empty())
        mode = kModeMessageKey;
    h.encryption = mode;
    writeHeader(h);
    if (encrypted && !cipherBody(true, mode == kModeSessionKey ? m_sendSession : std::string()))
        storeLe32(m_image.data() + kEncryptionOffset, kModeNone);
}

bool CNetMessage::cipherBody(bool encrypt, const std::string& session)
{
    const MessageHeader h = header();
    const MessageKey key(h.totalSize, h.opcode, session);
    m_cipher.SetKey(key.bytes().data(), key.bytes().size());
    std::uint8_t* body = m_image.data() + kHeaderSize;
    const std::size_t length = m_used - kHeaderSize;
    return encrypt ? m_cipher.Encrypt(body, length) : m_cipher.Decrypt(body, length);
}

bool CNetMessage::transmit(Socket socket, std::string& holder)
{
    const bool console = m_policy.isConsole();
    std::size_t offset = 0;
    int attempts = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point stalledSince;
    while (offset < m_used && attempts < kMaxSendAttempts) {
        const std::size_t remaining = m_used - offset;
        const Clock::time_point called = Clock::now();
        const long sent = sendBytes(socket, m_image.data() + offset, std::min(remaining, kSendChunk));
        if (console && m_host->traceSent())
            m_host->logTrace(text::FormatText("Sent %d / %d bytes on socket %d", static_cast<int>(sent),
                                 static_cast<int>(remaining), socket),
                {});
        if (sent < 0) {
            if (!console) {
                ReportError(text::FormatText("Error sending %u bytes to socket %u", static_cast<unsigned>(m_used),
                    static_cast<unsigned>(socket)));
                holder = GetLastErrorText();
                return false;
            }
            // A send that would block may first have waited the socket's
            // send time-out: the retry limit runs on the clock, as for the
            // receives, so that a peer that reads nothing ends the send.
            if (attempts == 0)
                stalledSince = called;
            if (lastCallWouldBlock() && Clock::now() - stalledSince >= m_policy.retryLimit)
                break;
            sleepFor(m_policy.retryStep);
            ++attempts;
            continue;
        }
        if (console)
            m_host->notifySent();
        offset += static_cast<std::size_t>(sent);
        attempts = sent > 0 ? 0 : attempts + 1;
    }
    if (offset == m_used)
        return true;
    holder = CSocketError(GetLastSocketError()).text();
    return false;
}

} // namespace tw::net
