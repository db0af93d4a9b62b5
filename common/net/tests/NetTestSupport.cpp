/*
 * Gives the message-layer tests real TCP endpoints, hand-built message images and a record of log
 * calls. A test sends bytes from one end of a LoopbackPair, for instance an image RawImage
 * assembled, lets the code under test read them at the other, then asks RecordingCommsHost what
 * was reported. The host's log and counters share one mutex, so threads at both ends can use the
 * same host.
 */
#include "common/net/tests/NetTestSupport.h"

#include "common/net/WireFormat.h"
#include "testing/Loopback.h"

#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tw::net::testing {

LoopbackPair::LoopbackPair()
{
    testsupport::LoopbackConnection connection = testsupport::connectLoopbackPair();
    if (!connection.server.isValid())
        throw std::runtime_error("cannot connect on 127.0.0.1");
    m_client = connection.client.release();
    m_server = connection.server.release();
}

LoopbackPair::~LoopbackPair()
{
    if (m_client >= 0)
        close(m_client);
    if (m_server >= 0)
        close(m_server);
}

void LoopbackPair::closeClient()
{
    close(m_client);
    // Marks the end as closed, so that the destructor does not close the same number again after
    // it may have been reused.
    m_client = kInvalidSocket;
}

void LoopbackPair::closeServer()
{
    close(m_server);
    m_server = kInvalidSocket;
}

void LoopbackPair::sendRaw(Socket socket, const std::vector<std::uint8_t>& bytes)
{
    if (!testsupport::sendAll(socket, bytes.data(), bytes.size()))
        throw std::runtime_error("cannot send raw bytes");
}

std::vector<std::uint8_t> LoopbackPair::receiveRaw(Socket socket, std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    std::size_t got = 0;
    // TCP may deliver the bytes in several pieces, so each pass asks only for what is still
    // missing. A closed peer (0) and a failed call (-1) both end the loop, and the caller sees the
    // short read by the vector's size.
    while (got < length) {
        const long n = recv(socket, bytes.data() + got, length - got, 0);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::vector<std::uint8_t> LoopbackPair::receiveImage(Socket socket)
{
    std::vector<std::uint8_t> image = receiveRaw(socket, kHeaderSize);
    if (image.size() < kHeaderSize)
        return image;
    // The first header field is the little-endian total, which counts the header itself: a total
    // of 36 with a 16-byte header leaves 20 bytes to read.
    const std::vector<std::uint8_t> rest = receiveRaw(socket, loadLe32(image.data()) - kHeaderSize);
    image.insert(image.end(), rest.begin(), rest.end());
    return image;
}

RawImage& RawImage::record(std::uint32_t index, std::uint32_t type, const std::vector<std::uint8_t>& data)
{
    // Four little-endian words precede the data: index, type, zero and data length. Nothing pads
    // the data, so a 4-byte value makes a 20-byte record.
    std::uint8_t head[16];
    storeLe32(head, index);
    storeLe32(head + 4, type);
    storeLe32(head + 8, 0);
    storeLe32(head + 12, static_cast<std::uint32_t>(data.size()));
    m_records.insert(m_records.end(), head, head + 16);
    m_records.insert(m_records.end(), data.begin(), data.end());
    return *this;
}

RawImage& RawImage::word(std::uint32_t index, std::uint32_t type, std::uint32_t value)
{
    std::vector<std::uint8_t> data(4);
    storeLe32(data.data(), value);
    return record(index, type, data);
}

std::vector<std::uint8_t> RawImage::bytes(
    std::uint32_t opcode, std::uint32_t mode, std::uint32_t flags, std::uint32_t total) const
{
    std::vector<std::uint8_t> image(kHeaderSize);
    const auto size = static_cast<std::uint32_t>(kHeaderSize + m_records.size());
    // A nonzero total replaces the real size, so a header can announce bytes that never follow:
    // 100 without records yields a 16-byte image that claims 100.
    MessageHeader { total ? total : size, mode, flags, opcode }.write(image.data());
    image.insert(image.end(), m_records.begin(), m_records.end());
    return image;
}

void RecordingCommsHost::logError(const std::string& title, const std::vector<std::string>& lines)
{
    const std::lock_guard guard(m_lock);
    m_entries.push_back({ true, title, lines });
}

void RecordingCommsHost::logTrace(const std::string& title, const std::vector<std::string>& lines)
{
    const std::lock_guard guard(m_lock);
    m_entries.push_back({ false, title, lines });
}

void RecordingCommsHost::notifyReceiving()
{
    const std::lock_guard guard(m_lock);
    ++m_receiving;
}

void RecordingCommsHost::notifySent()
{
    const std::lock_guard guard(m_lock);
    ++m_sent;
}

std::vector<LogEntry> RecordingCommsHost::entries() const
{
    const std::lock_guard guard(m_lock);
    return m_entries;
}

std::vector<LogEntry> RecordingCommsHost::errors() const
{
    std::vector<LogEntry> found;
    // Entries are moved out of the private copy that entries() returns, leaving the record intact.
    // That call takes the lock; holding it here as well would deadlock, as std::mutex is not
    // recursive.
    for (LogEntry& entry : entries())
        if (entry.error)
            found.push_back(std::move(entry));
    return found;
}

bool RecordingCommsHost::hasError(const std::string& title, const std::string& line) const
{
    for (const LogEntry& entry : errors())
        if (entry.title == title)
            for (const std::string& text : entry.lines)
                if (text == line)
                    return true;
    return false;
}

int RecordingCommsHost::receivingNotices() const
{
    const std::lock_guard guard(m_lock);
    return m_receiving;
}

int RecordingCommsHost::sentNotices() const
{
    const std::lock_guard guard(m_lock);
    return m_sent;
}

} // namespace tw::net::testing
