// The display's table model over a generic format through refreshes that add,
// change and remove rows.

#include "console/display/DisplayRowsModel.h"

#include "console/display/CellPools.h"
#include "console/display/tests/DisplayTestData.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tw::display {
namespace display_rows_model_test {

QStringList S(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

class DisplayRowsModelTest : public ::testing::Test {
protected:
    // The view's order: the model comes over the format before the display's
    // columns are set.
    DisplayRowsModelTest()
    {
        test::SetUpGeneric(m_format, m_definition);
        // Brings the columns set on the format since the model was made into the model; until a
        // Refresh it keeps its old shape.
        m_model.Refresh();
    }

    // Replaces the rows of one agent; an empty list removes them. The pools are locked while the
    // format rebuilds its cells, and the lock is released before the model compares its rows with
    // the format's.
    void Refresh(std::uint32_t agent, const QString& name, const QStringList& lines)
    {
        {
            const CellPoolLock lock;
            test::Reply(m_format, agent, name, lines);
        }
        m_model.Refresh();
    }

    // With the agent in front this makes three columns: Agent, Name and Size. Neither of the two
    // is marked unique, so an entry's key is its agent alone, which the tests of persistent
    // indexes depend on.
    customdisplay::CCusDspDef m_definition = test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size", kSortNumber } });
    CDspGenericFormat m_format;
    DisplayRowsModel m_model { m_format };
    // Declared last, so the model exists before it is watched and the watching ends first. It
    // checks the model's signals and indexes on each change and aborts the run on a violation.
    QAbstractItemModelTester m_tester { &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

TEST_F(DisplayRowsModelTest, RefreshesAddChangeAndRemoveRows)
{
    // The spies are made after the fixture's own Refresh, so the columns it added do not count.
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(m_model.columnCount(), 3);
    EXPECT_EQ(m_model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));

    // A line "@" ends a row and "&T" colours the row it stands in. The first row gets text colour
    // 1, while the second has no colours and reports -1. The size keeps its text "10 MB" and gives
    // the leading 10 as its raw value.
    Refresh(0, QStringLiteral("srv1"), S({ "NA : a", "SZ : 10 MB", "&T : 1 0 0", "@", "NA : b", "@" }));
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(m_model.index(0, 0).data().toString(), QStringLiteral("srv1"));
    EXPECT_EQ(m_model.index(0, 2).data().toString(), QStringLiteral("10 MB"));
    EXPECT_EQ(m_model.index(0, 2).data(ui::RawValueRole).toUInt(), 10u);
    EXPECT_EQ(m_model.index(0, 1).data(DisplayRowsModel::TextColourRole).toInt(), 1);
    EXPECT_EQ(m_model.index(1, 1).data(DisplayRowsModel::BackColourRole).toInt(), -1);

    // From two rows to three: the first two are changed in place and one is inserted, which makes
    // the second insertion signal.
    Refresh(0, QStringLiteral("srv1"), S({ "NA : c", "@", "NA : d", "@", "NA : e", "@" }));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(m_model.index(2, 1).data().toString(), QStringLiteral("e"));

    // From three rows to one: the two surplus rows go in one removal.
    Refresh(0, QStringLiteral("srv1"), S({ "NA : only", "@" }));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(m_model.rowCount(), 1);
    EXPECT_EQ(m_model.index(0, 1).data().toString(), QStringLiteral("only"));
    EXPECT_EQ(changed.count(), 3) << "one dataChanged per refresh";
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(DisplayRowsModelTest, ColumnsFollowTheLayout)
{
    QSignalSpy removedColumns(&m_model, &QAbstractItemModel::columnsRemoved);
    // Titles that are not listed are hidden. Name drops out and Size moves ahead of Agent, so the
    // model has to remove a column and refresh the headings.
    m_format.SetColumnOrderByTitle(S({ "Size", "Agent" }));
    m_model.Refresh();
    EXPECT_EQ(removedColumns.count(), 1);
    ASSERT_EQ(m_model.columnCount(), 2);
    EXPECT_EQ(m_model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Size"));
}

TEST_F(DisplayRowsModelTest, PersistentIndexesFollowTheirEntriesThroughSortsAndRefreshes)
{
    Refresh(0, QStringLiteral("srv1"), S({ "NA : b", "@", "NA : a", "@", "NA : c", "@" }));
    const QPersistentModelIndex a(m_model.index(1, 1));
    // Taken in the Size column, which is empty here, to show that an index keeps its column as
    // well as its row.
    const QPersistentModelIndex c(m_model.index(2, 2));
    ASSERT_EQ(a.data().toString(), QStringLiteral("a"));

    // Sorts descending by name, so b, a, c becomes c, b, a: a moves from row 1 to 2 and c from 2
    // to 0.
    m_format.SortByColumn(1, true, true);
    m_model.Refresh();
    EXPECT_EQ(a.row(), 2);
    EXPECT_EQ(a.data().toString(), QStringLiteral("a"));
    EXPECT_EQ(c.row(), 0);
    EXPECT_EQ(c.column(), 2);

    // Another agent's rows come and go around them.
    Refresh(1, QStringLiteral("srv2"), S({ "NA : d", "@", "NA : 0", "@" }));
    ASSERT_EQ(m_model.rowCount(), 5);
    EXPECT_EQ(m_model.index(a.row(), 1).data().toString(), QStringLiteral("a"));
    // Ascending now, with the rows of both agents mixed: the indexes have to find their entries
    // among those of srv2.
    m_format.SortByColumn(1, false, true);
    m_model.Refresh();
    EXPECT_EQ(a.data().toString(), QStringLiteral("a"));
    EXPECT_EQ(m_model.index(c.row(), 1).data().toString(), QStringLiteral("c"));
    // Removes both srv2 rows, which the sort has put around those of srv1.
    Refresh(1, QStringLiteral("srv2"), {});
    ASSERT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(a.data().toString(), QStringLiteral("a"));
    EXPECT_EQ(m_model.index(c.row(), 1).data().toString(), QStringLiteral("c"));
}

TEST_F(DisplayRowsModelTest, AnEntryThatMovesToTheRowOfOneThatIsGoneTakesItsPlace)
{
    Refresh(0, QStringLiteral("srv1"), S({ "NA : a", "@" }));
    Refresh(1, QStringLiteral("srv2"), S({ "NA : b", "@" }));
    const QPersistentModelIndex a(m_model.index(0, 1));
    const QPersistentModelIndex b(m_model.index(1, 1));
    // The reply makes new entries for srv1, after srv2's; srv1's one row is
    // found again by its key, the agent.
    Refresh(0, QStringLiteral("srv1"), S({ "NA : a", "@" }));
    // The rows have swapped: b now stands in row 0, where the old entry of srv1 was. Its index
    // must survive although the entry that held this row is gone, and a must move to the new entry
    // in row 1.
    ASSERT_EQ(m_model.index(0, 1).data().toString(), QStringLiteral("b"));
    EXPECT_EQ(b.row(), 0);
    EXPECT_EQ(a.row(), 1);
    EXPECT_EQ(a.data().toString(), QStringLiteral("a"));
    // With the entries gone and no new ones under their keys, the indexes become invalid instead
    // of pointing at another row.
    Refresh(1, QStringLiteral("srv2"), {});
    Refresh(0, QStringLiteral("srv1"), {});
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(b.isValid());
}

TEST_F(DisplayRowsModelTest, AnEntryMadeAnewIsFoundByItsKeyOrLetGo)
{
    // Only the agent is a key here: srv1's rows share it, srv2's one row has
    // its own.
    Refresh(0, QStringLiteral("srv1"), S({ "NA : a", "@", "NA : b", "@" }));
    Refresh(1, QStringLiteral("srv2"), S({ "NA : c", "@" }));
    const QPersistentModelIndex b(m_model.index(1, 1));
    const QPersistentModelIndex c(m_model.index(2, 1));
    // srv2 has one row before and after, so its key is unique and the index moves on to the new
    // entry although the text is different.
    Refresh(1, QStringLiteral("srv2"), S({ "NA : c2", "@" }));
    // A row with the text "b" is still there, but matching goes by key and not by text. All three
    // new rows have the key srv1, so there is nothing to tell which one the index meant.
    Refresh(0, QStringLiteral("srv1"), S({ "NA : new", "@", "NA : a", "@", "NA : b", "@" }));
    ASSERT_EQ(m_model.rowCount(), 4);
    EXPECT_FALSE(b.isValid()) << "a key two rows share names neither";
    ASSERT_TRUE(c.isValid());
    EXPECT_EQ(c.data().toString(), QStringLiteral("c2"));
}

} // namespace display_rows_model_test
} // namespace tw::display
