// The enable condition of a custom display's menu option: its text form
// both ways and its matching, as a table of cases.

#include "console/shell/CMenuApply.h"

#include <gtest/gtest.h>

namespace tw::shell {
namespace menu_apply_test {

TEST(MenuApplyTest, BuildsTheTextFormFromItsParts)
{
    struct Case {
        const char* code;
        const char* value;
        bool exact;
        bool list;
        const char* text;
    };
    const Case cases[] = {
        { "ST", "Running", true, false, "ST=Running" },
        { "ST", "run", false, false, "ST*run" },
        { "SV", "alpha;BETA", false, true, "SV~alpha;BETA" },
        { "SV", "alpha;beta", true, true, "SV|alpha;beta" },
        { "SV", "", false, false, "SV*" },
        { "ST", "", true, false, "ST=" },
    };
    for (const Case& c : cases) {
        const CMenuApply apply(QString::fromLatin1(c.code), QString::fromLatin1(c.value), c.exact, c.list);
        EXPECT_EQ(apply.GetConditionText(), QString::fromLatin1(c.text)) << c.text;
        // Read back, the text gives the same parts.
        const CMenuApply read { QString::fromLatin1(c.text) };
        EXPECT_EQ(read.GetCode(), apply.GetCode()) << c.text;
        EXPECT_EQ(read.GetValue(), apply.GetValue()) << c.text;
        EXPECT_EQ(read.IsExact(), c.exact) << c.text;
        EXPECT_EQ(read.IsList(), c.list) << c.text;
    }
}

TEST(MenuApplyTest, ReadsTheTextForm)
{
    struct Case {
        const char* text;
        const char* code;
        const char* value;
        bool exact;
        bool list;
        int values;
    };
    const Case cases[] = {
        { "ST=Running", "ST", "Running", true, false, 1 },
        { "ST*Run", "ST", "Run", false, false, 1 },
        { "SV~a;B;", "SV", "a;B;", false, true, 3 },
        { "SV|a;b", "SV", "a;b", true, true, 2 },
        // Another operator character reads as contains, no list.
        { "SV#x;y", "SV", "x;y", false, false, 1 },
        // Three characters: a code, an operator and an empty value.
        { "ST=", "ST", "", true, false, 1 },
        { "ST~", "ST", "", false, true, 1 },
        // Fewer: no code, no value.
        { "AB", "", "", false, false, 1 },
        { "", "", "", false, false, 1 },
    };
    for (const Case& c : cases) {
        const CMenuApply apply { QString::fromLatin1(c.text) };
        EXPECT_EQ(apply.GetConditionText(), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(apply.GetCode(), QString::fromLatin1(c.code)) << c.text;
        EXPECT_EQ(apply.GetValue(), QString::fromLatin1(c.value)) << c.text;
        EXPECT_EQ(apply.IsExact(), c.exact) << c.text;
        EXPECT_EQ(apply.IsList(), c.list) << c.text;
        EXPECT_EQ(apply.GetValues().size(), c.values) << c.text;
    }
    EXPECT_EQ(CMenuApply(QStringLiteral("SV~Alpha;BETA")).GetValues(),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("beta") }));
}

TEST(MenuApplyTest, MatchesFieldValuesWithoutRegardToCase)
{
    struct Case {
        const char* condition;
        const char* field;
        bool matches;
    };
    const Case cases[] = {
        // Equals one value, in any case, but not a longer text.
        { "ST=Running", "running", true },
        { "ST=Running", "RUNNING", true },
        { "ST=Running", "Running late", false },
        // Contains one value.
        { "ST*run", "Still RUNNING", true },
        { "ST*run", "Stopped", false },
        // Contains one of a list.
        { "SV~alpha;Beta", "the BETA server", true },
        { "SV~alpha;Beta", "Alphabet", true },
        { "SV~alpha;Beta", "gamma", false },
        // Equals one of a list.
        { "SV|alpha;beta", "Beta", true },
        { "SV|alpha;beta", "betamax", false },
        // A list that ends in ';' has an empty value, contained everywhere.
        { "SV~alpha;", "gamma", true },
        { "SV|alpha;", "", true },
        { "SV|alpha;", "gamma", false },
        // An empty value to equal matches only an empty field.
        { "ST=", "anything", false },
        { "ST=", "", true },
        // No code and value: contains nothing, which matches everything.
        { "AB", "anything", true },
        { "", "", true },
        // An empty contained value matches everything.
        { "SV*", "anything", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMenuApply(QString::fromLatin1(c.condition)).Matches(QString::fromLatin1(c.field)), c.matches)
            << c.condition << " / " << c.field;
}

} // namespace menu_apply_test
} // namespace tw::shell
