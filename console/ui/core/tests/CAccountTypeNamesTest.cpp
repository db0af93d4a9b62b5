/*
 * Checks the table that gives account type numbers from 1 to 8 their names and refuses numbers
 * outside that range.
 */
#include "console/ui/core/CAccountTypeNames.h"

#include <gtest/gtest.h>

namespace c_account_type_names_test {

using namespace tw::ui;

TEST(CAccountTypeNames, TheEightTypesHaveTheirNamesAndNoOtherDoes)
{
    const CAccountTypeNames names;
    const char* expected[]
        = { "User", "Group", "Domain", "Alias", "Well-known group", "Deleted account", "Invalid", "Unknown" };
    EXPECT_EQ(names.GetCount(), 8);
    for (int type = 1; type <= 8; ++type) {
        QString name;
        ASSERT_TRUE(names.Lookup(type, name)) << type;
        EXPECT_EQ(name, QLatin1String(expected[type - 1]));
    }
    // The values next to both ends and a negative one must fail and leave the caller's string as
    // it was.
    for (const int type : { 0, 9, -1 }) {
        QString name = QStringLiteral("kept");
        EXPECT_FALSE(names.Lookup(type, name)) << type;
        EXPECT_EQ(name, QStringLiteral("kept"));
    }
}

} // namespace c_account_type_names_test
