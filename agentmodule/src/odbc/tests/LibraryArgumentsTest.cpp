// The texts the ODBC wrappers build for the library, the error argument and
// the number conversion.

#include "agentmodule/src/odbc/LibraryArguments.h"

#include "agentmodule/src/core/ErrorText.h"

#include <gtest/gtest.h>

namespace tw::quenra::odbc {
namespace library_arguments_test {

using namespace std::string_literals;

struct PairCase {
    const char* name;
    Texts fields;
    Texts values;
    std::string record;
    std::string update;
};

// Each pair becomes "field=value" with a NUL, and one more NUL ends the list. The pair of two
// empty texts turns into "@" in a record text but "=" in an update text. The s suffix keeps the
// embedded NULs, at which a plain literal would end when made into a string.
TEST(LibraryArgumentsTest, RecordAndUpdateTexts)
{
    const PairCase cases[] = {
        { "two records", { "NAME", "SIZE", "", "NAME", "SIZE" }, { "a", "1", "", "b", "2" },
            "NAME=a\0SIZE=1\0@\0NAME=b\0SIZE=2\0\0"s, "NAME=a\0SIZE=1\0=\0NAME=b\0SIZE=2\0\0"s },
        { "empty field, value", { "" }, { "x" }, "=x\0\0"s, "=x\0\0"s },
        { "field, empty value", { "A" }, { "" }, "A=\0\0"s, "A=\0\0"s },
        { "no pairs", {}, {}, "\0"s, "\0"s },
        { "values pass unchanged", { "T" }, { "\xC3\xA9=\t" }, "T=\xC3\xA9=\t\0\0"s, "T=\xC3\xA9=\t\0\0"s },
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordText(c.fields, c.values), c.record);
        EXPECT_EQ(updateText(c.fields, c.values), c.update);
    }
}

TEST(LibraryArgumentsTest, ValueListAndColumnSpecification)
{
    // An octal escape takes at most three digits, so "\0005" is a NUL followed by the character 5.
    EXPECT_EQ(valueList({ "5", "5" }), "5\0005\0\0"s);
    EXPECT_EQ(valueList({}), "\0"s);
    EXPECT_EQ(columnSpecification({ "ID=INTEGER", "NAME=TEXT=40" }), "ID=INTEGER NAME=TEXT=40");
    EXPECT_EQ(columnSpecification({ "ID=INTEGER" }), "ID=INTEGER");
    EXPECT_EQ(columnSpecification({}), "");
}

TEST(LibraryArgumentsTest, ErrorTextsAreCutOnACharacterBoundary)
{
    const std::string fits(kErrorTextLimit, 'a');
    EXPECT_EQ(errorArgument(fits), fits);
    EXPECT_EQ(errorArgument(fits + "b"), fits);
    // A two-byte character across the limit goes whole.
    std::string across(kErrorTextLimit - 1, 'a');
    // The text is now one byte over the limit. A cut exactly at the limit would leave the lone
    // byte C3, so the result has to be one byte shorter than the limit.
    across += "\xC3\xA9";
    EXPECT_EQ(errorArgument(across), std::string(kErrorTextLimit - 1, 'a'));

    ErrorBuffer buffer;
    EXPECT_EQ(buffer.text(), "");
    // std::string::copy writes no closing NUL, so this stands for a library text that runs past
    // the limit.
    std::string(2000, 'x').copy(buffer.get(), 2000);
    EXPECT_EQ(buffer.text(), std::string(kErrorTextLimit, 'x'));
}

TEST(LibraryArgumentsTest, NumbersConvertAsTheRunTimeLibraryDoes)
{
    // Leading blanks and a sign are accepted and conversion stops at the first other character, so
    // "  -12abc" gives -12. A text without digits gives 0, and 72500 passes because no port range
    // applies here.
    const std::pair<const char*, long> cases[] = {
        { "7250", 7250 },
        { "  -12abc", -12 },
        { "+3", 3 },
        { "abc", 0 },
        { "", 0 },
        { "72500", 72500 },
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(decimalNumber(text), number) << text;
}

} // namespace library_arguments_test
} // namespace tw::quenra::odbc
