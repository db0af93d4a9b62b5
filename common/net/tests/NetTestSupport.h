#pragma once
// Test helpers of the message layer: a connected pair of loopback TCP
// sockets, and a comms host that records what the layer logs.

#include "common/net/CommsHost.h"
#include "common/net/SocketOptions.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tw::net::testing {

// Two ends of one TCP connection on 127.0.0.1, closed by the destructor.
class LoopbackPair {
public:
    LoopbackPair();
    ~LoopbackPair();
    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;

    Socket client() const { return m_client; }
    Socket server() const { return m_server; }
    // Sends raw bytes from one end, all of them.
    static void sendRaw(Socket socket, const std::vector<std::uint8_t>& bytes);
    // Reads exactly `length` bytes (fewer when the peer closes).
    static std::vector<std::uint8_t> receiveRaw(Socket socket, std::size_t length);
    // Reads one message image as it travels: the header, then the rest of its total size.
    static std::vector<std::uint8_t> receiveImage(Socket socket);
    // Close one end early.
    void closeClient();
    void closeServer();

private:
    Socket m_client = kInvalidSocket;
    Socket m_server = kInvalidSocket;
};

// A raw message image written record by record, for feeding receivers with
// exactly the bytes a test needs.
class RawImage {
public:
    RawImage& record(std::uint32_t index, std::uint32_t type, const std::vector<std::uint8_t>& data);
    RawImage& word(std::uint32_t index, std::uint32_t type, std::uint32_t value);
    // Header {total (the image size unless given), mode, flags, opcode} and the records.
    std::vector<std::uint8_t> bytes(
        std::uint32_t opcode, std::uint32_t mode = 0, std::uint32_t flags = 0, std::uint32_t total = 0) const;

private:
    std::vector<std::uint8_t> m_records;
};

struct LogEntry {
    bool error; // logError, else logTrace
    std::string title;
    std::vector<std::string> lines;
};

class RecordingCommsHost final : public CommsHost {
public:
    void logError(const std::string& title, const std::vector<std::string>& lines) override;
    void logTrace(const std::string& title, const std::vector<std::string>& lines) override;
    bool traceReceived() const override { return tracing; }
    bool traceSent() const override { return tracing; }
    void notifyReceiving() override;
    void notifySent() override;

    std::vector<LogEntry> entries() const;
    std::vector<LogEntry> errors() const;
    // True when some error entry has this title and a line equal to `line`.
    bool hasError(const std::string& title, const std::string& line) const;
    int receivingNotices() const;
    int sentNotices() const;

    bool tracing = false;

private:
    mutable std::mutex m_lock;
    std::vector<LogEntry> m_entries; // guarded by m_lock
    int m_receiving = 0; // guarded by m_lock
    int m_sent = 0; // guarded by m_lock
};

} // namespace tw::net::testing
