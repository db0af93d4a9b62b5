/*
 * Checks the model that lists definitions in columns: how titles and detail texts are laid out,
 * and where the extra row for a new entry ends up under a sort proxy. Each test sets the columns
 * first and then loads the same two entries.
 */
#include "console/definitions/DefinitionsManagerModel.h"

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definitions_manager_model_test {

// The lists run in parallel: one position in all of them describes one entry. The second entry has
// no details and no folder.
ManagerEntries Entries()
{
    ManagerEntries entries;
    entries.titles = { QStringLiteral("Disk"), QStringLiteral("Apache") };
    entries.details = { QStringLiteral("first{{=}}second"), QString() };
    entries.folders = { QStringLiteral("Servers"), QString() };
    entries.itemData = { 0, 1 };
    return entries;
}

TEST(DefinitionsManagerModelTest, DetailTitlesAndTextsSplitIntoColumns)
{
    DefinitionsManagerModel model;
    // The tester checks the model's signals and indexes on every change and aborts the run on a
    // breach. It is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Title, folder and two detail titles make four columns, so "Enabled" is column 3.
    model.SetColumns(QStringLiteral("Folder"), QStringLiteral("@Type,Enabled"));
    EXPECT_EQ(model.FolderColumn(), 1);
    EXPECT_EQ(model.FirstDetailColumn(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Enabled"));

    model.SetEntries(Entries(), false);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Servers"));
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("first"));
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("second"));
    EXPECT_EQ(model.index(1, 0).data(ui::ImageIndexRole).toInt(), DefinitionsManagerModel::kEntryImage);

    // Without a folder title the details start at column 1, and with no detail titles that column
    // is headed "Comment".
    model.SetColumns(std::nullopt, QString());
    EXPECT_EQ(model.FolderColumn(), -1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Comment"));
    model.SetColumns(std::nullopt, QStringLiteral("Type"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Type"));
}

TEST(DefinitionsManagerModelTest, TheNewEntryRowSortsFirstEitherWay)
{
    DefinitionsManagerModel model;
    model.SetColumns(QStringLiteral("Folder"), QString());
    QSortFilterProxyModel proxy;
    proxy.setSortRole(ui::RawValueRole);
    proxy.setSourceModel(&model);
    model.SetSortProxy(&proxy);
    // The flag adds the new entry as source row 0. EntryCount leaves it out, and its item data of
    // -1 keeps it apart from the entries' 0 and 1.
    model.SetEntries(Entries(), true);
    ASSERT_EQ(model.EntryCount(), 2);
    EXPECT_EQ(model.index(0, 0).data(DefinitionsManagerModel::ItemDataRole).toLongLong(), -1);
    EXPECT_EQ(model.index(0, 0).data(ui::ImageIndexRole).toInt(), DefinitionsManagerModel::kNewEntryImage);
    for (const int column : { 0, 1, 2 })
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            // A descending sort reverses the comparison, so a fixed sort value would put the row
            // first one way and last the other.
            proxy.sort(column, order);
            EXPECT_EQ(proxy.index(0, 0).data().toString(), QStringLiteral("New Entry")) << column << order;
        }
}

} // namespace definitions_manager_model_test
} // namespace tw::definitions
