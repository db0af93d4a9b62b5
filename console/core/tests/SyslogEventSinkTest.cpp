#include "console/core/SyslogEventSink.h"

#include "platform/posix/UniqueFd.h"
#include "testing/TempFolder.h"

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tw::tools {
namespace syslog_event_sink_test {

// A syslog daemon's socket: a bound datagram socket in a private folder.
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

TEST(SyslogEventSinkTest, EachTypeReachesTheDaemonWithItsSeverity)
{
    SyslogPeer peer;
    ASSERT_TRUE(peer.bound());
    SyslogEventSink sink(QStringLiteral("Tarnwell"), peer.path());
    const QString pid = QString::number(::getpid());
    const std::pair<EventType, int> cases[] = { { EventType::Error, 11 }, { EventType::Warning, 12 },
        { EventType::Information, 14 }, { EventType::AuditSuccess, 13 }, { EventType::AuditFailure, 12 } };
    for (const auto& [type, priority] : cases) {
        const EventEntry entry { type, 3, 5, { QStringLiteral("KOR account Created, Username = J\u00f6rg") } };
        const Status written = sink.Write(entry);
        ASSERT_TRUE(written) << written.message();
        EXPECT_EQ(QString::fromUtf8(peer.receive()),
            QStringLiteral("<%1>Tarnwell[%2]: [category 3, event 5] KOR account Created, Username = J\u00f6rg")
                .arg(priority)
                .arg(pid));
    }
}

TEST(SyslogEventSinkTest, StringsAreJoinedByLineFeeds)
{
    SyslogPeer peer;
    ASSERT_TRUE(peer.bound());
    SyslogEventSink sink(QStringLiteral("Tarnwell"), peer.path());
    ASSERT_TRUE(sink.Write({ EventType::Error, 2, 0x40000002, { QStringLiteral("A"), QStringLiteral("B") } }));
    EXPECT_TRUE(peer.receive().endsWith("[category 2, event 1073741826] A\nB"));
}

TEST(SyslogEventSinkTest, WithoutADaemonTheWriteFails)
{
    testsupport::TempFolder folder("tw-syslog");
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = { { folder.file("none"), ENOENT }, { std::string(200, 'x'), ENAMETOOLONG } };
    for (const Case& c : cases) {
        const Status written = SyslogEventSink(QStringLiteral("Tarnwell"), c.path).Write({});
        EXPECT_FALSE(written) << c.path;
        EXPECT_EQ(written.code(), c.error) << c.path;
    }
}

} // namespace syslog_event_sink_test
} // namespace tw::tools
