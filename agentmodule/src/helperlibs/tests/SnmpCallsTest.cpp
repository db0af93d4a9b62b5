/*
 * Reads, writes and walks objects of a local snmpd through the SNMP library, and counts the
 * datagrams of a read that nobody answers. The table number given as text decides how a read is
 * made and whether a directive line goes to the output sink. Timeout and retries are set by a
 * separate call and hold for the reads after it.
 */
#include "agentmodule/src/helperlibs/SnmpCalls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>

#include "agentlibs/snmp/tests/SnmpdServer.h"
#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "platform/posix/UniqueFd.h"
#include "testing/Loopback.h"
#include "testing/TempFolder.h"

namespace snmp_calls_test {

using namespace tw::quenra;
using helperlibs::SnmpRead;

const std::string kSysName = "1.3.6.1.2.1.1.5.0";
// A column without a row number, unlike the name above, which ends in .0 and is one object. Read
// once it has no value; read as a table it gives a value per row.
const std::string kLaNames = "1.3.6.1.4.1.2021.10.1.2";

class SnmpCallsTest : public helperlibs::testing::HelperLibrariesTest {
protected:
    void SetUp() override
    {
        // Both variables are set before a test makes its first SNMP call, since Net-SNMP reads
        // them when it starts up. The second keeps its persistent files in a folder of the test.
        m_environment.set("MIBS", "");
        m_environment.set("SNMP_PERSISTENT_DIR", m_persistent.path().string());
    }

    tw::testsupport::TempFolder m_persistent { "tw-snmp" };
};

struct TableCase {
    const char* table;
    SnmpRead kind;
    std::size_t values; // laNames read once or as a table
    // Whether the read writes the agent's directive line to the output.
    bool directive;
};

TEST_F(SnmpCallsTest, TableNumberSelectsModeAndDirective)
{
    tw::testsupport::SnmpdServer server;
    ASSERT_TRUE(server.start());
    // The cases fit a number whose low 16 bits choose the mode, 0 for one read and others for a
    // table, and whose higher bits suppress the directive. 65536 is 2^16, so its low bits are 0:
    // one read, no directive. 65537 leaves 1: a table, no directive. -1 has all bits set and acts
    // alike. Text that is no number acts as 0.
    const TableCase cases[] = {
        { "0", SnmpRead::GetData, 0, true },
        { "1", SnmpRead::GetData, 3, true },
        { "65536", SnmpRead::GetData, 0, false },
        { "65537", SnmpRead::GetData, 3, false },
        { "-1", SnmpRead::GetDataEx, 3, false },
        { "not a number", SnmpRead::GetDataEx, 0, true },
        { "999", SnmpRead::GetDataAndOIDs, 3, true },
    };
    for (const TableCase& c : cases) {
        StringSink output;
        const auto outcome = helperlibs::SnmpGetData(
            m_libraries.snmp(), c.kind, server.address(), "public", c.table, { kLaNames }, output);
        EXPECT_EQ(outcome.result, 1) << c.table;
        // Read once, the column's own identifier is no object: one blank value.
        EXPECT_EQ(outcome.data.size(), c.values == 0 ? 1u : c.values) << c.table;
        EXPECT_EQ(output.Text(), c.directive ? "# @{{SNMP_AGENT " + server.address() + "\n" : "") << c.table;
    }
    StringSink output;
    const auto withOids = helperlibs::SnmpGetData(
        m_libraries.snmp(), SnmpRead::GetDataAndOIDs, server.address(), "public", "999", { kLaNames }, output);
    // The same identifier comes in two forms, with commas in raw and with dots in oids; both carry
    // the row number 1 behind the column.
    EXPECT_EQ(withOids.raw.front(), "1,3,6,1,4,1,2021,10,1,2,1");
    EXPECT_EQ(withOids.oids.front(), kLaNames + ".1");
}

TEST_F(SnmpCallsTest, SetWalkAndConfigure)
{
    tw::testsupport::SnmpdServer server;
    ASSERT_TRUE(server.start());
    EXPECT_EQ(helperlibs::SnmpConfigure(m_libraries.snmp(), "2000", "2"), 1);
    const auto set
        = helperlibs::SnmpSetData(m_libraries.snmp(), server.address(), "private", kSysName, "renamed", "octetstring");
    EXPECT_EQ(set.result, 1) << set.error;
    const auto walk = helperlibs::SnmpAllMibs(m_libraries.snmp(), server.address(), "public", "system");
    // A walk that worked answers 0, while the set above answers 1.
    EXPECT_EQ(walk.result, 0);
    ASSERT_FALSE(walk.oids.empty());
    EXPECT_EQ(walk.names.size(), walk.oids.size());
    const auto at = std::find(walk.oids.begin(), walk.oids.end(), kSysName);
    ASSERT_NE(at, walk.oids.end());
    // The lists of a walk run in parallel, so the position found among the identifiers is also
    // that of the value.
    EXPECT_EQ(walk.data[at - walk.oids.begin()], "renamed");
}

TEST_F(SnmpCallsTest, ConfigureHoldsNumbersPastThirtyTwoBitsAtTheLimit)
{
    // An agent that never answers: a read sends its request once and once
    // more per retry, and every datagram waits in the socket.
    const tw::UniqueFd silent(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = tw::testsupport::loopbackAddress(0);
    socklen_t size = sizeof address;
    // Port 0 lets the system choose a free port; getsockname then writes the chosen one into
    // address, from where the read below takes it.
    ASSERT_EQ(::bind(silent.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(silent.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    // 2^32 + 1 retries: the most there are (5), never the 1 of its low bits.
    EXPECT_EQ(helperlibs::SnmpConfigure(m_libraries.snmp(), "1000", "4294967297"), 1);
    StringSink output;
    (void)helperlibs::SnmpGetData(m_libraries.snmp(), SnmpRead::GetData,
        "127.0.0.1:" + std::to_string(ntohs(address.sin_port)), "public", "0", { kSysName }, output);
    int requests = 0;
    char datagram[2048];
    // Without waiting, recv fails as soon as the queue is empty, and that ends the count.
    while (::recv(silent.get(), datagram, sizeof datagram, MSG_DONTWAIT) >= 0)
        ++requests;
    // One request and 5 retries make 6; had only the low 32 bits counted, 1 retry would have made
    // 2.
    EXPECT_EQ(requests, 6);
    EXPECT_EQ(helperlibs::SnmpConfigure(m_libraries.snmp(), "5000", "3"), 1);
}

TEST_F(SnmpCallsTest, NoRequestWithoutTheLibrary)
{
    HideLibraries();
    StringSink output;
    const auto read = helperlibs::SnmpGetData(
        m_libraries.snmp(), SnmpRead::GetData, "127.0.0.1", "public", "0", { kSysName }, output);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.error, "Cannot load library QUENRA_SNMP.dll");
    EXPECT_TRUE(read.data.empty());
    // Table number 0 would write the directive, but not when the library is absent.
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(helperlibs::SnmpConfigure(m_libraries.snmp(), "1000", "1"), 0);
    EXPECT_EQ(helperlibs::SnmpSetData(m_libraries.snmp(), "127.0.0.1", "private", kSysName, "x", "octetstring").error,
        "Cannot load library QUENRA_SNMP.dll");
}

} // namespace snmp_calls_test
