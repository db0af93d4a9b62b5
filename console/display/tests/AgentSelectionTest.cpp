/*
 * Checks the helpers behind a list of agents to select from: the names under which a selection is
 * stored, the sort order of the entries and the search by typed letters. Each test calls free
 * functions on small literal lists, with no window and no state shared between tests. Sorting
 * works in place on the list it is given, so the sort test copies its entries first.
 */
#include "console/display/AgentSelection.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace agent_selection_test {

TEST(AgentSelection, KeysCarryTheKindAndTheTitleChecksumInUpperCaseHex)
{
    const SelServersKeys keys = SelServersKeysOf(2, 0x2103AE9B);
    EXPECT_EQ(keys.defaultServers, QStringLiteral("Default Servers 00000002 2103AE9B"));
    EXPECT_EQ(keys.filterOn, QStringLiteral("00000002 2103AE9B Filter On"));
    EXPECT_EQ(keys.filterText, QStringLiteral("00000002 2103AE9B Filter Selection"));
    // Negative kinds print as their 32-bit pattern, and short values are padded to eight digits.
    EXPECT_EQ(SelServersKeysOf(-1, 0).defaultServers, QStringLiteral("Default Servers FFFFFFFF 00000000"));
    EXPECT_EQ(SelServersKeysOf(int32_t(0x80000001), 0xABC).filterOn, QStringLiteral("80000001 00000ABC Filter On"));
}

TEST(AgentSelection, ThePicturesSortInTheirOrderAndNamesByCodeUnit)
{
    EXPECT_EQ(IconOrderPosition(4), 0);
    EXPECT_EQ(IconOrderPosition(8), 31);
    EXPECT_GT(IconOrderPosition(6), IconOrderPosition(8)) << "a picture outside the order sorts last";
    QList<SelEntry> entries { { QStringLiteral("b"), 2, false }, { QStringLiteral("grp"), 4, true },
        { QStringLiteral("B"), 2, false }, { QStringLiteral("a"), 8, false }, { QStringLiteral("b"), 2, false } };
    QList<SelEntry> byPicture = entries;
    // Mode 0 sorts by picture and then by name: picture 4 is at position 0, picture 2 comes before
    // picture 8, and "B" precedes "b".
    SortSelEntries(byPicture, 0);
    QStringList names;
    for (const SelEntry& entry : byPicture)
        names << entry.name;
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("grp"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("b"),
            QStringLiteral("a") }));
    // Mode 1 goes by name alone, so "grp" moves from first to last.
    SortSelEntries(entries, 1);
    names.clear();
    for (const SelEntry& entry : entries)
        names << entry.name;
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"),
            QStringLiteral("grp") }));
}

TEST(AgentSelection, TypeAheadLooksFromTheStartAndWraps)
{
    const QList<SelEntry> entries { { QStringLiteral("Mail"), 2, false }, { QStringLiteral("search"), 2, false },
        { QStringLiteral("Server"), 2, false }, { QStringLiteral("web"), 2, false } };
    struct Case {
        const char* typed;
        int start;
        int found;
    };
    // The start entry itself is tested first and case is ignored: "se" from 2 finds "Server", and
    // from 3 it passes "web" and wraps to "search". A start equal to the list's size wraps to 0,
    // and empty text finds nothing.
    for (const Case& c : { Case { "se", 0, 1 }, Case { "se", 2, 2 }, Case { "se", 3, 1 }, Case { "m", 4, 0 },
             Case { "x", 0, -1 }, Case { "", 0, -1 } })
        EXPECT_EQ(TypeAheadMatch(entries, QString::fromLatin1(c.typed), c.start), c.found) << c.typed << c.start;
}

} // namespace agent_selection_test
} // namespace tw::display
