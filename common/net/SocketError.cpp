/*
 * Translates failures of POSIX socket calls and of getaddrinfo into Winsock codes, and those codes
 * into English texts. A failed call's errno goes through wsaErrorFromErrno into a per-thread slot,
 * from which callers fetch it later. CSocketError takes such a code and looks up its text. Since
 * the slot holds a Winsock code, it must not be compared with errno constants.
 */
#include "common/net/SocketError.h"

#include <netdb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <utility>

namespace tw::net {
namespace {

// One row of the text table; the view points at a string literal, so it stays valid for the whole
// run.
struct ErrorText {
    int code;
    std::string_view text;
};

// Sorted by code. Codes 6, 8, 87 and 995-997 are the Windows error codes that
// Windows Sockets 2 reuses for its overlapped and event operations.
constexpr std::array<ErrorText, 50> kTexts = { {
    { 6, "Specified event object handle is invalid." },
    { 8, "Insufficient memory available." },
    { 87, "One or more parameters are invalid." },
    { 995, "Overlapped operation aborted." },
    { 996, "Overlapped I/O event object not in signaled state." },
    { 997, "Overlapped operations will complete later." },
    { 10004, "Interrupted function call." },
    { 10013, "Permission denied." },
    { 10014, "Bad address." },
    { 10022, "Invalid argument." },
    { 10024, "Too many open files." },
    { 10035, "Resource temporarily unavailable." },
    { 10036, "Operation now in progress." },
    { 10037, "Operation already in progress." },
    { 10038, "Socket operation on non-socket." },
    { 10039, "Destination address required." },
    { 10040, "Message too long." },
    { 10041, "Protocol wrong type for socket." },
    { 10042, "Bad protocol option." },
    { 10043, "Protocol not supported." },
    { 10044, "Socket type not supported." },
    { 10045, "Operation not supported." },
    { 10046, "Protocol family not supported." },
    { 10047, "Address family not supported by protocol family." },
    { 10048, "Address already in use." },
    { 10049, "Cannot assign requested address." },
    { 10050, "Network is down." },
    { 10051, "Network is unreachable." },
    { 10052, "Network dropped connection on reset." },
    { 10053, "Software caused connection abort." },
    { 10054, "Connection reset by peer." },
    { 10055, "No buffer space available." },
    { 10056, "Socket is already connected." },
    { 10057, "Socket is not connected." },
    { 10058, "Cannot send after socket shutdown." },
    { 10060, "Connection timed out." },
    { 10061, "Connection refused." },
    { 10064, "Host is down." },
    { 10065, "No route to host." },
    { 10067, "Too many processes." },
    { 10091, "Network subsystem is unavailable." },
    { 10092, "WINSOCK.DLL version out of range." },
    { 10093, "Successful WSAStartup not yet performed." },
    { 10101, "Graceful shutdown in progress." },
    { 10107, "System call failure." },
    { 10109, "Class type not found." },
    { 11001, "Host not found." },
    { 11002, "Non-authoritative host not found." },
    { 11003, "This is a non-recoverable error." },
    { 11004, "Valid name, no data record of requested type." },
} };

// The fallback for errno values that kErrnoCodes does not list.
constexpr int kSysCallFailure = 10107;

// errno of socket calls and the Winsock code that names the same condition.
constexpr std::array<std::pair<int, int>, 37> kErrnoCodes = { {
    { EINTR, 10004 },
    { EBADF, WSAEBADF },
    { EACCES, 10013 },
    { EPERM, 10013 },
    { EFAULT, 10014 },
    { EINVAL, WSAEINVAL },
    { EMFILE, 10024 },
    { ENFILE, 10024 },
    { EAGAIN, WSAEWOULDBLOCK },
    { EINPROGRESS, 10036 },
    { EALREADY, 10037 },
    { ENOTSOCK, WSAENOTSOCK },
    { EDESTADDRREQ, 10039 },
    { EMSGSIZE, 10040 },
    { EPROTOTYPE, 10041 },
    { ENOPROTOOPT, 10042 },
    { EPROTONOSUPPORT, 10043 },
    { ESOCKTNOSUPPORT, 10044 },
    { EOPNOTSUPP, 10045 },
    { EPFNOSUPPORT, 10046 },
    { EAFNOSUPPORT, 10047 },
    { EADDRINUSE, 10048 },
    { EADDRNOTAVAIL, 10049 },
    { ENETDOWN, 10050 },
    { ENETUNREACH, 10051 },
    { ENETRESET, 10052 },
    { ECONNABORTED, 10053 },
    { ECONNRESET, 10054 },
    { ENOBUFS, 10055 },
    { EISCONN, 10056 },
    { ENOTCONN, 10057 },
    { ESHUTDOWN, 10058 },
    { EPIPE, 10058 },
    { ETIMEDOUT, 10060 },
    { ECONNREFUSED, 10061 },
    { EHOSTDOWN, 10064 },
    { EHOSTUNREACH, 10065 },
} };

// Starts at 0 in each thread. A successful call does not reset it, so the value may stem from an
// older failure and tells something only right after a call has failed.
thread_local int t_lastSocketError = 0;

} // namespace

CSocketError::CSocketError(int code)
    : m_known(false)
    , m_code(code)
{
    // The binary search depends on kTexts staying sorted by code. It stops at the first entry not
    // below the code, which for a gap is a neighbour: 10059 lands on 10060, so the equality test
    // below is needed.
    const auto found = std::lower_bound(
        kTexts.begin(), kTexts.end(), code, [](const ErrorText& entry, int value) { return entry.code < value; });
    if (found != kTexts.end() && found->code == code) {
        m_known = true;
        m_text = found->text;
    } else {
        m_text = "Unknown Windows socket error " + std::to_string(code);
    }
}

// Several errno values can share one code, as EPIPE and ESHUTDOWN share 10058, so the mapping
// cannot be reversed.
int wsaErrorFromErrno(int error)
{
    // 0 is not in the table and would otherwise come out as 10107.
    if (error == 0)
        return 0;
    if (error == ENOMEM)
        return 8;
    // The table is ordered by Winsock code, not by errno, so it is scanned from the front.
    for (const auto& [errnoValue, code] : kErrnoCodes)
        if (errnoValue == error)
            return code;
    return kSysCallFailure;
}

int wsaErrorFromAddrInfo(int error)
{
    switch (error) {
    case 0:
        return 0;
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
    case EAI_FAIL:
        return 11003;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
        return 11004;
    case EAI_MEMORY:
        return 8;
    // The real cause is in errno here, so this function must run before another call can overwrite
    // it.
    case EAI_SYSTEM:
        return wsaErrorFromErrno(errno);
    default:
        return WSAEINVAL;
    }
}

int GetLastSocketError()
{
    return t_lastSocketError;
}

void SetLastSocketError(int code)
{
    t_lastSocketError = code;
}

// Must directly follow the failed call, as anything in between may change errno. EAGAIN, for
// example, is stored as 10035, the code lastCallWouldBlock tests for.
int SetLastSocketErrorFromErrno()
{
    t_lastSocketError = wsaErrorFromErrno(errno);
    return t_lastSocketError;
}

} // namespace tw::net
