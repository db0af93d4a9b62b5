/*
 * Pins the exact text that quoteIdentifier and escapePattern return for literal names, quote marks
 * and escape characters, with no state shared between the tests.
 */
#include "platform/odbc/SqlIdentifier.h"

#include <gtest/gtest.h>

namespace tw::odbc {
namespace sql_identifier_test {

TEST(SqlIdentifierTest, QuotesEachPartOfAName)
{
    struct Case {
        const char* name;
        const char* quoted;
    };
    // A dot inside brackets or quotes does not split the name, a quote mark inside a plain part is
    // doubled so that it cannot end the identifier, and an empty name still gives a quoted pair.
    const Case cases[] = {
        { "People", "\"People\"" },
        { "[People]", "\"People\"" },
        { "\"People\"", "\"People\"" },
        { "main.People", "\"main\".\"People\"" },
        { "[my.schema].[Order Lines]", "\"my.schema\".\"Order Lines\"" },
        { "x\"; DROP TABLE t; --", "\"x\"\"; DROP TABLE t; --\"" },
        { "", "\"\"" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteIdentifier(c.name, "\""), c.quoted) << c.name;
    }
}

TEST(SqlIdentifierTest, FoldsOnlyThePartsWrittenPlain)
{
    EXPECT_EQ(quoteIdentifier("Main.\"Order Lines\".[Zo\u00EB]", "\"", IdentifierCase::Lower),
        "\"main\".\"Order Lines\".\"Zo\u00EB\"");
    // Folding covers ASCII letters alone: Zo becomes ZO and the accented letter stays.
    EXPECT_EQ(quoteIdentifier("Zo\u00EB", "\"", IdentifierCase::Upper), "\"ZO\u00EB\"");
    EXPECT_EQ(quoteIdentifier("Zo\u00EB", "\"", IdentifierCase::AsWritten), "\"Zo\u00EB\"");
}

TEST(SqlIdentifierTest, LeavesNamesAloneWhenTheDriverCannotQuote)
{
    // A quote string of one space counts as no quoting, so even the brackets stay.
    EXPECT_EQ(quoteIdentifier("[People]", " "), "[People]");
    EXPECT_EQ(quoteIdentifier("People", ""), "People");
    EXPECT_EQ(quoteIdentifier("People", "`"), "`People`");
}

TEST(SqlIdentifierTest, EscapesPatternCharacters)
{
    EXPECT_EQ(escapePattern("my_tab%", "\\"), "my\\_tab\\%");
    EXPECT_EQ(escapePattern("a\\b", "\\"), "a\\\\b");
    EXPECT_EQ(escapePattern("my_tab", ""), "my_tab");
}

} // namespace sql_identifier_test
} // namespace tw::odbc
