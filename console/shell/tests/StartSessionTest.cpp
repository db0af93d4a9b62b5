/*
 * Checks how a session name is looked up among the user's own titles and those of several
 * mappings, and how the result is reported. Small helpers turn literal tables into the Qt lists
 * that FindStartSession takes. The hit it returns carries the source, index and title, from which
 * the locator and the log lines are then made.
 */
#include "console/shell/ui/StartSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::shell {
namespace start_session_test {

using Titles = std::vector<const char*>;

QStringList Strings(const Titles& titles)
{
    // Order is kept, because a title's place in the list is the index a hit reports.
    QStringList strings;
    for (const char* title : titles)
        strings << QString::fromLatin1(title);
    return strings;
}

QList<QStringList> Mappings(const std::vector<Titles>& mappings)
{
    QList<QStringList> lists;
    for (const Titles& titles : mappings)
        lists << Strings(titles);
    return lists;
}

TEST(StartSessionTest, ExactPassesComeFirstOwnBeforeMappingsEarlierMappingsFirst)
{
    const struct {
        const char* what;
        Titles own;
        std::vector<Titles> mapped;
        // 0 is the own list and a mapping counts from 1, so a match in the second mapping gives 2;
        // -1 means not found.
        int source;
        int index;
        const char* title;
    } cases[] = {
        { "the same spelling in both: the own", { "A", "Nightly" }, { { "Nightly" } }, 0, 1, "Nightly" },
        { "own differs in case, mapping exact: the mapping", { "nightly" }, { { "X" }, { "Y", "Nightly" } }, 2, 1,
            "Nightly" },
        { "two mappings: the earlier", {}, { { "Nightly" }, { "Nightly" } }, 1, 0, "Nightly" },
        { "exact later in the own list beats a case match before it", { "NIGHTLY", "x", "Nightly" }, {}, 0, 2,
            "Nightly" },
        { "only ignoring case: the own first", { "NIGHTLY" }, { { "nightly" } }, 0, 0, "NIGHTLY" },
        { "only ignoring case in a mapping", { "Daily" }, { {}, { "Day", "NIGHTLY" } }, 2, 1, "NIGHTLY" },
        { "nowhere", { "Daily" }, { { "Weekly" } }, -1, -1, "" },
        { "no sessions at all", {}, {}, -1, -1, "" },
    };
    // Every row searches for "Nightly". An exact match in any list wins over one that differs in
    // case, and only within the same kind of match does the own list come before the mappings.
    for (const auto& row : cases) {
        const StartSessionHit hit = FindStartSession(QStringLiteral("Nightly"), Strings(row.own), Mappings(row.mapped));
        EXPECT_EQ(hit.found, row.source >= 0) << row.what;
        EXPECT_EQ(hit.source, row.source) << row.what;
        EXPECT_EQ(hit.index, row.index) << row.what;
        // The title is the spelling found in the list, such as "NIGHTLY", not the one asked for,
        // and is empty without a hit.
        EXPECT_EQ(hit.title, QString::fromLatin1(row.title)) << row.what;
    }
}

TEST(StartSessionTest, TheLocatorAndTheLoggedLines)
{
    // The empty first mapping still takes up a number, so "c" is found in source 2 at index 2.
    const StartSessionHit hit = FindStartSession(QStringLiteral("c"), {}, Mappings({ {}, { "a", "b", "c", "d" } }));
    // Source and index take one 16-bit half each.
    EXPECT_EQ(hit.Locator(), 0x00020002u);
    EXPECT_EQ(StartSessionLines(hit, QStringLiteral("c")),
        (QStringList { QStringLiteral("Session Found ........: 1"), QStringLiteral("Map Index ............: 2"),
            QStringLiteral("Configuration Index ..: 2"), QStringLiteral("Session ..............: c") }));
    // A default hit means nothing was found; the last line still names the session that was asked
    // for.
    EXPECT_EQ(StartSessionLines(StartSessionHit(), QStringLiteral("z")),
        (QStringList { QStringLiteral("Session Found ........: 0"), QStringLiteral("Map Index ............: -1"),
            QStringLiteral("Configuration Index ..: -1"), QStringLiteral("Session ..............: z") }));
}

} // namespace start_session_test
} // namespace tw::shell
