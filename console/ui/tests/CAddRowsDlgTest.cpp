/*
 * Drives the dialog that asks how many rows to add and where. The tests find the controls by their
 * object names, which are the control ids, and work them with keys and mouse clicks. The count
 * lives in the edit field; the scroll bar serves as its up and down arrows, and the getters are
 * read after the dialog is accepted.
 */
#include "console/ui/CAddRowsDlg.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace cadd_rows_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

class CAddRowsDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base sets up first, as the dialog is then shown over its main window.
        DialogTest::SetUp();
        dialog.show();
    }

    QLineEdit* rows() const { return dialog.findChild<QLineEdit*>(QStringLiteral("1040")); }
    QScrollBar* spin() const { return dialog.findChild<QScrollBar*>(QStringLiteral("1063")); }
    QRadioButton* radio(int id) const { return dialog.findChild<QRadioButton*>(QString::number(id)); }
    void add() { QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton); }

    // Lowest count, highest count and initial count, as the scroll bar's limits below show.
    CAddRowsDlg dialog { &mainWindow, 1, 99, 1 };
};

TEST_F(CAddRowsDlgTest, OpensOnTheInitialCountAtTheTop)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Rows"));
    EXPECT_EQ(rows()->text(), QStringLiteral("1"));
    // The arrows hold the count negated.
    EXPECT_EQ(spin()->minimum(), -99);
    // A scroll bar's upper arrow lowers its value. With the sign turned round, that arrow raises
    // the count: from -2 to -3 is from 2 rows to 3.
    EXPECT_EQ(spin()->maximum(), -1);
    EXPECT_EQ(spin()->value(), -1);
    EXPECT_TRUE(radio(CAddRowsDlg::IDC_TOP)->isChecked());
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("1"))->text(), QStringLiteral("Add"));
    // Room for the radio buttons' texts.
    EXPECT_EQ(dialog.size(), DialogUnits::size(QSize(130, 87)));
    // Centred over the owner.
    const QPoint off = dialog.geometry().center() - ownerClient().center();
    // A few pixels are allowed for the rounding of the two centres.
    EXPECT_LE(std::abs(off.x()) + std::abs(off.y()), 4);
}

TEST_F(CAddRowsDlgTest, AddAtTheBottomWithTheArrows)
{
    rows()->setFocus();
    QTest::keyClick(rows(), Qt::Key_Up);
    QTest::keyClick(rows(), Qt::Key_Up);
    EXPECT_EQ(rows()->text(), QStringLiteral("3"));
    QTest::keyClick(rows(), Qt::Key_Down);
    EXPECT_EQ(rows()->text(), QStringLiteral("2"));
    // The arrow at the top of the up-down counts up too.
    QTest::mouseClick(spin(), Qt::LeftButton, {}, QPoint(spin()->width() / 2, 2));
    EXPECT_EQ(rows()->text(), QStringLiteral("3"));
    QTest::mouseClick(radio(CAddRowsDlg::IDC_BOTTOM), Qt::LeftButton);
    add();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCount(), 3);
    EXPECT_FALSE(dialog.IsAtTop());
    // The place as a number: 1 when the rows go to the bottom.
    EXPECT_EQ(dialog.GetWhere(), 1);
}

TEST_F(CAddRowsDlgTest, TypedCountsAreTakenAsTyped)
{
    struct Case {
        const char* typed;
        QString text;
        int count;
    };
    const Case cases[] = {
        { "150", QStringLiteral("150"), 150 }, // beyond the arrows' range
        { "1234", QStringLiteral("123"), 123 }, // three digits at most
        { "4x2", QStringLiteral("42"), 42 }, // digits only
        { "", QString(), 0 },
    };
    // Each case has its own dialog, as accept closes it. The limits of 1 and 99 bind the arrows
    // alone: 150 is kept, and an empty field gives 0, not the lowest or the initial count.
    for (const Case& c : cases) {
        CAddRowsDlg typed(&mainWindow, 1, 99, 5);
        typed.show();
        auto* edit = typed.findChild<QLineEdit*>(QStringLiteral("1040"));
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), c.text) << c.typed;
        typed.accept();
        EXPECT_EQ(typed.GetCount(), c.count) << c.typed;
        // The radio buttons were not touched, so the place is still the top.
        EXPECT_TRUE(typed.IsAtTop());
    }
}

// The arrows must start from the text in the field. Stepping from their own last position, 1,
// would give 2 instead of 41.
TEST_F(CAddRowsDlgTest, TheArrowsStepOnFromATypedCount)
{
    rows()->clear();
    QTest::keyClicks(rows(), QStringLiteral("40"));
    QTest::keyClick(rows(), Qt::Key_Up);
    EXPECT_EQ(rows()->text(), QStringLiteral("41"));
}

} // namespace cadd_rows_dlg_test
