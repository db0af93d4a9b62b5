/*
 * Checks the parsing of column lists of the form name=type=size and the check on sizes.
 */
#include "libs/odbc/src/ColumnList.h"

#include <gtest/gtest.h>

namespace tw::odbc {
namespace column_list_test {

TEST(ColumnListTest, SplitsTokensAtBlanksAndEqualsSigns)
{
    // Only the first two equals signs split, so "X=a=b=c" keeps "b=c" as its size. "Flag" has no
    // type and is dropped, which leaves four columns; types are lowercased, names are not.
    const auto columns = parseColumnList("  Id=INTEGER   Name=varchar=40 Flag Price=numeric=10,2 X=a=b=c\t");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].name, "Id");
    EXPECT_EQ(columns[0].type, "integer");
    EXPECT_EQ(columns[0].size, "");
    EXPECT_EQ(columns[1].type, "varchar");
    EXPECT_EQ(columns[1].size, "40");
    EXPECT_EQ(columns[2].name, "Price");
    EXPECT_EQ(columns[2].size, "10,2");
    EXPECT_EQ(columns[3].type, "a");
    EXPECT_EQ(columns[3].size, "b=c");
}

TEST(ColumnListTest, AnEmptyListHasNoColumns)
{
    EXPECT_TRUE(parseColumnList("").empty());
    EXPECT_TRUE(parseColumnList("   Flag  ").empty());
}

TEST(ColumnListTest, AcceptsOnlyNumericSizes)
{
    for (const char* size : { "40", "10,2", "0" }) {
        EXPECT_TRUE(isValidColumnSize(size)) << size;
    }
    // A comma needs digits on both sides and may occur once.
    for (const char* size : { "", "4a", "10,", ",2", "1,2,3", "1);DROP", "-1" }) {
        EXPECT_FALSE(isValidColumnSize(size)) << size;
    }
}

} // namespace column_list_test
} // namespace tw::odbc
