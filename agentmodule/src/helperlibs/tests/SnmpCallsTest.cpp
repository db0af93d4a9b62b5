#include "agentmodule/src/helperlibs/SnmpCalls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "agentlibs/snmp/tests/SnmpdServer.h"
#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "testing/TempFolder.h"

namespace snmp_calls_test {

using namespace tw::quenra;
using helperlibs::SnmpRead;

const std::string kSysName = "1.3.6.1.2.1.1.5.0";
const std::string kLaNames = "1.3.6.1.4.1.2021.10.1.2";

class SnmpCallsTest : public helperlibs::testing::HelperLibrariesTest {
protected:
    void SetUp() override
    {
        m_environment.set("MIBS", "");
        m_environment.set("SNMP_PERSISTENT_DIR", m_persistent.path().string());
    }

    tw::testsupport::TempFolder m_persistent { "tw-snmp" };
};

struct TableCase {
    const char* table;
    SnmpRead kind;
    std::size_t values; // laNames read once or as a table
    bool directive;
};

TEST_F(SnmpCallsTest, TableNumberSelectsModeAndDirective)
{
    tw::testsupport::SnmpdServer server;
    ASSERT_TRUE(server.start());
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
    EXPECT_EQ(walk.result, 0);
    ASSERT_FALSE(walk.oids.empty());
    EXPECT_EQ(walk.names.size(), walk.oids.size());
    const auto at = std::find(walk.oids.begin(), walk.oids.end(), kSysName);
    ASSERT_NE(at, walk.oids.end());
    EXPECT_EQ(walk.data[at - walk.oids.begin()], "renamed");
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
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(helperlibs::SnmpConfigure(m_libraries.snmp(), "1000", "1"), 0);
    EXPECT_EQ(helperlibs::SnmpSetData(m_libraries.snmp(), "127.0.0.1", "private", kSysName, "x", "octetstring").error,
        "Cannot load library QUENRA_SNMP.dll");
}

} // namespace snmp_calls_test
