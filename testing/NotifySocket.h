#pragma once
// A datagram socket standing where systemd's notification socket would: a
// test points NOTIFY_SOCKET at name() and reads what a program reports
// ("READY=1", "STOPPING=1", "STATUS=...").

#include <chrono>
#include <string>

namespace tw::testsupport {

class NotifySocket {
public:
    // `name` is a path, or "@name" for the abstract namespace.
    explicit NotifySocket(std::string name);
    ~NotifySocket();
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool bound() const { return m_bound; }
    const std::string& name() const { return m_name; }
    // The next message, waiting up to `limit` for it; empty when none came.
    std::string receive(std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    std::string m_name;
    int m_fd = -1;
    bool m_bound = false;
};

} // namespace tw::testsupport
