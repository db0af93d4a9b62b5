/*
 * Checks that cutting a text to a number of UTF-16 units never leaves half a character. One table
 * drives one loop, so a new case is a new row, and a failing row is named by its text and limit.
 */
#include "console/core/WholeCharacters.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(WholeCharactersTest, ACutKeepsEveryCharacterWhole)
{
    const QString rat = QString::fromUtf8("\xF0\x9F\x90\x80"); // U+1F400, two units
    const struct {
        QString text;
        // Counts UTF-16 units, not characters. With "a" before the rat, 2 would fall between the
        // two halves of the pair, so the cut goes back to "a"; 3 takes both.
        qsizetype maxUnits;
        QString cut;
    } cases[] = {
        { QStringLiteral("abc"), 5, QStringLiteral("abc") },
        { QStringLiteral("abc"), 3, QStringLiteral("abc") },
        { QStringLiteral("abc"), 2, QStringLiteral("ab") },
        { QStringLiteral("abc"), 0, QString() },
        { QStringLiteral("abc"), -1, QString() },
        { u'a' + rat, 2, QStringLiteral("a") },
        { u'a' + rat, 3, u'a' + rat },
        { u'a' + rat + u'b', 3, u'a' + rat },
        { rat, 1, QString() },
        { QString::fromUtf8("\xC3\xA9\xC3\x9F"), 1, QString::fromUtf8("\xC3\xA9") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftWholeCharacters(c.text, c.maxUnits), c.cut) << c.text.toStdString() << " to " << c.maxUnits;
}

} // namespace
} // namespace tw
