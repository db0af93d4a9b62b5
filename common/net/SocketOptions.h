#pragma once
// CSocketOptions: the socket-level options the connection code uses. A view
// on one socket: it neither owns nor closes it. Failures are recorded as the
// thread's last socket error (SocketError.h).

#include <cstdint>

namespace tw::net {

using Socket = int;
inline constexpr Socket kInvalidSocket = -1;

class CSocketOptions {
public:
    static constexpr unsigned kMinTimeoutSeconds = 10;
    static constexpr unsigned kMaxTimeoutSeconds = 10'000;

    explicit CSocketOptions(Socket socket)
        : m_socket(socket)
    {
    }

    // Clamp to 10..10,000 seconds and set SO_RCVTIMEO / SO_SNDTIMEO.
    bool SetRecvTimeout(unsigned seconds) const;
    bool SetSendTimeout(unsigned seconds) const;
    // The time-outs in milliseconds (0 when none is set or the query fails).
    std::uint32_t GetRecvTimeoutMs() const;
    std::uint32_t GetSendTimeoutMs() const;
    // Set the receive or send time-out to an exact number of milliseconds
    // (0: none).
    bool SetRecvTimeoutMs(std::uint32_t milliseconds) const;
    bool SetSendTimeoutMs(std::uint32_t milliseconds) const;

    // Sets a 4-byte SOL_SOCKET option; the name is for the caller's reading only.
    bool SetOptionNamed(int option, const char* name, int value) const;

    // SO_RCVBUF / SO_SNDBUF, or 0 when the query fails.
    int GetRecvBufferSize() const;
    int GetSendBufferSize() const;

    // getsockopt / setsockopt at level SOL_SOCKET; 0 on success, -1 on failure.
    int GetOption(int option, void* value, unsigned* length) const;
    int SetOption(int option, const void* value, unsigned length) const;

private:
    bool setTimeoutMs(int option, std::uint32_t milliseconds) const;
    std::uint32_t getTimeoutMs(int option) const;
    int getIntOption(int option) const;

    Socket m_socket;
};

} // namespace tw::net
