#pragma once
// Winsock error codes and their English texts, the vocabulary of every error
// report, log entry and error holder of the message layer. Socket calls on
// this platform fail with errno values; wsaErrorFromErrno maps them to the
// Winsock codes, and each thread keeps the code of its last failed socket
// call (the WSAGetLastError of this layer).

#include <string>

namespace tw::net {

// Winsock codes the message layer tests by name.
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETIMEDOUT = 10060;

class CSocketError {
public:
    // Fills the record for a Winsock code: the table's text, or
    // "Unknown Windows socket error %d" with the code.
    explicit CSocketError(int code);

    bool known() const { return m_known; }
    int code() const { return m_code; }
    const std::string& text() const { return m_text; }

private:
    bool m_known;
    int m_code;
    std::string m_text;
};

// The Winsock code of an errno value from a socket call; 0 for 0. Values
// without a Winsock counterpart map to WSASYSCALLFAILURE (10107).
int wsaErrorFromErrno(int error);
// The Winsock code of a getaddrinfo failure (EAI_*).
int wsaErrorFromAddrInfo(int error);

// The calling thread's last socket error code (Winsock code, 0 when none).
int GetLastSocketError();
void SetLastSocketError(int code);
// Records errno of the socket call that just failed and returns its code.
int SetLastSocketErrorFromErrno();

} // namespace tw::net
