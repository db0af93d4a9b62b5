/*
 * Captures the socket error once, so the log entry and the later getters agree.
 */
#include "common/net/CommsErrorRecord.h"

#include "common/net/CommsHost.h"
#include "common/net/SocketError.h"

namespace tw::net {

void CommsErrorRecord::report(CommsHost& host, const std::string& title, const std::string& text)
{
    // Fetched first, because later calls such as logging could change it.
    const CSocketError error(GetLastSocketError());
    m_code = error.code();
    m_text = error.text();
    host.logError(
        title, { "Communication Error", text, "Error code = " + std::to_string(m_code), "Error text = " + m_text });
}

} // namespace tw::net
