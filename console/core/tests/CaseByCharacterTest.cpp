#include "console/core/CaseByCharacter.h"

#include <gtest/gtest.h>

namespace tw {
namespace case_by_character_test {

struct CaseRow {
    QString (*cased)(QStringView);
    QString text;
    QString expected;
};

TEST(CaseByCharacterTest, EachCharacterTakesItsOneCharacterCapitalOrSmallLetter)
{
    const CaseRow cases[] = {
        { UpperByCharacter, QStringLiteral("ab1*_"), QStringLiteral("AB1*_") },
        { UpperByCharacter, QStringLiteral("j\u00f6rg"), QStringLiteral("J\u00d6RG") },
        // No one-character capital: the character stays.
        { UpperByCharacter, QStringLiteral("stra\u00dfe"), QStringLiteral("STRA\u00dfE") },
        { UpperByCharacter, QStringLiteral("\ufb01le"), QStringLiteral("\ufb01LE") },
        { UpperByCharacter, QStringLiteral("\u0149"), QStringLiteral("\u0149") },
        // The Turkish letters by Unicode's rules, whatever the locale.
        { UpperByCharacter, QStringLiteral("i\u0131"), QStringLiteral("II") },
        { UpperByCharacter, QString::fromUcs4(U"\U00010428x"), QString::fromUcs4(U"\U00010400X") },
        { UpperByCharacter, QString(QChar(0xD801)) + u'a', QString(QChar(0xD801)) + u'A' },
        { UpperByCharacter, QString(), QString() },
        { LowerByCharacter, QStringLiteral("AB1*_"), QStringLiteral("ab1*_") },
        { LowerByCharacter, QStringLiteral("J\u00d6RG"), QStringLiteral("j\u00f6rg") },
        // The Turkish capital dotted I has no one-character small letter:
        // it stays, rather than growing into "i" and a combining dot.
        { LowerByCharacter, QStringLiteral("\u0130stanbul"), QStringLiteral("\u0130stanbul") },
        { LowerByCharacter, QStringLiteral("\u1e9e"), QStringLiteral("\u00df") },
        { LowerByCharacter, QString::fromUcs4(U"\U00010400X"), QString::fromUcs4(U"\U00010428x") },
        { LowerByCharacter, QString(QChar(0xDC00)) + u'A', QString(QChar(0xDC00)) + u'a' },
        { LowerByCharacter, QString(), QString() },
    };
    for (const CaseRow& row : cases) {
        const QString cased = row.cased(row.text);
        EXPECT_EQ(cased, row.expected) << row.text.toStdString();
        EXPECT_EQ(cased.size(), row.text.size()) << row.text.toStdString();
    }
}

} // namespace case_by_character_test
} // namespace tw
