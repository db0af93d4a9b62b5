/*
 * Checks the counts, times and status texts of CIcmpPing without a network, by giving it a
 * scripted echo source and a resolver that knows one name. A test queues replies in ScriptedEcho
 * and calls Ping; the channel it opens hands out one reply per echo and records what was sent, and
 * the test then reads the ping's getters. The queue needs a reply for every echo that will be
 * sent. The last test uses the system's own sockets on the loopback address instead.
 */
#include "console/tools/IcmpPing.h"

#include "console/core/tests/LogCapture.h"
#include "console/tools/SystemIcmpEcho.h"

#include <arpa/inet.h>

#include <deque>

#include <gtest/gtest.h>

namespace tw::tools {
namespace icmp_ping_test {

const QString kReseller = QStringLiteral("Acme Support");

// The data is a run of 'E', the same bytes the ping sends, so a reply counts as good when its size
// equals the size asked for.
icmp::EchoReply good(std::uint32_t ms, std::uint32_t size)
{
    return { icmp::kSuccess, ms, std::string(size, 'E') };
}
icmp::EchoReply failed(std::uint32_t status)
{
    return { status, 0, std::string() };
}

// Answers with the scripted replies in order and remembers the targets.
class ScriptedEcho final : public IcmpEchoOpener {
public:
    // Keeps its records in the owner, so they can still be read once the channel is destroyed. The
    // owner must outlive the channel.
    class Channel final : public IcmpEchoChannel {
    public:
        explicit Channel(const ScriptedEcho& owner)
            : m_owner(owner)
        {
        }
        icmp::EchoReply Send(const in_addr& target, std::uint8_t ttl, std::chrono::milliseconds timeout,
            const std::string& data) override
        {
            m_owner.m_targets.push_back(target.s_addr);
            m_owner.m_ttls.push_back(ttl);
            m_owner.m_timeouts.push_back(timeout);
            m_owner.m_sent.push_back(data);
            // front() on an empty deque is undefined behaviour, so a test must script at least as
            // many replies as Ping will send echoes.
            icmp::EchoReply reply = m_owner.m_replies.front();
            m_owner.m_replies.pop_front();
            return reply;
        }

    private:
        const ScriptedEcho& m_owner;
    };

    Result<std::unique_ptr<IcmpEchoChannel>> Open() const override
    {
        // Stands for a system that grants no ICMP socket; the message is what the log test looks
        // for.
        if (m_refuse)
            return Status::error("datagram and raw ICMP sockets tried; Operation not permitted", 5);
        // Converted to the interface pointer first, which leaves just the conversion to Result for
        // the return.
        return std::unique_ptr<IcmpEchoChannel>(std::make_unique<Channel>(*this));
    }

