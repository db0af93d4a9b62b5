// Receiving one message: header, body, decryption, inflation, parse.

#include "common/net/NetMessage.h"

#include "common/net/CommsHost.h"
#include "common/net/CompressedBuffer.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/SessionSocket.h"
#include "common/net/SocketCalls.h"
#include "common/net/SocketError.h"
#include "common/text/Format.h"
#include "common/text/NumberText.h"
#include "platform/posix/PollUntil.h"

#include <algorithm>

namespace tw::net {
namespace {

constexpr std::size_t kServerReadChunk = 32'768;
// The image grows by at least this much at a time while a body arrives.
constexpr std::size_t kGrowthStep = 65'536;
constexpr std::size_t kDrainChunk = 65'536;

// Peer-gone conditions the console does not report while waiting for a header.
bool quietPeekError(int code)
{
    return code == 0 || code == WSAENOTSOCK || code == WSAECONNRESET || code == WSAESHUTDOWN;
}

// Server revision: false, the last socket error a time-out, when nothing
// more arrives before `deadline`. A failed wait is left to the read, which
// reports it.
bool arrivesBy(Socket socket, std::chrono::steady_clock::time_point deadline)
{
    if (deadline == std::chrono::steady_clock::time_point::max() || pollUntil(socket, POLLIN, deadline) != 0)
        return true;
    SetLastSocketError(WSAETIMEDOUT);
    return false;
}

const char* errorMark(bool failed)
{
    return failed ? " <- Error" : "";
}

} // namespace

bool CNetMessage::Receive(Socket socket, std::string& holder)
{
    holder.clear();
    const bool received = m_policy.isConsole() ? receiveConsole(socket, holder) : receiveServer(socket, holder);
    if (!received)
        return false;
    m_sizes.afterInflating = static_cast<std::uint32_t>(m_used);
    if (m_policy.isConsole() || header().opcode != kRawRequestOpcode)
        Analyze();
    return true;
}

bool CNetMessage::receiveConsole(Socket socket, std::string& holder)
{
    if (!receiveHeader(socket, holder))
        return false;
    const MessageHeader h = header();
    if (!headerAcceptable(h, socket) || !readImage(socket, h.totalSize, holder))
        return false;

    if (h.opcode == 0 || h.opcode > kMaxAgentOpcode) {
        std::vector<std::string> lines = { text::FormatText("Invalid opcode ......: %d", static_cast<int>(h.opcode)) };
        for (std::string& line : bufferReportLines(socket))
            lines.push_back(std::move(line));
        m_host->logError("Error Analyzing Received Message", lines);
        return false;
    }

    m_encryption = h.encryption;
    if (h.encryption == kModeSessionKey && (m_sendSession.empty() || m_receiveSession.empty()) && m_link
        && m_link->hasSessionKeys()) {
        m_sendSession = m_link->sendKey();
        m_receiveSession = m_link->receiveKey();
    }
    return decodeBody(socket);
}

bool CNetMessage::receiveServer(Socket socket, std::string& holder)
{
    if (!receiveHeader(socket, holder))
        return false;
    const MessageHeader h = header();
    // The announced size is the peer's claim: bound it before reading on.
    if (h.totalSize < kHeaderSize || h.totalSize > sizeLimit(h)) {
        SetLastSocketError(WSAEMSGSIZE);
        ReportError(
            text::FormatText("Invalid message size %u on socket %u", h.totalSize, static_cast<unsigned>(socket)));
        holder = GetLastErrorText();
        return false;
    }
    if (!readImage(socket, h.totalSize, holder))
        return false;

    m_encryption = h.encryption;
    if (h.encryption > kModeSessionKey) {
        // Read as unencrypted; the object keeps the mode the peer asked for.
        storeLe32(m_image.data() + kEncryptionOffset, kModeNone);
    }
    decodeBody(socket);
    return true;
}

bool CNetMessage::receiveHeader(Socket socket, std::string& holder)
{
    const bool console = m_policy.isConsole();
    const unsigned sock = static_cast<unsigned>(socket);
    const auto call
        = [&](auto socketCall) { return console ? retryWhileWouldBlock(m_policy, socketCall) : socketCall(); };
    const auto fail = [&](const char* format) {
        const int code = GetLastSocketError();
        if (console && quietPeekError(code)) {
            // Not reported, yet named: the kept text is that of an earlier report.
            holder = code != 0 ? CSocketError(code).text() : std::string();
            return false;
        }
        ReportError(text::FormatText(format, 16u, sock));
        holder = GetLastErrorText();
        return false;
    };

    // The console looks before it reads, to trace what arrived; the server
    // reads straight away, which saves a call per request.
    if (console) {
        const long peeked = call([&] { return peekBytes(socket, m_image.data(), kHeaderSize); });
        if (peeked <= 0) {
            if (m_host->traceReceived())
                m_host->logTrace(
                    text::FormatText("Received %d byte message on socket %d", static_cast<int>(peeked), socket), {});
            return peeked < 0 ? fail("Error peeking %u bytes from socket %u") : false;
        }
    }
    // The header is taken from the stream rather than peeked until it is
    // complete: a receiver that only peeks never reopens the TCP window, so a
    // header split at the window's edge would never arrive whole.
    m_used = 0;
    while (m_used < kHeaderSize) {
        const long got = console || arrivesBy(socket, m_receiveDeadline)
            ? call([&] { return receiveBytes(socket, m_image.data() + m_used, kHeaderSize - m_used); })
            : -1;
        if (got == 0)
            return false;
        if (got < 0)
            return fail(m_used == 0 && !console ? "Error peeking %u bytes from socket %u"
                                                : "Error peeking %u bytes on socket %u");
        m_used += static_cast<std::size_t>(got);
    }
    return true;
}

bool CNetMessage::headerAcceptable(const MessageHeader& h, Socket socket)
{
    // Sizes below a header are refused too: no sender produces them and the
    // body length would underflow.
    const bool badSize = h.totalSize < kHeaderSize || h.totalSize > sizeLimit(h);
    const bool badFlags = (h.flags & kFlagReservedMask) != 0;
    const bool badMode = h.encryption > kModeSessionKey;
    const bool badOpcode = h.opcode == 0 || h.opcode > kMaxAgentOpcode;
    const bool drop = badSize || badFlags || badMode;
    const bool trace = m_host->traceReceived();
    if (!drop && !trace)
        return true;

    const unsigned sock = static_cast<unsigned>(socket);
    std::vector<std::string> lines = { "Connection:", text::FormatText("  Socket ......: %u", sock), "",
        text::FormatText("  Size bytes ..: %s%s", text::FormatNumber(h.totalSize).c_str(), errorMark(badSize)),
        text::FormatText("  Encrypt .....: %08X%s", h.encryption, errorMark(badMode)),
        text::FormatText("  Compress ....: %08X%s", h.flags, errorMark(badFlags)),
        text::FormatText("  Op code .....: %d%s", static_cast<int>(h.opcode), errorMark(badOpcode)) };
    if (trace)
        m_host->logTrace(text::FormatText("Peeking message on socket %u", sock), lines);
    if (!drop)
        return true;
    drain(socket, lines);
    m_host->logError(text::FormatText("Error in message on socket %u", sock), lines);
    return false;
}

std::uint32_t CNetMessage::sizeLimit(const MessageHeader& h) const
{
    return h.opcode == kRawRequestOpcode ? kMaxMessageSize : std::min(m_receiveLimit, kMaxMessageSize);
}

void CNetMessage::drain(Socket socket, std::vector<std::string>& lines)
{
    const CSocketOptions options(socket);
    const std::uint32_t savedTimeout = options.GetRecvTimeoutMs();
    options.SetRecvTimeoutMs(static_cast<std::uint32_t>(m_policy.drainTimeout.count()));
    std::vector<std::uint8_t> chunk(kDrainChunk);
    // What follows is dropped up to the size of the largest message: a peer
    // that keeps sending does not hold the receive for as long as it sends.
    std::size_t dropped = kHeaderSize; // the header, already taken
    while (dropped < kMaxMessageSize) {
        const long got = receiveBytes(socket, chunk.data(), std::min(chunk.size(), kMaxMessageSize - dropped));
        if (got <= 0)
            break;
        dropped += static_cast<std::size_t>(got);
    }
    options.SetRecvTimeoutMs(savedTimeout);
    lines.push_back(text::FormatText("Message ignored - dropped %d bytes", static_cast<int>(dropped)));
}

bool CNetMessage::readImage(Socket socket, std::uint32_t total, std::string& holder)
{
    const bool console = m_policy.isConsole();
    if (console && m_host->traceReceived())
        m_host->logTrace(
            text::FormatText("Received %d byte message on socket %d", static_cast<int>(total), socket), {});
    if (console)
        m_host->notifyReceiving();
    while (m_used < total) {
        // The announced size is only a claim: memory follows the bytes that
        // arrive, doubling at most, so a header alone commits little.
        if (m_image.size() == m_used)
            reserve(std::min<std::size_t>(total, m_used + std::max(kGrowthStep, m_used)));
        const std::size_t remaining = total - m_used;
        const std::size_t room = std::min(remaining, m_image.size() - m_used);
        const std::size_t wanted = console ? room : std::min(room, kServerReadChunk);
        const long got = console
            ? retryWhileWouldBlock(m_policy, [&] { return receiveBytes(socket, m_image.data() + m_used, wanted); })
            : arrivesBy(socket, m_receiveDeadline) ? receiveBytes(socket, m_image.data() + m_used, wanted)
                                                   : -1;
        if (got < 0) {
            ReportError(text::FormatText("Error reading %u bytes from socket %u", static_cast<unsigned>(remaining),
                static_cast<unsigned>(socket)));
            holder = GetLastErrorText();
            return false;
        }
        if (got == 0)
            return false;
        m_used += static_cast<std::size_t>(got);
        if (console)
            m_host->notifyReceiving();
    }
    return true;
}

bool CNetMessage::decodeBody(Socket socket)
{
    const MessageHeader h = header();
    if (h.encryption == kModeInverted)
        invertBody();
    else if (h.encryption == kModeMessageKey || h.encryption == kModeSessionKey)
        cipherBody(false, h.encryption == kModeSessionKey ? m_receiveSession : std::string());

    m_sizes.beforeInflating = static_cast<std::uint32_t>(m_used);
    const std::uint32_t both = kFlagCompressed | kFlagCompressionRequested;
    if ((h.flags & both) != both)
        return true;
    if (inflateBody())
        return true;
    if (!m_policy.isConsole())
        return true; // the server parses the body as received
    m_host->logError("Error Unzipping (inflating) Received Message", bufferReportLines(socket));
    return false;
}

void CNetMessage::invertBody()
{
    std::for_each(m_image.begin() + kHeaderSize, m_image.begin() + m_used, [](std::uint8_t& byte) { byte = ~byte; });
}

bool CNetMessage::inflateBody()
{
    // The compressed body moves aside so that the image can take the inflated
    // one in place; a body that does not inflate is put back as received.
    // The inflated message is held to the limit its header was: a small body
    // must not claim, or inflate to, more than the peer may send.
    const std::size_t limit = sizeLimit(header());
    const std::size_t maxBody = limit > kHeaderSize ? limit - kHeaderSize : 0;
    m_scratch.assign(m_image.begin() + kHeaderSize, m_image.begin() + m_used);
    auto inflated = DecompressBufferInto(m_scratch.data(), m_scratch.size(), maxBody, m_image, kHeaderSize);
    if (!inflated) {
        std::copy(m_scratch.begin(), m_scratch.end(), m_image.begin() + kHeaderSize);
        return false;
    }
    m_used = kHeaderSize + inflated.value();
    return true;
}

} // namespace tw::net
