#pragma once
// A relay on 127.0.0.1 between one client and the server that keeps a copy
// of every byte passing in each direction, so a test can read the message
// headers as they travelled (headers are never encrypted).

#include "console/connections/tests/LoopbackListener.h"

#include "common/net/WireFormat.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tw::connections::testing {

class TrafficTap {
public:
    // Relays the first connection it accepts to the server's port.
    explicit TrafficTap(std::uint16_t serverPort);
    // Stops relaying.
    ~TrafficTap();
    TrafficTap(const TrafficTap&) = delete;
    TrafficTap& operator=(const TrafficTap&) = delete;

    std::uint16_t Port() const { return m_listener.Port(); }

    // Closes both sides and waits for the relay to end.
    void Stop();
    // The headers of the messages sent so far by the client and by the server.
    std::vector<net::MessageHeader> ClientHeaders() const;
    std::vector<net::MessageHeader> ServerHeaders() const;

private:
    void Relay(std::uint16_t serverPort);
    static std::vector<net::MessageHeader> Headers(const std::vector<std::uint8_t>& stream);

    LoopbackListener m_listener;
    mutable std::mutex m_lock;
    std::vector<std::uint8_t> m_fromClient; // guarded by m_lock
    std::vector<std::uint8_t> m_fromServer; // guarded by m_lock
    std::thread m_thread;
};

} // namespace tw::connections::testing
