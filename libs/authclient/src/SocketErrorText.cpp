/*
 * Picks the text for an error code by trying the socket table first, then splitting the remaining
 * codes by range.
 */
#include "libs/authclient/src/SocketErrorText.h"

#include "common/net/LastError.h"
#include "common/net/SocketError.h"
#include "common/text/Format.h"

namespace tw::authclient {

std::string SocketErrorText(int code)
{
    constexpr int kFirstSocketCode = 10000;
    const net::CSocketError error(code);
    if (error.known())
        return error.text();
    // Negative codes are caught here, since the cast below would turn -1 into 4294967295.
    if (code >= kFirstSocketCode || code < 0)
        return text::FormatText("Unknown Windows socket error %d!", code);
    return text::CLastError(static_cast<std::uint32_t>(code)).GetText();
}

} // namespace tw::authclient
