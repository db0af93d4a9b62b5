/*
 * Checks a list model of plain texts: refilling, sorted insertion, searching and editing. Refills
 * get the closest look, since views keep their selection and scroll position only if the model
 * sends narrow row signals instead of a reset. A model tester is attached in the tests that change
 * rows and aborts on inconsistent signals.
 */
#include "console/ui/core/EntriesModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace entries_model_test {

using namespace tw::ui;

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

TEST(EntriesModel, RefillKeepsTheRowsItCanAndSendsOneDataChanged)
{
    EntriesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetEntries(Texts({ "a", "b", "c", "d" }));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Row 0 is equal and stays, rows 1 and 2 change in one range, and row 3 is removed.
    model.SetEntries(Texts({ "a", "x", "y" }));
    EXPECT_EQ(model.Entries(), Texts({ "a", "x", "y" }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    model.SetEntries(Texts({ "a", "x", "y", "z", "w" }));
    EXPECT_EQ(inserted.count(), 1);
    // The spies add up over both refills, so a count still at 1 means that the pure growth by "z"
    // and "w" sent no dataChanged.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST(EntriesModel, PersistentIndexesFollowTheirEntriesThroughARefill)
{
    EntriesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetEntries(Texts({ "c", "x", "x", "gone", "lost" }));
    const QPersistentModelIndex c(model.index(0));
    const QPersistentModelIndex secondX(model.index(2));
    const QPersistentModelIndex gone(model.index(3));
    const QPersistentModelIndex lost(model.index(4));

    // "c" moves from row 0 to 1 and the two "x" from 1 and 2 to 2 and 3. The second "x" thereby
    // takes the row of "gone", whose index becomes invalid. Row 4 receives the new text "y", which
    // no old entry claims, so the index of "lost" stays there and now refers to "y".
    model.SetEntries(Texts({ "b", "c", "x", "x", "y" }));
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(secondX.row(), 3) << "equal entries keep their order";
    EXPECT_FALSE(gone.isValid()) << "an entry moved to the row of an entry that is gone";
    EXPECT_EQ(lost.row(), 4) << "no entry moved to the row of this one";
    // One "x" is left and goes to the first of the old pair, so the index of the second has
    // nowhere to go.
    model.SetEntries(Texts({ "c", "x" }));
    EXPECT_EQ(c.row(), 0);
    EXPECT_FALSE(secondX.isValid()) << "the second x is gone with its row";
    EXPECT_FALSE(lost.isValid());
    model.SetEntries({});
    EXPECT_FALSE(c.isValid());
}

TEST(EntriesModel, SortedModelSortsNewEntriesInCaseIgnored)
{
    EntriesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetSorted(true);
    for (const char* text : { "pear", "Apple", "banana", "apple" })
        model.AddEntry(QString::fromLatin1(text));
    // "Apple" and "apple" are equal when case is ignored, so they stay in the order they were
    // added.
    EXPECT_EQ(model.Entries(), Texts({ "Apple", "apple", "banana", "pear" }));
    model.SetSorted(false);
    // Unsorted, the entry goes to the end at row 4; sorting would have put it before "pear" at 3.
    EXPECT_EQ(model.AddEntry(QStringLiteral("cherry")), 4);
}

TEST(EntriesModel, FindStringSearchesAfterTheRowAndWraps)
{
    EntriesModel model;
    model.SetEntries(Texts({ "Alpha", "beta", "alp", "Gamma", "ALP" }));
    struct Case {
        int after;
        const char* text;
        int row;
    };
    // The search first looks for an entry equal but for case, over the whole wrapped round, and
    // takes a prefix match only if there is none. From -1, "alp" therefore skips "Alpha" on row 0
    // and gives row 2.
    const Case cases[] = {
        { -1, "alp", 2 }, // an equal entry wins over a longer one
        { 2, "alp", 4 }, { 4, "alp", 2 }, // wraps round
        { -1, "al", 0 }, // prefix, case ignored
        { 0, "AL", 2 }, { 0, "g", 3 }, { -1, "delta", -1 },
        { 0, "Alpha", 0 }, // the row after which the search starts is searched last
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.FindString(c.after, QString::fromLatin1(c.text)), c.row) << c.after << " " << c.text;
    EntriesModel empty;
    EXPECT_EQ(empty.FindString(-1, QStringLiteral("a")), -1);
}

TEST(EntriesModel, EditsInPlaceOnlyWhenEditable)
{
    EntriesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetHeading(QStringLiteral("Available"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Available"));
    ASSERT_TRUE(model.insertRows(0, 2));
    EXPECT_FALSE(model.flags(model.index(0)).testFlag(Qt::ItemIsEditable));
    model.SetEditable(true);
    EXPECT_TRUE(model.flags(model.index(0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.setData(model.index(1), QStringLiteral("line")));
    // Inserted rows start as empty texts, so the row that was not edited reads "".
    EXPECT_EQ(model.Entries(), Texts({ "", "line" }));
    // Two rows exist, so 2 is just past the end and must be refused.
    EXPECT_FALSE(model.RemoveEntry(2));
    EXPECT_TRUE(model.RemoveEntry(0));
    EXPECT_EQ(model.Entries(), Texts({ "line" }));
}

} // namespace entries_model_test
