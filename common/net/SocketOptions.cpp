/*
 * Reads and sets SOL_SOCKET options of one socket, with time-outs given in seconds or
 * milliseconds. The other methods go through GetOption and SetOption, the two places that call the
 * system and record a failure. Only the setters that take seconds clamp their value; those that
 * take milliseconds pass it on unchanged.
 */
#include "common/net/SocketOptions.h"

#include "common/net/SocketError.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>

namespace tw::net {
namespace {

std::uint32_t clampedMs(unsigned seconds)
{
    // 3 seconds become 10,000 ms and 20,000 seconds become 10,000,000 ms, which fits 32 bits. 0 is
    // raised to 10 seconds too, so it does not switch the time-out off.
    return std::clamp(seconds, CSocketOptions::kMinTimeoutSeconds, CSocketOptions::kMaxTimeoutSeconds) * 1000u;
}

} // namespace

bool CSocketOptions::SetRecvTimeout(unsigned seconds) const
{
    return setTimeoutMs(SO_RCVTIMEO, clampedMs(seconds));
}

bool CSocketOptions::SetSendTimeout(unsigned seconds) const
{
    return setTimeoutMs(SO_SNDTIMEO, clampedMs(seconds));
}

std::uint32_t CSocketOptions::GetRecvTimeoutMs() const
{
    return getTimeoutMs(SO_RCVTIMEO);
}

std::uint32_t CSocketOptions::GetSendTimeoutMs() const
{
    return getTimeoutMs(SO_SNDTIMEO);
}

bool CSocketOptions::SetRecvTimeoutMs(std::uint32_t milliseconds) const
{
    return setTimeoutMs(SO_RCVTIMEO, milliseconds);
}

bool CSocketOptions::SetSendTimeoutMs(std::uint32_t milliseconds) const
{
    return setTimeoutMs(SO_SNDTIMEO, milliseconds);
}

bool CSocketOptions::SetOptionNamed(int option, const char* /*name*/, int value) const
{
    return SetOption(option, &value, sizeof value) == 0;
}

int CSocketOptions::GetRecvBufferSize() const
{
    return getIntOption(SO_RCVBUF);
}

int CSocketOptions::GetSendBufferSize() const
{
    return getIntOption(SO_SNDBUF);
}

int CSocketOptions::GetOption(int option, void* value, unsigned* length) const
{
    // getsockopt takes the buffer's size in and hands back the size it used; the caller's length
    // changes only on success.
    socklen_t size = *length;
    if (getsockopt(m_socket, SOL_SOCKET, option, value, &size) != 0) {
        SetLastSocketErrorFromErrno();
        return -1;
    }
    *length = size;
    return 0;
}

int CSocketOptions::SetOption(int option, const void* value, unsigned length) const
{
    if (setsockopt(m_socket, SOL_SOCKET, option, value, length) != 0) {
        SetLastSocketErrorFromErrno();
        return -1;
    }
    return 0;
}

bool CSocketOptions::setTimeoutMs(int option, std::uint32_t milliseconds) const
{
    timeval time {};
    // 1500 ms becomes 1 s and 500,000 microseconds. 0 gives an all-zero timeval, which the system
    // takes as no time-out.
    time.tv_sec = milliseconds / 1000;
    time.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
    return SetOption(option, &time, sizeof time) == 0;
}

std::uint32_t CSocketOptions::getTimeoutMs(int option) const
{
    timeval time {};
    unsigned length = sizeof time;
    if (GetOption(option, &time, &length) != 0)
        return 0;
    return static_cast<std::uint32_t>(time.tv_sec * 1000 + time.tv_usec / 1000);
}

int CSocketOptions::getIntOption(int option) const
{
    int value = 0;
    unsigned length = sizeof value;
    return GetOption(option, &value, &length) == 0 ? value : 0;
}

} // namespace tw::net
