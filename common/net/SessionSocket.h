#pragma once
// A connection's socket together with the session strings that its mode-3
// messages are keyed with once a secure link is made. The owner passes it to
// CNetMessage's Send and Receive (console revision): a mode-3 message sent on
// it takes its strings, and a mode-3 reply received on it takes them when the
// message has none of its own. Used by one thread at a time.

#include "common/net/SocketOptions.h"
#include "platform/posix/UniqueFd.h"

#include <string>
#include <string_view>
#include <utility>

namespace tw::net {

class SessionSocket {
public:
    SessionSocket() = default;
    explicit SessionSocket(UniqueFd socket)
        : m_socket(std::move(socket))
    {
    }

    Socket get() const { return m_socket.get(); }
    bool isValid() const { return m_socket.isValid(); }
    // Closes the socket and forgets the session strings.
    void reset()
    {
        m_socket.reset();
        removeSessionKeys();
    }

    void setSessionKeys(std::string_view send, std::string_view receive)
    {
        m_sendKey = send;
        m_receiveKey = receive;
        m_hasSessionKeys = true;
    }
    // Mode-3 messages on the socket then fall back to their own strings,
    // or to mode 2 without them.
    void removeSessionKeys()
    {
        m_sendKey.clear();
        m_receiveKey.clear();
        m_hasSessionKeys = false;
    }
    bool hasSessionKeys() const { return m_hasSessionKeys; }
    const std::string& sendKey() const { return m_sendKey; }
    const std::string& receiveKey() const { return m_receiveKey; }

private:
    UniqueFd m_socket;
    std::string m_sendKey;
    std::string m_receiveKey;
    bool m_hasSessionKeys = false;
};

} // namespace tw::net
