/*
 * Checks a pair of arrow buttons that step the number in a neighbouring line edit, called its
 * buddy. A small window struct wires the two together, and the tests step by call, by mouse and by
 * keyboard, then read the edit's text. The number lives in that text: a step reads it, brings it
 * into the range, moves it and writes it back, while typing by itself changes nothing.
 */
#include "console/ui/CSpinButtonCtrl.h"

#include "console/ui/tests/AccessibleAudit.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tw::ui {
namespace c_spin_button_ctrl_test {

// A shown window with a number edit and its arrows over that range.
struct SpinWindow {
    SpinWindow(qint64 lower, qint64 upper)
    {
        // The buddy is set before the range and before the window is shown.
        spin->SetBuddy(buddy);
        spin->SetRange(lower, upper);
        spin->setGeometry(100, 0, 16, 20);
        window.show();
    }
    // Comes first because the two children take its address when they are built. It owns them and
    // deletes them.
    QWidget window;
    QLineEdit* buddy = new QLineEdit(&window);
    CSpinButtonCtrl* spin = new CSpinButtonCtrl(&window);
};

TEST(CSpinButtonCtrlTest, StepsStayInTheRangeAndLeaveTypedNumbersAlone)
{
    SpinWindow shown(1, 9999);
    QLineEdit* buddy = shown.buddy;
    CSpinButtonCtrl* spin = shown.spin;

    // The text in the edit, the signed steps to take, and the text expected afterwards.
    struct Row {
        const char* typed;
        int steps;
        const char* shown;
    };
    // The number is brought into the range before the step as well as after: 12000 becomes 9999,
    // and one down gives 9998. Empty or unreadable text counts as the lower end, so one up from ""
    // gives 2 and one down from "abc" stays at 1.
    const Row rows[] = {
        { "5", 1, "6" },
        { "5", -1, "4" },
        { "1", -1, "1" },
        { "9999", 1, "9999" },
        { "12000", 1, "9999" },
        { "12000", -1, "9998" },
        { "", 1, "2" },
        { "abc", -1, "1" },
    };
    for (const Row& row : rows) {
        buddy->setText(QString::fromLatin1(row.typed));
        spin->StepBy(row.steps);
        EXPECT_EQ(buddy->text(), QLatin1StringView(row.shown)) << row.typed << " " << row.steps;
    }
    // A number out of range stays as typed until a step is taken.
    buddy->setText(QStringLiteral("12000"));
    EXPECT_EQ(buddy->text(), QStringLiteral("12000"));
    buddy->setText(QStringLiteral("7"));
    // One click up makes 7 into 8, and two down bring it to 6.
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("8"));
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("6"));
}

// The arrows take no focus, so the buddy's Up and Down keys step for a
// keyboard user; a screen reader names the arrows.
TEST(CSpinButtonCtrlTest, TheBuddysArrowKeysStepAndTheArrowsAreNamed)
{
    SpinWindow shown(1, 3);
    QLineEdit* buddy = shown.buddy;
    CSpinButtonCtrl* spin = shown.spin;
    // The edit is the one fault reported, so both arrows must have names; a nameless arrow would
    // change the string.
    EXPECT_EQ(test::AccessibleFaults(shown.window), "QLineEdit has no name") << "only the test's own unlabelled field";

    // Starts one below the top, so the first Up reaches 3 and the second has to stay there. The
    // three Downs go 2, 1 and 1 again.
    buddy->setText(QStringLiteral("2"));
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), QStringLiteral("3"));
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), QStringLiteral("3"));
    QTest::keyClick(buddy, Qt::Key_Down);
    QTest::keyClick(buddy, Qt::Key_Down);
    QTest::keyClick(buddy, Qt::Key_Down);
    EXPECT_EQ(buddy->text(), QStringLiteral("1"));
    QTest::keyClick(buddy, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(buddy->text(), QStringLiteral("1")) << "Shift+Up is the field's own selection key";

    // The edit holds 1, the lower end, so an Up that still stepped would show as 2.
    spin->setEnabled(false);
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), QStringLiteral("1")) << "disabled arrows do not step";
}

} // namespace c_spin_button_ctrl_test
} // namespace tw::ui
