/*
 * Pins down the exact text format of definition files: the header box with its width and cut-off,
 * the digest of the lines, and the conversion of dates to OLE day numbers. The functions under
 * test depend on their arguments alone, so the expected values can be worked out by hand.
 */
#include "console/definitions/DefinitionFileFormat.h"

#include "common/net/Md5Digest.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_file_format_test {

// The one-digit month, day, minute and second show that the timestamp is padded with zeros.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 3, 9));

TEST(DefinitionFileFormatTest, TheBoxIsThreeWiderThanItsLongestText)
{
    // The label "#   Contents   : " has 17 characters, so this line's text is 17 + 60 = 77 long;
    // three blanks and the closing "#" make 81, the width of the whole box.
    const QString contents(60, QLatin1Char('c'));
    const QStringList box = FormatHeaderBox(
        QStringLiteral("Tarnwell 1.0 build 7"), QStringLiteral("(C)"), contents, QStringLiteral("ann"), kWhen);
    ASSERT_EQ(box.size(), 12);
    for (qsizetype i = 0; i < 11; ++i) {
        EXPECT_EQ(box[i].size(), 81) << i;
        EXPECT_TRUE(box[i].endsWith(QLatin1Char('#'))) << i;
    }
    EXPECT_EQ(box[0], QString(81, QLatin1Char('#')));
    EXPECT_EQ(box[10], QString(81, QLatin1Char('#')));
    EXPECT_EQ(box[1], QStringLiteral("#") + QString(79, QLatin1Char(' ')) + QStringLiteral("#"));
    EXPECT_EQ(box[2], QStringLiteral("#   Tarnwell 1.0 build 7").leftJustified(80) + QStringLiteral("#"));
    EXPECT_EQ(box[5], QStringLiteral("#   Contents   : ") + contents + QStringLiteral("   #"));
    EXPECT_EQ(box[7], QStringLiteral("#   Created by : ann").leftJustified(80) + QStringLiteral("#"));
    EXPECT_EQ(box[8], QStringLiteral("#   Timestamp  : 2024-03-05 14:03:09").leftJustified(80) + QStringLiteral("#"));
    EXPECT_EQ(box[11], QStringLiteral("#"));
}

TEST(DefinitionFileFormatTest, LongHeaderTextsAreCutToTheFormatLimit)
{
    const QStringList box = FormatHeaderBox(QStringLiteral("p"), QStringLiteral("c"), QString(5000, QLatin1Char('x')),
        QString(1100, QLatin1Char('u')), kWhen);
    // A text is cut to 1019 characters, and three blanks and "#" bring the line to 1023.
    for (qsizetype i = 0; i < 11; ++i)
        EXPECT_EQ(box[i].size(), 1023) << i;
    EXPECT_EQ(box[5].left(1019), (QStringLiteral("#   Contents   : ") + QString(5000, QLatin1Char('x'))).left(1019));
    EXPECT_EQ(box[5].mid(1019), QStringLiteral("   #"));
}

// A character of two UTF-16 units that the limit would cut in half is left
// out whole: half of it would be written as a replacement character.
TEST(DefinitionFileFormatTest, TheCutKeepsACharacterBeyondTheBasicPlaneWhole)
{
    // 17 + 1001 = 1018 units leave room for one more, but the emoji needs two, so it is dropped
    // and the line ends up one unit shorter than the limit allows.
    const QString text = QStringLiteral("#   Contents   : ") + QString(1001, QLatin1Char('x'));
    ASSERT_EQ(text.size(), kMaxHeaderTextLength - 1);
    const QStringList box = FormatHeaderBox(QStringLiteral("p"), QStringLiteral("c"),
        text.mid(17) + QStringLiteral("\U0001F600"), QStringLiteral("u"), kWhen);
    EXPECT_EQ(box[5], text + QStringLiteral("   #"));
}

TEST(DefinitionFileFormatTest, TheDigestIsTheSaltedDigestOfTheUtf16Lines)
{
    const QStringList lines { QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("Größe \u20ac \U0001F600") };
    const std::vector<std::string> utf8 { "ab", "c", "Größe \u20ac \U0001F600" };
    EXPECT_EQ(DigestDefinitionLines(lines, 3).toStdString(), net::CMd5Digest::DigestLines(utf8, 3));
    // Line ends do not enter the digest: "ab" followed by "c" gives the same result as "abc".
    EXPECT_EQ(DigestDefinitionLines(lines, 2), DigestDefinitionLines({ QStringLiteral("abc") }, 1));
    // A count beyond the end of the list is treated as the whole list.
    EXPECT_EQ(DigestDefinitionLines(lines, 99), DigestDefinitionLines(lines, 3));
    EXPECT_NE(DigestDefinitionLines(lines, 1), DigestDefinitionLines({ QStringLiteral("AB") }, 1));
    const QString text = DigestDefinitionLines(lines, 3);
    EXPECT_EQ(text.size(), 39);
    EXPECT_EQ(text, text.toUpper());
}

TEST(DefinitionFileFormatTest, OleDatesCountDaysFromTheEndOf1899)
{
    EXPECT_DOUBLE_EQ(ToOleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(ToOleDate(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    // Before day zero the time of day is still added to the size of the number: one day back and 6
    // hours is -1 - 0.25 = -1.25, not -0.75.
    EXPECT_DOUBLE_EQ(ToOleDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_DOUBLE_EQ(ToOleDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0))), 45356.5);
}

} // namespace definition_file_format_test
} // namespace tw::definitions
