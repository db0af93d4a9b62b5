#pragma once
// A syslog daemon's socket for tests: a bound datagram socket in a private
// folder, from which a test takes the datagrams a SyslogEventSink sent.

#include "platform/posix/UniqueFd.h"
#include "testing/TempFolder.h"

#include <QByteArray>

#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>

namespace tw::tools::test {

class SyslogPeer {
public:
    SyslogPeer()
        : m_path(m_folder.file("log"))
        , m_socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof(address.sun_path) - 1);
        m_bound = ::bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    bool bound() const { return m_bound; }
    const std::string& path() const { return m_path; }
    // The next datagram; the sender has already sent it.
    QByteArray receive() const
    {
        QByteArray buffer(65536, '\0');
        const ssize_t got = ::recv(m_socket.get(), buffer.data(), std::size_t(buffer.size()), MSG_DONTWAIT);
        return buffer.left(got < 0 ? 0 : got);
    }

private:
    testsupport::TempFolder m_folder { "tw-syslog" };
    std::string m_path;
    UniqueFd m_socket;
    bool m_bound = false;
};

} // namespace tw::tools::test
