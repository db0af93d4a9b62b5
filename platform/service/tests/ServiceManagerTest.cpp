/*
 * Runs notifyServiceManager against a listening NotifySocket for the accepted forms of
 * NOTIFY_SOCKET, and checks that it returns false for a relative or unset one. The tests change
 * the environment of the whole process.
 */
#include "platform/service/ServiceManager.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/NotifySocket.h"

namespace tw::service {
namespace service_manager_test {

using testsupport::NotifySocket;

TEST(ServiceManagerTest, NotifiesThroughThePathOrAbstractSocket)
{
    const std::string path
        = (std::filesystem::temp_directory_path() / ("twnotify." + std::to_string(::getpid()))).string();
    const std::string abstract = "@twnotify." + std::to_string(::getpid());
    // By systemd's convention a leading "@" names an abstract socket, which has no file. The
    // process id in both names keeps parallel runs apart.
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
