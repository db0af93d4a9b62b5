#include "console/ui/CSpinButtonCtrl.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tw::ui {
namespace c_spin_button_ctrl_test {

TEST(CSpinButtonCtrlTest, StepsStayInTheRangeAndLeaveTypedNumbersAlone)
{
    QWidget window;
    auto* buddy = new QLineEdit(&window);
    auto* spin = new CSpinButtonCtrl(&window);
    spin->SetBuddy(buddy);
    spin->SetRange(1, 9999);
    spin->setGeometry(100, 0, 16, 20);
    window.show();

    struct Row {
        const char* typed;
        int steps;
        const char* shown;
    };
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
    buddy->setText(QStringLiteral("12000"));
    EXPECT_EQ(buddy->text(), QStringLiteral("12000"));
    buddy->setText(QStringLiteral("7"));
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("8"));
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("6"));
}

} // namespace c_spin_button_ctrl_test
} // namespace tw::ui
