/*
 * Checks DecodeKorText, which turns percent codes into characters, and SplitKorCommand, which cuts
 * a command off from its arguments.
 */
#include "console/links/KorLinkText.h"

#include <gtest/gtest.h>

namespace tw::html {
namespace kor_link_text_test {

// A "%" without two hex digits after it stays as text, and the digits may be of either case. A
// code gives the character of that number, so "%e9" is U+00E9 by itself. "%252541" becomes
// "%2541", then "%41", then "A".
TEST(KorLinkTextTest, DecodingReplacesEachCodeAndReadsWhatItProduced)
{
    struct Case {
        const char16_t* text;
        const char16_t* decoded;
    };
    const Case cases[] = {
        { u"display?Lib%20A&Disk%20Usage", u"display?Lib A&Disk Usage" },
        { u"agents", u"agents" },
        { u"%41%62c", u"Abc" },
        { u"%2541", u"A" }, // the "%" produced starts a code of its own
        { u"%252541", u"A" },
        { u"100%", u"100%" },
        { u"50%2", u"50%2" },
        { u"%zz%41", u"%zzA" },
        { u"%3F%26", u"?&" },
        { u"%e9t%C3", u"\u00e9t\u00c3" },
        { u"", u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeKorText(QString::fromUtf16(c.text)), QString::fromUtf16(c.decoded))
            << QString::fromUtf16(c.text).toStdString();
}

// A later "?" belongs to the arguments. Either side may be empty: no "?" gives no arguments, a
// leading one no command.
TEST(KorLinkTextTest, TheFirstQuestionMarkSeparatesCommandAndArguments)
{
    const KorCommandText plain = SplitKorCommand(QStringLiteral("agents"));
    EXPECT_EQ(plain.command, QStringLiteral("agents"));
    EXPECT_TRUE(plain.arguments.isEmpty());
    const KorCommandText both = SplitKorCommand(QStringLiteral("display?a?b&c"));
    EXPECT_EQ(both.command, QStringLiteral("display"));
    EXPECT_EQ(both.arguments, QStringLiteral("a?b&c"));
    const KorCommandText empty = SplitKorCommand(QStringLiteral("?x"));
    EXPECT_TRUE(empty.command.isEmpty());
    EXPECT_EQ(empty.arguments, QStringLiteral("x"));
}

} // namespace kor_link_text_test
} // namespace tw::html
