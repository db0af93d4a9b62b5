#include "platform/service/ServiceManager.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tw::service {
namespace service_manager_test {

// A datagram socket standing where systemd's notification socket would.
class NotifySocket {
public:
    explicit NotifySocket(const std::string& name)
        : m_name(name)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.data(), name.size());
        if (name[0] == '@')
            address.sun_path[0] = '\0';
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    }
    ~NotifySocket()
    {
        ::close(m_fd);
        if (m_name[0] == '/')
            ::unlink(m_name.c_str());
    }
    bool bound() const { return m_bound; }
    std::string receive()
    {
        char buffer[256];
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }

private:
    std::string m_name;
    int m_fd = -1;
    bool m_bound = false;
};

TEST(ServiceManagerTest, NotifiesThroughThePathOrAbstractSocket)
{
    const std::string path
        = (std::filesystem::temp_directory_path() / ("twnotify." + std::to_string(::getpid()))).string();
    const std::string abstract = "@twnotify." + std::to_string(::getpid());
    for (const std::string& name : { path, abstract }) {
        NotifySocket socket(name);
        ASSERT_TRUE(socket.bound()) << name;
        ::setenv("NOTIFY_SOCKET", name.c_str(), 1);
        EXPECT_TRUE(notifyServiceManager("STATUS=Running"));
        EXPECT_EQ(socket.receive(), "STATUS=Running");
    }
    ::setenv("NOTIFY_SOCKET", "relative", 1);
    EXPECT_FALSE(notifyServiceManager("READY=1"));
    ::unsetenv("NOTIFY_SOCKET");
    EXPECT_FALSE(notifyServiceManager("READY=1"));
}

TEST(ServiceManagerTest, ATestProcessIsNotAService)
{
    ::unsetenv("INVOCATION_ID");
    EXPECT_FALSE(startedByServiceManager());
}

} // namespace service_manager_test
} // namespace tw::service
