/*
 * Checks how the Exchange 2000 calls pack lists into one string and unpack them, and what they
 * report when the library or one of its functions is absent. The calls take the loader rather than
 * a bound library, so a change of the search folder decides what the next call finds. Failures of
 * loading and of the library itself both arrive as lines of the status list.
 */
#include "agentmodule/src/helperlibs/ExchangeCalls.h"

#include <gtest/gtest.h>

#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "agentmodule/src/loader/LibraryLoader.h"

namespace exchange_calls_test {

using namespace tw::quenra;
using ExchangeCallsTest = helperlibs::testing::HelperLibrariesTest;

TEST_F(ExchangeCallsTest, ListsJoinAndSplitAtTheirMarks)
{
    EXPECT_EQ(helperlibs::ExchangeArgumentList({}), "");
    // The literal is split because b is a hexadecimal digit and would be read into the escape.
    EXPECT_EQ(helperlibs::ExchangeArgumentList({ "a", "b" }),
        "a\x01"
        "b");
    EXPECT_EQ(helperlibs::ExchangeArgumentList({ "", "v" }), "\x01v");
    EXPECT_TRUE(helperlibs::ReadExchangeList("").empty());
    EXPECT_TRUE(helperlibs::ReadExchangeList(nullptr).empty());
    // In reading, the mark ends an entry; in joining, it only stands between two. A lone mark is
    // therefore one empty entry, and the last mark of the next case opens no fourth entry.
    EXPECT_EQ(helperlibs::ReadExchangeList("\x01"), std::vector<std::string> { "" });
    EXPECT_EQ(helperlibs::ReadExchangeList("a\x01\x01"
                                           "b\x01"),
        (std::vector<std::string> { "a", "", "b" }));
}

TEST_F(ExchangeCallsTest, AMissingLibraryIsTheOnlyStatusLine)
{
    HideLibraries();
    const auto read = helperlibs::Exchange2000Read(m_libraries.loader(), "LDAP://x", "", "0", "1", "0", "0");
    EXPECT_FALSE(read.result);
    EXPECT_TRUE(read.fields.empty());
    ASSERT_EQ(read.status.size(), 1u);
    EXPECT_EQ(read.status[0].rfind("Loading QUENRA_Exchange2000.dll: ", 0), 0u) << read.status[0];
    EXPECT_LE(read.status[0].size(), 511u);
    const auto tree = helperlibs::Exchange2000Tree(m_libraries.loader());
    EXPECT_FALSE(tree.root);
    EXPECT_EQ(tree.status, read.status);
}

TEST_F(ExchangeCallsTest, AnExportWithoutTheFreeFunctionIsNotCalled)
{
    m_environment.set("TARNWELL_AGENTLIB_PATH", TW_EXCHANGE2000_WITHOUT_FREE_PATH);
    const auto tree = helperlibs::Exchange2000Tree(m_libraries.loader());
    EXPECT_FALSE(tree.result);
    EXPECT_FALSE(tree.root);
    EXPECT_TRUE(tree.fields.empty());
    EXPECT_EQ(tree.status,
        std::vector<std::string> { "Failed to load procedure Exchange2000Tree() and / or Exchange2000FreeString()" });
    // The library in this folder has neither of the two functions named, and the text is the same
    // whichever is absent.
    const auto action = helperlibs::Exchange2000Action(m_libraries.loader(), "", "", "", "", {}, {});
    EXPECT_EQ(action.status,
        std::vector<std::string> { "Failed to load procedure Exchange2000Action() and / or Exchange2000FreeString()" });
}

TEST_F(ExchangeCallsTest, TheLibraryAnswersThroughTheStatusList)
{
    // No directory here: the user cannot be bound, and the library says so.
    const auto action = helperlibs::Exchange2000Action(
        m_libraries.loader(), "not a path", "ModifyUser", "", "0", { "a", "b" }, { "1" });
    EXPECT_FALSE(action.result);
    EXPECT_EQ(action.status, std::vector<std::string> { "Number of fields and values not the same." });
}

} // namespace exchange_calls_test
