/*
 * Checks upper-casing that maps each character by itself and so keeps the text's length, which
 * full Unicode case mapping does not.
 */
#include "console/core/UpperByCharacter.h"

#include <gtest/gtest.h>

namespace tw {
namespace upper_by_character_test {

struct UpperCase {
    QString text;
    QString upper;
};

TEST(UpperByCharacterTest, EachCharacterTakesItsOneCharacterCapital)
{
    // Full mapping would turn the sharp s into SS. A surrogate pair counts as one character, while
    // a lone high surrogate stays and the letter after it is still raised.
    const UpperCase cases[] = {
        { QStringLiteral("ab1*_"), QStringLiteral("AB1*_") },
        { QStringLiteral("j\u00f6rg"), QStringLiteral("J\u00d6RG") },
        // No one-character capital: the character stays.
        { QStringLiteral("stra\u00dfe"), QStringLiteral("STRA\u00dfE") },
        { QStringLiteral("\ufb01le"), QStringLiteral("\ufb01LE") },
        { QStringLiteral("\u0149"), QStringLiteral("\u0149") },
        // The Turkish letters by Unicode's rules, whatever the locale.
        { QStringLiteral("i\u0131"), QStringLiteral("II") },
        { QString::fromUcs4(U"\U00010428x"), QString::fromUcs4(U"\U00010400X") },
        { QString(QChar(0xD801)) + u'a', QString(QChar(0xD801)) + u'A' },
        { QString(), QString() },
    };
    for (const UpperCase& row : cases) {
        const QString upper = UpperByCharacter(row.text);
        EXPECT_EQ(upper, row.upper) << row.text.toStdString();
        // Length is counted in UTF-16 units, so the surrogate pair must stay two.
        EXPECT_EQ(upper.size(), row.text.size()) << row.text.toStdString();
    }
}

} // namespace upper_by_character_test
} // namespace tw
