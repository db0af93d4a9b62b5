/*
 * Checks that a text table formats into padded lines: the titles, a rule, then the rows in the
 * order they were added.
 */
#include "console/core/TextTable.h"

#include <gtest/gtest.h>

namespace text_table_test {

using namespace Qt::StringLiterals;

TEST(TextTableTest, ColumnsTakeTheWidthOfTheirLongestText)
{
    tw::CTextTable table({ u"Name"_s, u"Size"_s, u"Comment"_s });
    // Setting a row count adds no rows: the next AddRow still returns 1.
    table.SetRowCount(2);
    EXPECT_EQ(table.AddRow({ u"alpha"_s, u"1"_s, u"x"_s }), 1);
    EXPECT_EQ(table.AddRow({ u"b"_s, u"12345"_s }), 2);
    EXPECT_EQ(table.AddRow({ u"c"_s, u"2"_s, u"longest comment"_s }), 3);
    EXPECT_EQ(table.Format(),
        (QStringList { u"Name   Size   Comment        "_s, u"-----------------------------"_s,
            u"alpha  1      x              "_s, u"b      12345                 "_s,
            u"c      2      longest comment"_s }));
}

TEST(TextTableTest, ATableWithoutRowsHasItsTitlesAndRule)
{
    tw::CTextTable table({ u"Only"_s });
    EXPECT_EQ(table.Format(), (QStringList { u"Only"_s, u"----"_s }));
}

} // namespace text_table_test
