/*
 * Checks how export tables are filled from a Qt item model with its selection, and from plain
 * column arrays. On both paths cell texts go through an icon lookup that turns "#BMP(n)" into an
 * icon name, while header texts stay as they are. A small lookup class stands in for the icon
 * table, so the expected names depend only on this code.
 */
#include "console/html/ExportSources.h"

#include "console/html/DisplayIconLookup.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <utility>

namespace export_sources_test {

using namespace tw::html;

// A part of the display icon table, in table order.
class SomeDisplayIcons final : public DisplayIconLookup {
public:
    // The first entry with the number wins, so 193 gives "event_information" although
    // "information" has the same number. An unknown number gives a null string, and the test below
    // expects such a cell to keep its text.
    QString FindDisplayIconName(int bitmap) const override
    {
        const std::pair<const char*, int> table[]
            = { { "event_information", 193 }, { "information", 193 }, { "led_green", 695 } };
        for (const auto& [name, number] : table)
            if (number == bitmap)
                return QString::fromLatin1(name);
        return {};
    }
};

TEST(ExportSourcesTest, IconCellsBecomeTheFirstIconNameOfTheirBitmap)
{
    const SomeDisplayIcons icons;
    // The prefix must stand at the very start and in capitals, but the closing bracket may be
    // missing. 99999999999 does not fit a 32-bit int, so that cell stays text just as one without
    // a number does.
    const std::pair<const char*, const char*> cases[] = {
        { "#BMP(193)", "event_information" },
        { "#BMP(695)", "led_green" },
        { "#BMP(999)", "#BMP(999)" },
        { "#BMP(193", "event_information" },
        { "#BMP(x)", "#BMP(x)" },
        { "#bmp(193)", "#bmp(193)" },
        { " #BMP(193)", " #BMP(193)" },
        { "#BMP(99999999999)", "#BMP(99999999999)" },
    };
    for (const auto& [cell, expected] : cases)
        EXPECT_EQ(ExportCellText(QString::fromLatin1(cell), icons), QString::fromLatin1(expected)) << cell;
    EXPECT_EQ(ExportCellText(QStringLiteral("#BMP(193)"), NoDisplayIcons()), QStringLiteral("#BMP(193)"));
}

TEST(ExportSourcesTest, AModelGivesHeadersAlignmentsCellsAndWholeSelectedRows)
{
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("#BMP(193)") });
    // The value also carries a vertical flag, so the column is recognised as right-aligned only if
    // the horizontal part is looked at by itself.
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    model.setHeaderData(2, Qt::Horizontal, int(Qt::AlignHCenter), Qt::TextAlignmentRole);
    for (int row = 0; row < 3; ++row) {
        // The model takes ownership of the items, so nothing here deletes them.
        model.setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QString::number(row * 10)));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("#BMP(193)")));
    }
    QItemSelectionModel selection(&model);
    // NoUpdate moves the current cell to row 0 without selecting anything there.
    selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);
    selection.select(model.index(1, 1), QItemSelectionModel::Select);
    // The Rows flag extends the selection from this one cell to all three columns of row 2.
    selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const ExportTable table = TableFromModel(model, &selection, SomeDisplayIcons());
    EXPECT_EQ(
        table.headers, (QStringList { QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("#BMP(193)") }));
    EXPECT_EQ(table.alignments,
        (QList<ColumnAlignment> { ColumnAlignment::Left, ColumnAlignment::Right, ColumnAlignment::Centre }));
    EXPECT_EQ(table.RowCount(), 3);
    // With three columns, row 1 starts at index 1 * 3 = 3.
    EXPECT_EQ(table.cells.mid(3, 3),
        (QStringList { QStringLiteral("row 1"), QStringLiteral("10"), QStringLiteral("event_information") }));
    EXPECT_FALSE(table.IsSelected(0)) << "the current cell does not count";
    EXPECT_FALSE(table.IsSelected(1)) << "one cell is no row";
    EXPECT_TRUE(table.IsSelected(2));
    EXPECT_TRUE(HasSelectedRows(&selection));

    // Row 2 is still fully selected at this point and would keep HasSelectedRows true.
    selection.clearSelection();
    selection.select(model.index(1, 1), QItemSelectionModel::Select);
    EXPECT_FALSE(HasSelectedRows(&selection));
    EXPECT_FALSE(HasSelectedRows(nullptr));
}

TEST(ExportSourcesTest, ColumnArraysGiveWholeRowsAndTheirAlignmentCodes)
{
    // Four cells over three columns make one whole row, so "left over" is dropped. The two codes
    // cover the first two columns, and the third becomes left-aligned.
    const ExportTable table = TableFromColumns({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
        { QStringLiteral("1"), QStringLiteral("#BMP(695)"), QStringLiteral("3"), QStringLiteral("left over") },
        { 1, 2 }, SomeDisplayIcons());
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.cells, (QStringList { QStringLiteral("1"), QStringLiteral("led_green"), QStringLiteral("3") }));
    EXPECT_EQ(table.alignments,
        (QList<ColumnAlignment> { ColumnAlignment::Right, ColumnAlignment::Centre, ColumnAlignment::Left }));
    EXPECT_TRUE(table.selected.isEmpty());
}

} // namespace export_sources_test
