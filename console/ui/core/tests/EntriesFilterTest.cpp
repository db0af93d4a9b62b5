/*
 * Checks text filtering at two levels: the plain filter, which matches single entries or a whole
 * list, and the proxy, which applies the same kind of matching to a live model. The proxy test is
 * one running sequence, so each expectation depends on the entries, filter and pins left by the
 * steps before it.
 */
#include "console/ui/core/EntriesFilter.h"
#include "console/ui/core/EntriesFilterProxy.h"
#include "console/ui/core/EntriesModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace entries_filter_test {

using namespace tw::ui;

// Reads the rows through the model interface, so the result is what a view would see, in the
// view's order.
QStringList Shown(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, 0).data().toString());
    return texts;
}

TEST(EntriesFilter, MatchesLowerCasedTrimmedTextAnywhere)
{
    struct Case {
        QString filter;
        QString entry;
        bool matches;
    };
    // Blanks are trimmed only at the ends, and a filter that is empty after trimming matches
    // everything, even a null entry.
    const Case cases[] = {
        { QStringLiteral("  ab "), QStringLiteral("Abc"), true },
        { QStringLiteral("  ab "), QStringLiteral("xAB"), true },
        { QStringLiteral("  ab "), QStringLiteral("a-b"), false },
        { QStringLiteral("a b"), QStringLiteral("xA By"), true }, // inner blanks stay
        { QStringLiteral("a b"), QStringLiteral("ab"), false },
        { QStringLiteral("   "), QStringLiteral("anything"), true },
        { QString(), QString(), true },
        { QStringLiteral("ÄB"), QStringLiteral("xäbx"), true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntriesFilter(c.filter).Matches(c.entry), c.matches)
            << c.filter.toStdString() << "|" << c.entry.toStdString();
    EXPECT_EQ(EntriesFilter(QStringLiteral(" AB ")).Text(), QStringLiteral("ab"));
}

TEST(EntriesFilter, ApplyKeepsTheOrder)
{
    const QStringList entries { QStringLiteral("xab"), QStringLiteral("c"), QStringLiteral("Ab") };
    EXPECT_EQ(EntriesFilter(QStringLiteral("AB")).Apply(entries),
        QStringList({ QStringLiteral("xab"), QStringLiteral("Ab") }));
    EXPECT_EQ(EntriesFilter().Apply(entries), entries);
}

TEST(EntriesFilterProxy, FiltersFollowsTheSourceAndShowsPinnedEntries)
{
    EntriesModel model;
    EntriesFilterProxy proxy;
    proxy.setSourceModel(&model);
    // The tester watches the proxy's signals during the steps below and aborts the run on an
    // inconsistency.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetEntries({ QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Gamma") });
    proxy.SetFilter(QStringLiteral(" A "));
    EXPECT_EQ(Shown(proxy), QStringList({ QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Gamma") }));
    proxy.SetFilter(QStringLiteral("MM"));
    EXPECT_EQ(Shown(proxy), QStringList({ QStringLiteral("Gamma") }));
    // With "mm" in force, the source gains one match and one miss; only "hammer" may come through.
    model.AddEntry(QStringLiteral("hammer"));
    model.AddEntry(QStringLiteral("zeta"));
    EXPECT_EQ(Shown(proxy), QStringList({ QStringLiteral("Gamma"), QStringLiteral("hammer") }));
    // Pinning shows "zeta" although it has no "mm" in it.
    proxy.Pin({ QStringLiteral("zeta") });
    EXPECT_EQ(Shown(proxy), QStringList({ QStringLiteral("Gamma"), QStringLiteral("hammer"), QStringLiteral("zeta") }));
    // Setting the filter again drops the pins, even though "MM" and "mm" are the same filter once
    // lower-cased.
    proxy.SetFilter(QStringLiteral("mm"));
    EXPECT_EQ(Shown(proxy), QStringList({ QStringLiteral("Gamma"), QStringLiteral("hammer") }));
    proxy.SetFilter(QString());
    EXPECT_EQ(proxy.rowCount(), model.rowCount());
}

} // namespace entries_filter_test
