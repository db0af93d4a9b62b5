/*
 * Checks a dialog that turns a flat list of strings into a two-column table of names and values.
 * The tests hand over the strings, then read the columns back through the list's model, so they
 * see the rows in the order the view has them. They cover the pairing, the headers, resizing,
 * sorting, and a last name that has no value.
 */
#include "console/ui/CPropertiesDlg.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CPropertyListDlg.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSizeGrip>

#include <type_traits>

namespace cproperties_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

// Both names must stand for one type, so what is tested here holds for either. Making one a class
// of its own stops the build.
static_assert(std::is_same_v<CPropertyListDlg, CPropertiesDlg>);

// Collects one column from top to bottom. It asks the list's model, so after a sort it returns the
// sorted order.
QStringList column(const CPropertiesDlg& dialog, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = dialog.GetList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

using CPropertiesDlgTest = DialogTest;

TEST_F(CPropertiesDlgTest, OneRowPerPairInTheOrderGiven)
{
    // Even places hold names and odd places values: 0 and 1 make the row Size, 10 KB, and 2 and 3
    // make Owner, root.
    CPropertiesDlg dialog(&mainWindow, &store, QStringLiteral("report.txt"),
        { QStringLiteral("Size"), QStringLiteral("10 KB"), QStringLiteral("Owner"), QStringLiteral("root") });
    // Stays attached until the test ends, so the sort below is checked against the model rules
    // too. It is made after the dialog and so destroyed before it.
    QAbstractItemModelTester tester(dialog.GetList()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Properties: report.txt"));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.GetList()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Property"));
    EXPECT_EQ(dialog.GetList()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    EXPECT_EQ(column(dialog, 0), QStringList({ QStringLiteral("Size"), QStringLiteral("Owner") }));
    EXPECT_EQ(column(dialog, 1), QStringList({ QStringLiteral("10 KB"), QStringLiteral("root") }));
    EXPECT_TRUE(dialog.findChildren<QSizeGrip*>().isEmpty());
    // The list fills the dialog and grows with it.
    EXPECT_EQ(dialog.GetList()->geometry().topLeft(), QPoint(0, 0));
    const QSize before = dialog.GetList()->size();
    // The list is expected to gain 50 x 20 when the dialog gains 49 x 19.
    dialog.resize(dialog.width() + 49, dialog.height() + 19);
    EXPECT_EQ(dialog.GetList()->size(), before + QSize(50, 20));
    // A column click sorts.
    dialog.GetList()->SortByColumn(0, true);
    // Size came first as given, so Owner on top shows that passing true sorts upwards.
    EXPECT_EQ(column(dialog, 0), QStringList({ QStringLiteral("Owner"), QStringLiteral("Size") }));
}

TEST_F(CPropertiesDlgTest, AnOddListGivesTheLastNameAnEmptyValue)
{
    // Three strings still make two rows: the last name is kept and its value reads as empty,
    // rather than the row being dropped or read past the end.
    CPropertiesDlg dialog(&mainWindow, &store, QStringLiteral("x"),
        { QStringLiteral("Size"), QStringLiteral("10 KB"), QStringLiteral("Owner") });
    dialog.show();
    EXPECT_EQ(column(dialog, 0), QStringList({ QStringLiteral("Size"), QStringLiteral("Owner") }));
    EXPECT_EQ(column(dialog, 1), QStringList({ QStringLiteral("10 KB"), QString() }));
}

} // namespace cproperties_dlg_test
