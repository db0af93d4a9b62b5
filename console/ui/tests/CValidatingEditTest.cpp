#include "console/ui/CValidatingEdit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tw::ui {
namespace cvalidating_edit_test {

TEST(CValidatingEdit, TypedDigitsFillTheMaskAndLettersAreRefused)
{
    CValidatingEdit edit;
    edit.SetFormat(QStringLiteral("#.##"), QStringLiteral("0.00"));
    EXPECT_EQ(edit.text(), QStringLiteral("0.00"));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("125"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.25"));
    EXPECT_EQ(edit.cursorPosition(), 4);
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), QStringLiteral("1.25"));
}

TEST(CValidatingEdit, BackspaceKeepsTheLiteralAndDeleteShowsThePrompt)
{
    CValidatingEdit edit;
    edit.SetFormat(QStringLiteral("### 2#:5#:5#"), QStringLiteral("__0 00:00:00"));
    edit.SetText(QStringLiteral("  1 12:34:56"));
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_9); // the tens of the hours take 0-2 only
    EXPECT_EQ(edit.text(), QStringLiteral("  1 12:34:56"));

    edit.setCursorPosition(7);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("  1 12:34:56"));
    EXPECT_EQ(edit.cursorPosition(), 6);

    edit.setCursorPosition(7);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("  1 12:04:56"));
    EXPECT_EQ(edit.cursorPosition(), 8);
}

TEST(CValidatingEdit, TypingOverASelectionChangesOnlyOnePosition)
{
    CValidatingEdit edit;
    edit.SetFormat(QStringLiteral("#.##"), QStringLiteral("0.00"));
    edit.SetText(QStringLiteral("1.25"));
    edit.setSelection(0, 4);
    QTest::keyClick(&edit, Qt::Key_7);
    EXPECT_EQ(edit.text(), QStringLiteral("7.25"));
    EXPECT_EQ(edit.cursorPosition(), 2);
}

} // namespace cvalidating_edit_test
} // namespace tw::ui
