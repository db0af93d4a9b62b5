/*
 * Sends event entries through the sink to a datagram socket owned by the test and compares the
 * text that arrives, or the error when nobody listens. The peer has to be bound before a write,
 * and the datagram is taken after the write has returned, as the receive does not wait.
 */
#include "console/core/SyslogEventSink.h"

#include "console/core/tests/SyslogPeer.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace tw::tools {
namespace syslog_event_sink_test {

using test::SyslogPeer;

TEST(SyslogEventSinkTest, EachTypeReachesTheDaemonWithItsSeverity)
{
    SyslogPeer peer;
    ASSERT_TRUE(peer.bound());
    SyslogEventSink sink(QStringLiteral("Tarnwell"), peer.path());
    const QString pid = QString::number(::getpid());
    // The number in angle brackets is the syslog priority, facility times 8 plus severity. The
    // user facility is 1, so an error is 8 + 3 = 11 and a success audit, sent as a notice, is 8 +
    // 5 = 13.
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
    // 200 characters do not fit a Unix socket address, which holds 108 bytes on Linux; the path
    // has to be refused, not cut short.
    const Case cases[] = { { folder.file("none"), ENOENT }, { std::string(200, 'x'), ENAMETOOLONG } };
    for (const Case& c : cases) {
        const Status written = SyslogEventSink(QStringLiteral("Tarnwell"), c.path).Write({});
        EXPECT_FALSE(written) << c.path;
        EXPECT_EQ(written.code(), c.error) << c.path;
    }
}

} // namespace syslog_event_sink_test
} // namespace tw::tools