    bool m_refuse = false;
    // Open is const and gives the channel a const owner, so the script and the records must be
    // mutable for Send to change them.
    mutable std::deque<icmp::EchoReply> m_replies;
    mutable std::vector<in_addr_t> m_targets;
    mutable std::vector<std::uint8_t> m_ttls;
    mutable std::vector<std::chrono::milliseconds> m_timeouts;
    mutable std::vector<std::string> m_sent;
};

// Returns a name and an address that both differ from the typed text, so a test can tell a
// resolved result from an echoed input.
class TableResolver final : public HostResolver {
public:
    std::optional<ResolvedHost> Resolve(const QString& hostName) const override
    {
        // Counted before the name is compared, so failed lookups count too and zero means that no
        // lookup was tried.
        ++m_calls;
        if (hostName != QLatin1StringView("payroll"))
            return std::nullopt;
        ResolvedHost host;
        ::inet_pton(AF_INET, "10.0.0.9", &host.address);
        host.name = QStringLiteral("payroll.example");
        return host;
    }
    mutable int m_calls = 0;
};

class IcmpPingTest : public ::testing::Test {
protected:
    ScriptedEcho m_echo;
    TableResolver m_resolver;
    // Built last because it takes the two fakes above, and members are initialised in declaration
    // order. Replies queued in m_echo later still reach it.
    CIcmpPing m_ping { QStringLiteral("10.1.2.3"), m_echo, m_resolver, kReseller };
};

// The status reads "OK" before the first run but is empty after a run without failures. Replies of
// 3 and 5 ms give an average of (3 + 5) / 2 = 4.
TEST_F(IcmpPingTest, DottedAddressNeedsNoLookupAndSendsTheAskedEchoes)
{
    EXPECT_EQ(m_ping.GetStatusText(), QStringLiteral("OK"));
    m_echo.m_replies = { good(3, 32), good(5, 32) };
    EXPECT_TRUE(m_ping.Ping(QStringLiteral("10.1.2.3"), 2, 1500, 32, 127));
    EXPECT_EQ(m_resolver.m_calls, 0);
    EXPECT_EQ(m_ping.GetAddressText(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(m_ping.GetHostName(), QStringLiteral("10.1.2.3"));
    EXPECT_TRUE(m_ping.GetStatusText().isEmpty());
    ASSERT_EQ(m_echo.m_sent.size(), 2u);
    EXPECT_EQ(m_echo.m_sent[0], std::string(32, 'E'));
    EXPECT_EQ(m_echo.m_ttls[1], 127);
    EXPECT_EQ(m_echo.m_timeouts[0], std::chrono::milliseconds(1500));
    EXPECT_EQ(m_ping.GetReceived(), 2u);
    EXPECT_EQ(m_ping.GetMinimumMs(), 3u);
    EXPECT_EQ(m_ping.GetMaximumMs(), 5u);
    EXPECT_EQ(m_ping.GetAverageMs(), 4u);
}

// Ping returns true as soon as one reply is good. A reply with a success status but wrong length
// or content counts as failed, not as timed out, and its time is left out: in "short reply" the 2
// ms is ignored, so the minimum is 4 and the average (9 + 4 + 5) / 3 = 6.
TEST_F(IcmpPingTest, RunsCountEachKindOfReply)
{
    struct Row {
        const char* name;
        std::deque<icmp::EchoReply> replies;
        bool result;
        // A timeout is counted in failed as well as in timedOut, so received + failed equals the
        // four echoes sent.
        std::uint32_t received, failed, timedOut, minimum, maximum, average;
        QString status;
    };
    const QString unexpected = QStringLiteral("An unexpected network error occurred");
    const QString timedOut = QStringLiteral("Request timed out");
    icmp::EchoReply altered = good(4, 64);
    // One changed byte at the right length, so that only a comparison of the content can find it.
    altered.data[10] = 'F';
    const Row rows[] = {
        { "all time out", { failed(11010), failed(11010), failed(11010), failed(11010) }, false, 0, 4, 4, 0, 0, 0,
            timedOut },
        { "one good, three time out", { good(7, 64), failed(11010), failed(11010), failed(11010) }, true, 1, 3, 3, 7, 7,
            7, timedOut },
        { "short reply", { good(2, 63), good(9, 64), good(4, 64), good(5, 64) }, true, 3, 1, 0, 4, 9, 6, unexpected },
        { "altered reply", { good(2, 64), good(9, 64), altered, good(1, 64) }, true, 3, 1, 0, 1, 9, 4, unexpected },
        { "last failure's text stays", { failed(11003), good(3, 64), failed(11013), good(3, 64) }, true, 2, 2, 0, 3, 3,
            3, QStringLiteral("TTL expired on transmit") },
    };
    // All rows share one CIcmpPing, so this also shows that a run starts its counters and times
    // afresh: the second row expects 3 failures after the 4 of the first.
    for (const Row& row : rows) {
        m_echo.m_replies = row.replies;
        EXPECT_EQ(m_ping.Ping(QStringLiteral("10.1.2.3"), 4, 1000, 64, 127), row.result) << row.name;
        EXPECT_EQ(m_ping.GetReceived(), row.received) << row.name;
        EXPECT_EQ(m_ping.GetFailed(), row.failed) << row.name;
        EXPECT_EQ(m_ping.GetTimedOut(), row.timedOut) << row.name;
        EXPECT_EQ(m_ping.GetMinimumMs(), row.minimum) << row.name;
        EXPECT_EQ(m_ping.GetMaximumMs(), row.maximum) << row.name;
        EXPECT_EQ(m_ping.GetAverageMs(), row.average) << row.name;
        EXPECT_EQ(m_ping.GetStatusText(), row.status) << row.name;
    }
}

// The codes 11001 to 11018 have texts of their own. The last two rows lie outside that range and
// get the general text, which carries the number and the reseller name given to the constructor.
TEST_F(IcmpPingTest, EveryStatusHasItsText)
{
    const std::pair<std::uint32_t, const char*> rows[] = { { 11001, "Buffer too small" },
        { 11002, "Destination net unreachable" }, { 11003, "Destination host unreachable" },
        { 11004, "Destination protocol unreachable" }, { 11005, "Destination port unreachable" },
        { 11006, "No resources" }, { 11007, "Bad option" }, { 11008, "Hardware error" }, { 11009, "Packet too big" },
        { 11010, "Request timed out" }, { 11011, "Bad request" }, { 11012, "Bad route" },
        { 11013, "TTL expired on transmit" }, { 11014, "TTL expired on reassembly" }, { 11015, "Parameter problem" },
        { 11016, "Source quench" }, { 11017, "Option too big" }, { 11018, "Bad destination" },
        { 11050, "IP error 11050, contact Acme Support" }, { 11000, "IP error 11000, contact Acme Support" } };
    for (const auto& [status, text] : rows) {
        m_echo.m_replies = { failed(status) };
        EXPECT_FALSE(m_ping.Ping(QStringLiteral("10.1.2.3"), 1, 1000, 64, 127));
        EXPECT_EQ(m_ping.GetStatusText(), QString::fromLatin1(text)) << status;
        // Of all these codes only 11010 may raise the timeout count.
        EXPECT_EQ(m_ping.GetTimedOut(), status == 11010 ? 1u : 0u) << status;
    }
}

TEST_F(IcmpPingTest, NamesResolveThroughTheResolver)
{
    m_echo.m_replies = { good(1, 8) };
    EXPECT_TRUE(m_ping.Ping(QStringLiteral("payroll"), 1, 1000, 8, 127));
    EXPECT_EQ(m_ping.GetHostName(), QStringLiteral("payroll.example"));
    EXPECT_EQ(m_ping.GetAddressText(), QStringLiteral("10.0.0.9"));

    // The script is empty by now, so Ping must give up before it sends anything. The count of one
    // sent echo below confirms that.
    EXPECT_FALSE(m_ping.Ping(QStringLiteral("nowhere"), 1, 1000, 8, 127));
    EXPECT_EQ(m_ping.GetStatusText(), QStringLiteral("Cannot resolve host name: nowhere"));
    EXPECT_EQ(m_echo.m_sent.size(), 1u);
}

// The user sees a short fixed text, while the reason reported by Open goes to the log. Four echoes
// are asked for, yet one entry is written, not one per echo.
TEST_F(IcmpPingTest, NoSocketGivesTheHandleTextAndOneLogEntry)
{
    // Must exist before Ping runs, or the entry would not be captured.
    tw::test::LogCapture log;
    m_echo.m_refuse = true;
    EXPECT_FALSE(m_ping.Ping(QStringLiteral("10.1.2.3"), 4, 1000, 64, 127));
    EXPECT_EQ(m_ping.GetStatusText(), QStringLiteral("Cannot get a valid ICMP handle."));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Entries()
                    .front()
                    ->GetLines()
                    .join(QLatin1Char(' '))
                    .contains(QStringLiteral("datagram and raw ICMP sockets tried")));
}

// Uses TEST and not the fixture, because it needs the real socket and resolver classes in place of
// the fakes.
TEST(IcmpPingSystemTest, LoopbackAnswersThroughTheKernel)
{
    SystemIcmpEcho echo;
    SystemHostResolver resolver;
    {
        // Lives in its own block, so the probe channel is released before the ping opens one.
        // GTEST_SKIP leaves the whole test, since a machine may not permit ICMP sockets.
        Result<std::unique_ptr<IcmpEchoChannel>> probe = echo.Open();
        if (!probe)
            GTEST_SKIP() << "no ICMP socket here: " << probe.status().message();
    }
    CIcmpPing ping(QStringLiteral("127.0.0.1"), echo, resolver, kReseller);
    EXPECT_TRUE(ping.Ping(QStringLiteral("127.0.0.1"), 4, 1000, 64, 127)) << ping.GetStatusText().toStdString();
    EXPECT_EQ(ping.GetReceived(), 4u);
    EXPECT_EQ(ping.GetFailed(), 0u);
    EXPECT_EQ(ping.GetHostName(), QStringLiteral("127.0.0.1"));
}

} // namespace icmp_ping_test
} // namespace tw::tools
