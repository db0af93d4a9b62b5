/*
 * Runs SnmpLibrary against fake helper libraries, chosen by pointing the search path at one folder
 * or another. Between them the tests cover a library without one entry point, a complete one and
 * an absent one.
 */
#include "agentmodule/src/loader/SnmpLibrary.h"

#include <gtest/gtest.h>

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

namespace snmp_library_test {

using namespace tw::quenra::loader;

TEST(SnmpLibraryTest, AMissingEntryPointIsNamedAndTriedAgain)
{
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_AGENTLIB_PATH", TW_FAKE_SNMP_PARTIAL);
    const LibraryLoader loader;
    SnmpLibrary snmp(loader);
    // The second round shows that a failed load leaves nothing behind that changes the next
    // answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        EXPECT_FALSE(snmp.load(error));
        EXPECT_EQ(error, "Cannot load SNMPAllMIBs from QUENRA_SNMP.dll");
        EXPECT_FALSE(snmp.ready());
        // SNMPGetData is not the entry reported as absent, yet it stays null: entry points are
        // handed out together or not at all.
        EXPECT_EQ(snmp.entryPoint(SnmpLibrary::GetData), nullptr);
    }

    // The next call loads again and finds the complete library.
    environment.set("TARNWELL_AGENTLIB_PATH", TW_FAKE_SNMP_COMPLETE);
    std::string error;
    ASSERT_TRUE(snmp.load(error)) << error;
    EXPECT_EQ(error, "");
    // Each fake function returns its place in kEntryNames plus one, so SNMPAllMIBs at index 3
    // gives 4. A mismatch between the enum and the name table would show here.
    const int expected[] = { 1, 2, 3, 4, 5, 6 };
    for (std::size_t i = 0; i < SnmpLibrary::EntryCount; ++i) {
        auto* entry = reinterpret_cast<int (*)()>(snmp.entryPoint(static_cast<SnmpLibrary::Entry>(i)));
        ASSERT_NE(entry, nullptr) << SnmpLibrary::kEntryNames[i];
        EXPECT_EQ(entry(), expected[i]) << SnmpLibrary::kEntryNames[i];
    }

    // Ready stays ready: no further search.
    environment.unset("TARNWELL_AGENTLIB_PATH");
    EXPECT_TRUE(snmp.load(error));
}

TEST(SnmpLibraryTest, AMissingLibraryIsReported)
{
    tw::testsupport::TempFolder empty("tw-snmp");
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_AGENTLIB_PATH", empty.path().string());
    const LibraryLoader loader;
    SnmpLibrary snmp(loader);
    std::string error;
    EXPECT_FALSE(snmp.load(error));
    EXPECT_EQ(error, "Cannot load library QUENRA_SNMP.dll");
}

} // namespace snmp_library_test
