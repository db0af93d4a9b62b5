/*
 * Calls SAP functions by name and checks the answers for known, unavailable and unknown names,
 * then the order of the checks made before a call. The lists of fields and values are examined
 * first, the library is loaded next, and only then does the function run. The fixture's one
 * library object serves all the calls of a test.
 */
#include "agentmodule/src/helperlibs/SapCalls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "libs/sap/QuenraSap.h"

namespace sap_calls_test {

using namespace tw::quenra;

using SapCallsTest = helperlibs::testing::HelperLibrariesTest;

TEST_F(SapCallsTest, FunctionsAreFoundByAnyTextThatHoldsTheirName)
{
    // The name is given in lower case and still finds its function.
    const auto memory = helperlibs::SapCall(m_libraries, "sapmemorytest", {}, {});
    EXPECT_EQ(memory.result, 1);
    EXPECT_EQ(memory.errors, std::vector<std::string> { "Tested 1000 + 500 elements 2 times" });
    const auto help = helperlibs::SapCall(m_libraries, "Help", {}, {});
    EXPECT_EQ(help.result, 1);
    EXPECT_EQ(help.output.size(), 14u);
    const auto create = helperlibs::SapCall(m_libraries, "SAPCreateUser", { "USERNAME" }, { "someone" });
    EXPECT_EQ(create.result, 0);
    EXPECT_EQ(create.error, QUENRA_SAP_UNAVAILABLE);
    // The failure appears twice, as the single error text and as the only line of the list.
    EXPECT_EQ(create.errors, std::vector<std::string> { QUENRA_SAP_UNAVAILABLE });
    EXPECT_EQ(helperlibs::SapCall(m_libraries, "SAPTest", {}, {}).error, QUENRA_SAP_UNAVAILABLE);
    const auto unknown = helperlibs::SapCall(m_libraries, "Frobnicate", {}, {});
    EXPECT_EQ(unknown.result, 0);
    EXPECT_EQ(unknown.error, "Function: Frobnicate not supported by Velmor.dll.");
}

TEST_F(SapCallsTest, ListsAreCheckedBeforeTheLibraryLoads)
{
    // With the library hidden, a complaint about the lists can only come from a check made before
    // loading.
    HideLibraries();
    EXPECT_EQ(helperlibs::SapCall(m_libraries, "Logon", { "a", "b" }, { "1", "2", "3" }).error,
        "Must have same number of fields and values.");
    // One more than the 1023 that fit; both lists have the same length, so the check above does
    // not answer first.
    const std::vector<std::string> many(1024, "x");
    EXPECT_EQ(helperlibs::SapCall(m_libraries, "Logon", many, many).error, "At most 1023 fields and values fit.");
    const auto missing = helperlibs::SapCall(m_libraries, "Logon", {}, {});
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.error.rfind("LoadLibrary(QUENRA_SAP.dll): ", 0), 0u) << missing.error;
    // The failed load leaves the object unbound and usable, so the next call tries again.
    EXPECT_FALSE(m_libraries.sap().isLoaded());
    // Installed later, the library is found by the next call.
    m_environment.set("TARNWELL_AGENTLIB_PATH", TW_AGENTLIB_PATH);
    EXPECT_EQ(helperlibs::SapCall(m_libraries, "Help", {}, {}).result, 1);
}

} // namespace sap_calls_test
