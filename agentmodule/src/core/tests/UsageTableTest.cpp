/*
 * Checks the table of usage entries, both as a whole and by samples. The first tests walk every
 * entry for repeated names and for counts that disagree with the written argument list. The others
 * look names up with FindUsage and compare the usage text, the counts accepted and the aliases.
 */
#include "agentmodule/src/core/UsageTable.h"

#include <gtest/gtest.h>

#include <set>

namespace tw::quenra {
namespace usage_table_test {

TEST(UsageTableTest, HoldsEveryNameOnce)
{
    std::set<std::string_view> names;
    for (const UsageEntry& entry : UsageTable())
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    // The total is fixed here, so adding or removing an entry means changing this number too.
    EXPECT_EQ(names.size(), 253u);
}

TEST(UsageTableTest, CountsAreTheArgumentsNamed)
{
    for (const UsageEntry& entry : UsageTable()) {
        // A list like "(hkey,filename, ...)" has two commas, which would count as 3, though two
        // arguments are enough.
        if (entry.rule == UsageRule::AtLeast)
            continue;
        const std::string_view list = entry.arguments;
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list.front(), '(');
        EXPECT_EQ(list.back(), ')');
        const auto commas = std::count(list.begin(), list.end(), ',');
        // "(share, error)" has one comma and so 2 arguments. "()" has none either, and is set
        // apart because it would otherwise count as 1.
        EXPECT_EQ(entry.count, list == "()" ? 0 : static_cast<int>(commas) + 1) << entry.name;
    }
}

struct TextCase {
    const char* name;
    const char* text;
};

class UsageTextTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(UsageTextTest, IsWrittenExactly)
{
    const UsageEntry* entry = FindUsage(GetParam().name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(UsageText(*entry), GetParam().text);
}

// The lists are compared to the letter, with their uneven blanks after commas and the spelling
// "inludeIfEmpty". ODBCUpdateAllRecords is the one case here without "Quenra::" before its name.
INSTANTIATE_TEST_SUITE_P(Texts, UsageTextTest,
    ::testing::Values(TextCase { "Hello", "Usage: Quenra::Hello()" },
        TextCase { "DeleteShare", "Usage: Quenra::DeleteShare(share, error)" },
        TextCase { "BuildFileList", "Usage: Quenra::BuildFileList(root, subDirs, filetypes, filenames)" },
        TextCase { "DsGetDc", "Usage: Quenra::DsGetDc(dcn,dca,dcat,dn,dfn,csn,error)" },
        TextCase { "RegRestoreKey", "Usage: Quenra::RegRestoreKey(hkey,filename, ...)" },
        TextCase { "Exchange2000Read",
            "Usage: "
            "Quenra::Exchange2000Read(path,account,match,inludeIfEmpty,mailboxOnly,paranoid,fields,values,status)" },
        TextCase {
            "ODBCUpdateAllRecords", "Usage: ODBCUpdateAllRecords(dsn, connect, table, filter, fields, values, error)" },
        TextCase { "KORAuthSvrDisconnect", "Usage: Quenra::KORAuthSvrDisconnect()" }));

struct CountCase {
    const char* name;
    std::size_t count;
    bool accepted;
};

class UsageCountTest : public ::testing::TestWithParam<CountCase> { };

TEST_P(UsageCountTest, FollowsTheRule)
{
    const UsageEntry* entry = FindUsage(GetParam().name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(AcceptsCount(*entry, GetParam().count), GetParam().accepted);
}

// DeleteShare takes exactly 2, so 1 and 3 are both refused; RegRestoreKey takes 2 or more, so 9
// still passes.
INSTANTIATE_TEST_SUITE_P(Counts, UsageCountTest,
    ::testing::Values(CountCase { "Hello", 0, true }, CountCase { "Hello", 1, false },
        CountCase { "DeleteShare", 1, false }, CountCase { "DeleteShare", 2, true },
        CountCase { "DeleteShare", 3, false }, CountCase { "RegRestoreKey", 1, false },
        CountCase { "RegRestoreKey", 2, true }, CountCase { "RegRestoreKey", 3, true },
        CountCase { "RegRestoreKey", 9, true }, CountCase { "ODBCUpdateFirstRecord", 6, false },
        CountCase { "ODBCUpdateFirstRecord", 7, true }));

TEST(UsageTableTest, TheAliasedUpdateNamesShareOneFunction)
{
    const UsageEntry* records = FindUsage("ODBCUpdateRecords");
    const UsageEntry* all = FindUsage("ODBCUpdateAllRecords");
    const UsageEntry* first = FindUsage("ODBCUpdateFirstRecord");
    ASSERT_TRUE(records && all && first);
    // The alias number tells the three names apart, and boundTo leads the two variants back to the
    // plain name.
    EXPECT_EQ(records->alias, 0);
    EXPECT_EQ(all->alias, 2);
    EXPECT_EQ(first->alias, 1);
    EXPECT_EQ(all->boundTo, "ODBCUpdateRecords");
    EXPECT_EQ(first->boundTo, "ODBCUpdateRecords");
    EXPECT_EQ(FindUsage("NoSuchName"), nullptr);
}

} // namespace usage_table_test
} // namespace tw::quenra
