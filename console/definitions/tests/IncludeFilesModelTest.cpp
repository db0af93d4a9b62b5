/*
 * Fills the include files model through setEntries() and checks two things: what its cells return
 * for each role, and which change signals a refill sends. The fixture's spies count inserted,
 * removed, changed and reset signals, and are cleared between steps so that each step is judged
 * alone. The last test puts the model under a list control to see that sorting and selection
 * survive a refill.
 */
#include "console/definitions/IncludeFilesModel.h"

#include "console/ui/CColorListCtrl.h"
#include "console/ui/core/tests/WatchedModelFixture.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace include_files_model_test {

CIncludeFile includeFile(const QString& title, int lines)
{
    CIncludeFile file;
    file.SetTitle(title);
    for (int i = 0; i < lines; ++i)
        file.AddLine(QStringLiteral("line %1").arg(i));
    return file;
}

class IncludeFilesModelTest : public ui::test::WatchedModelFixture<IncludeFilesModel> {
protected:
    QVariant At(int row, int column, int role = Qt::DisplayRole) const
    {
        return m_model.data(m_model.index(row, column), role);
    }
};

TEST_F(IncludeFilesModelTest, OneRowPerIncludeFileWithTitleAndSize)
{
    m_model.setEntries({ includeFile(QStringLiteral("Common"), 3), includeFile(QStringLiteral("Empty"), 0) });
    ASSERT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(m_model.columnCount(), IncludeFilesModel::ColumnCount);
    EXPECT_EQ(m_model.headerData(IncludeFilesModel::TitleColumn, Qt::Horizontal).toString(), QStringLiteral("Title"));
    EXPECT_EQ(m_model.headerData(IncludeFilesModel::SizeColumn, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(At(0, IncludeFilesModel::TitleColumn).toString(), QStringLiteral("Common"));
    EXPECT_EQ(At(0, IncludeFilesModel::SizeColumn).toString(), QStringLiteral("3 lines"));
    EXPECT_EQ(At(1, IncludeFilesModel::SizeColumn).toString(), QStringLiteral("0 lines"));
    // The raw value is the bare number behind "3 lines", which lets a list sort sizes as numbers.
    EXPECT_EQ(At(0, IncludeFilesModel::SizeColumn, ui::RawValueRole).toLongLong(), 3);
    EXPECT_EQ(At(1, IncludeFilesModel::TitleColumn, ui::RawValueRole).toString(), QStringLiteral("Empty"));
    EXPECT_EQ(At(1, IncludeFilesModel::SizeColumn, IncludeFilesModel::EntryIndexRole).toInt(), 1);
    // Going from empty to two rows is announced as one insertion and not as a reset.
    EXPECT_EQ(m_inserted.count(), 1);
    EXPECT_EQ(m_reset.count(), 0);
    EXPECT_EQ(m_changed.count(), 0);
}

TEST_F(IncludeFilesModelTest, ARefillChangesRowsInPlaceWithOneDataChanged)
{
    std::vector<CIncludeFile> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(includeFile(QStringLiteral("File %1").arg(i), i));
    m_model.setEntries(files);
    // Forgets the insertion of the first fill, so that the counts below belong to the refill
    // alone.
    ClearSpies();

    // Rows 1 and 3 change, the last goes.
    files[1].AddLine(QStringLiteral("more"));
    files[3].SetTitle(QStringLiteral("Renamed"));
    files.pop_back();
    m_model.setEntries(files);
    // Rows 1 and 3 differ and row 2 does not, yet one signal spans the range from 1 to 3 over all
    // columns.
    ASSERT_EQ(m_changed.count(), 1);
    const auto topLeft = m_changed[0][0].value<QModelIndex>();
    const auto bottomRight = m_changed[0][1].value<QModelIndex>();
    EXPECT_EQ(topLeft.row(), 1);
    EXPECT_EQ(bottomRight.row(), 3);
    EXPECT_EQ(bottomRight.column(), IncludeFilesModel::ColumnCount - 1);
    ASSERT_EQ(m_removed.count(), 1);
    // The signal's arguments are the parent, the first row and the last row, so indexes 1 and 2
    // both name the single removed row 4.
    EXPECT_EQ(m_removed[0][1].toInt(), 4);
    EXPECT_EQ(m_removed[0][2].toInt(), 4);
    // File 1 began with one line and got one more, hence 2.
    EXPECT_EQ(At(1, IncludeFilesModel::SizeColumn).toString(), QStringLiteral("2 lines"));
    EXPECT_EQ(At(3, IncludeFilesModel::TitleColumn).toString(), QStringLiteral("Renamed"));

    // The same entries again: nothing to tell.
    ClearSpies();
    m_model.setEntries(files);
    EXPECT_EQ(m_changed.count() + m_inserted.count() + m_removed.count() + m_reset.count(), 0);

    // Growing adds rows at the end only.
    files.push_back(includeFile(QStringLiteral("New"), 1));
    files.push_back(includeFile(QStringLiteral("Newer"), 1));
    m_model.setEntries(files);
    ASSERT_EQ(m_inserted.count(), 1);
    // Four rows were left, so the two new ones take rows 4 and 5 in a single insertion.
    EXPECT_EQ(m_inserted[0][1].toInt(), 4);
    EXPECT_EQ(m_inserted[0][2].toInt(), 5);
    EXPECT_EQ(m_changed.count(), 0);

    m_model.setEntries({});
    EXPECT_EQ(m_model.rowCount(), 0);
}

TEST_F(IncludeFilesModelTest, TheListSortsSizesAsNumbersAndKeepsItsSelectionOverARefill)
{
    ui::CColorListCtrl list;
    list.SetSourceModel(&m_model);
    std::vector<CIncludeFile> files { includeFile(QStringLiteral("Ten"), 10), includeFile(QStringLiteral("Nine"), 9),
        includeFile(QStringLiteral("Hundred"), 100) };
    m_model.setEntries(files);

    list.SortByColumn(IncludeFilesModel::SizeColumn, true);
    list.SelectByColumnText({ QStringLiteral("Ten"), QStringLiteral("Hundred") }, IncludeFilesModel::TitleColumn);
    // Sorted as numbers the sizes run 9, 10, 100, so "Ten" is at row 1 of the list and row 0 shows
    // source row 1, "Nine". Sorted as text, "9 lines" would come last.
    EXPECT_EQ(list.GetSelectedTexts(IncludeFilesModel::TitleColumn),
        (QStringList { QStringLiteral("Ten"), QStringLiteral("Hundred") }));
    EXPECT_EQ(list.GetFirstSelected(), 1);
    EXPECT_EQ(list.SourceRow(0), 1);

    // "Ten" grows past "Hundred": it moves and stays selected.
    for (int i = 0; i < 100; ++i)
        files[0].AddLine(QString());
    m_model.setEntries(files);
    // "Ten" now has 10 + 100 = 110 lines and moves behind "Hundred". The selection follows the
    // entries, not the row numbers, and source row 0 ends up at list row 2.
    EXPECT_EQ(list.GetSelectedTexts(IncludeFilesModel::SizeColumn),
        (QStringList { QStringLiteral("100 lines"), QStringLiteral("110 lines") }));
    EXPECT_EQ(list.SourceRow(2), 0);
}

} // namespace include_files_model_test
} // namespace tw::definitions
