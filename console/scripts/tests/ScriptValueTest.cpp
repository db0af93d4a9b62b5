/*
 * Checks the forms in which CScriptValue hands out one text: escaped for Perl, quoted for the
 * shell, DCL and CL, and unchanged for MVS and Tandem. Each table row gives a text, its origin and
 * the four expected quoted forms. The origin matters in the CL form, where a typed marker is
 * treated differently from one in an agent's reply.
 */
#include "console/scripts/ScriptValue.h"

#include <gtest/gtest.h>

namespace tw::scripts {
namespace script_value_test {

struct FormCase {
    const char* name;
    QString text;
    ValueOrigin origin;
    QString perl;
    QString shell;
    QString dcl;
    QString cl;
};

// Takes UTF-16 literals, so a character such as U+1F600 arrives as a surrogate pair; the Perl form
// must put one backslash before the pair, not one before each half.
QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(ScriptValueTest, QuotedForms)
{
    // DCL doubles the double quote and CL the single quote, while the shell form breaks up a
    // marker by putting two double quotes after its @. In the CL form a typed @{{NOSUB 'x' loses
    // the marker and keeps its quotes, giving 'x'; from a reply, or in lower case, the marker
    // stays and the quotes are doubled.
    const FormCase cases[] = {
        { "quote dollar backslash", u(u"a\"b$c\\d"), ValueOrigin::Operator, u(u"a\\\"b\\$c\\\\d"),
            u(u"a\\\"b\\$c\\\\d"), u(u"a\"\"b$c\\d"), u(u"a\"b$c\\d") },
        { "single quote", u(u"O'Neil"), ValueOrigin::Operator, u(u"O\\'Neil"), u(u"O'Neil"), u(u"O'Neil"),
            u(u"O''Neil") },
        { "back quote", u(u"`id`"), ValueOrigin::Operator, u(u"\\`id\\`"), u(u"\\`id\\`"), u(u"`id`"), u(u"`id`") },
        { "safe set and percent", u(u"50% off!"), ValueOrigin::Operator, u(u"50\\% off\\!"), u(u"50% off!"),
            u(u"50% off!"), u(u"50% off!") },
        { "non-ASCII one backslash per character", u(u"\u00e9\u4e2d\U0001F600"), ValueOrigin::Operator,
            u(u"\\\u00e9\\\u4e2d\\\U0001F600"), u(u"\u00e9\u4e2d\U0001F600"), u(u"\u00e9\u4e2d\U0001F600"),
            u(u"\u00e9\u4e2d\U0001F600") },
        { "marker typed", u(u"@{{NOSUB 'x'"), ValueOrigin::Operator, u(u"\\@{{NOSUB \\'x\\'"), u(u"@\"\"{{NOSUB 'x'"),
            u(u"@{{NOSUB 'x'"), u(u"'x'") },
        { "marker from a reply", u(u"@{{NOSUB 'x'"), ValueOrigin::AgentReply, u(u"\\@{{NOSUB \\'x\\'"),
            u(u"@\"\"{{NOSUB 'x'"), u(u"@{{NOSUB 'x'"), u(u"@{{NOSUB ''x''") },
        { "marker in other case", u(u"@{{nosub 'x'"), ValueOrigin::Operator, u(u"\\@{{nosub \\'x\\'"),
            u(u"@\"\"{{nosub 'x'"), u(u"@{{nosub 'x'"), u(u"@{{nosub ''x''") },
        { "include marker kept apart in the shell form", u(u"a@{{INCLUDE_BEGIN x \"q\" @{{@{ {{"),
            ValueOrigin::Operator, u(u"a\\@{{INCLUDE_BEGIN x \\\"q\\\" \\@{{\\@{ {{"),
            u(u"a@\"\"{{INCLUDE_BEGIN x \\\"q\\\" @\"\"{{@{ {{"), u(u"a@{{INCLUDE_BEGIN x \"\"q\"\" @{{@{ {{"),
            u(u"a@{{INCLUDE_BEGIN x \"q\" @{{@{ {{") },
        { "empty", QString(), ValueOrigin::Operator, QString(), QString(), QString(), QString() },
    };
    for (const FormCase& c : cases) {
        CScriptValue value(c.text, c.origin);
        EXPECT_EQ(value.GetPerlEscaped(), c.perl) << c.name;
        EXPECT_EQ(value.GetShellQuoted(), c.shell) << c.name;
        EXPECT_EQ(value.GetDclQuoted(), c.dcl) << c.name;
        EXPECT_EQ(value.GetClQuoted(), c.cl) << c.name;
        // These two forms have no column in the table because the text itself is the expected
        // result.
        EXPECT_EQ(value.GetMvsText(), c.text) << c.name;
        EXPECT_EQ(value.GetTandemText(), c.text) << c.name;
        // A second request gives the kept form.
        EXPECT_EQ(value.GetClQuoted(), c.cl) << c.name;
    }
}

} // namespace script_value_test
} // namespace tw::scripts
