/*
 * Checks a line edit that holds its text to a mask, where typing overwrites positions and erasing
 * brings back the prompt's characters. SetFormat gives the mask and the prompt, SetText the stored
 * value, and the caret or selection is placed last, just before the input. Keys, paste, drop and
 * cut are then sent as events, and text and caret are compared with the expected result. Table
 * rows get a fresh edit, so no row inherits the state of the one before.
 */
#include "console/ui/CValidatingEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace tw::ui {
namespace cvalidating_edit_test {

TEST(CValidatingEdit, TypedDigitsFillTheMaskAndLettersAreRefused)
{
    CValidatingEdit edit;
    edit.SetFormat(QStringLiteral("#.##"), QStringLiteral("0.00"));
    EXPECT_EQ(edit.text(), QStringLiteral("0.00"));
    edit.setCursorPosition(0);
    // The 1 goes to position 0 and the caret steps over the point, so 2 and 5 land at positions 2
    // and 3 and the caret ends at 4.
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

    // Position 6 is the colon, a literal of the mask, so Backspace from 7 moves the caret over it
    // and erases nothing.
    edit.setCursorPosition(7);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("  1 12:34:56"));
    EXPECT_EQ(edit.cursorPosition(), 6);

    // Position 7 holds the 3 of "34". Delete puts the prompt's character for that position there,
    // a 0, and moves on to 8.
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
    // The 7 replaces position 0 alone and the rest of the selection survives; the caret then skips
    // the point and stops at 2.
    edit.setSelection(0, 4);
    QTest::keyClick(&edit, Qt::Key_7);
    EXPECT_EQ(edit.text(), QStringLiteral("7.25"));
    EXPECT_EQ(edit.cursorPosition(), 2);
}

TEST(CValidatingEdit, APastedTextGoesInAsIfTyped)
{
    struct Row {
        const char* mask;
        const char* prompt;
        const char* stored;
        int from;
        int to; // the selection pasted over; from == to: the caret
        const char* pasted;
        const char* shown;
        int caret;
    };
    // The field's own text, copied from another field, comes back whole;
    // characters a position refuses (the point, a line end) are left out.
    const Row rows[] = {
        { "#.##", "0.00", "0.00", 0, 0, "1.25", "1.25", 4 },
        { "#.##", "0.00", "3.50", 0, 4, "1.25\r\n", "1.25", 4 },
        { "#.##", "0.00", "3.50", 2, 2, "75", "3.75", 4 },
        { "#.##", "0.00", "3.50", 0, 0, "ab", "3.50", 0 },
        { "### 2#:5#:5#", "__0 00:00:00", "__0 00:00:00", 0, 0, "012 12:30:00", "012 12:30:00", 12 },
        { "### 2#:5#:5#", "__0 00:00:00", "__0 00:00:00", 5, 5, "93", "__0 09:30:00", 8 },
    };
    // In the last row 9 fills the units of the hours at position 5, the caret skips the colon at
    // 6, and 3 fills the tens of the minutes at 7, which leaves the caret at 8. In the first row
    // the pasted point is refused at position 2, where the caret already is, and the 2 after it
    // goes in there.
    for (const Row& row : rows) {
        CValidatingEdit edit;
        edit.SetFormat(QString::fromLatin1(row.mask), QString::fromLatin1(row.prompt));
        edit.SetText(QString::fromLatin1(row.stored));
        edit.setSelection(row.from, row.to - row.from);
        // An empty selection is no more than a caret, so that is set explicitly.
        if (row.from == row.to)
            edit.setCursorPosition(row.from);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(row.pasted));
        QTest::keySequence(&edit, QKeySequence::Paste);
        EXPECT_EQ(edit.text().toStdString(), row.shown) << row.pasted;
        EXPECT_EQ(edit.cursorPosition(), row.caret) << row.pasted;
    }
}

TEST(CValidatingEdit, ADroppedTextGoesInAsIfTyped)
{
    CValidatingEdit edit;
    edit.SetFormat(QStringLiteral("#.##"), QStringLiteral("0.00"));
    edit.resize(200, 30);
    edit.show();
    QMimeData data;
    data.setText(QStringLiteral("1.25"));
    // The events are sent by hand, without a real drag: first the enter, then the drop. x = 0 puts
    // the drop at the start of the field, and 15 is half its height of 30. Both events refer to
    // the data object, so it has to outlive them.
    QDragEnterEvent enter(QPoint(0, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDropEvent drop(QPointF(0, 15), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    EXPECT_EQ(edit.text().toStdString(), "1.25");
}

TEST(CValidatingEdit, ACutTextLeavesItsPromptBehind)
{
    struct Row {
        int from;
        int to;
        const char* shown;
        int caret;
    };
    // The clipboard takes what was cut and the field keeps its shape, as
    // Delete leaves it.
    const Row rows[] = {
        { 0, 4, "0.00", 0 },
        { 2, 4, "1.00", 2 },
    };
    // Cutting positions 2 to 4 of "1.25" puts "25" on the clipboard and the prompt's "00" in the
    // field. Cutting everything also copies the point, though the field keeps its own.
    for (const Row& row : rows) {
        CValidatingEdit edit;
        edit.SetFormat(QStringLiteral("#.##"), QStringLiteral("0.00"));
        edit.SetText(QStringLiteral("1.25"));
        edit.setSelection(row.from, row.to - row.from);
        QTest::keySequence(&edit, QKeySequence::Cut);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1.25").mid(row.from, row.to - row.from));
        EXPECT_EQ(edit.text().toStdString(), row.shown) << row.from;
        EXPECT_EQ(edit.cursorPosition(), row.caret) << row.from;
    }
}

TEST(CValidatingEdit, ACharacterBeyondTheBasicPlaneTakesTwoPositionsWholeOrNone)
{
    // Such a character is two UTF-16 units, a surrogate pair, and so two
    // positions of the mask; half of one is never kept.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    struct Row {
        const char* mask;
        QString stored;
        int caret;
        int key; // 0: the character is typed
        QString shown;
    };
    const Row rows[] = {
        { "&&&", QStringLiteral("___"), 0, 0, grin + QStringLiteral("_") },
        { "&&&", QStringLiteral("___"), 2, 0, QStringLiteral("___") },
        { "&-&&", QStringLiteral("_-__"), 0, 0, QStringLiteral("_-__") },
        { "&&&", grin + QStringLiteral("_"), 2, Qt::Key_Backspace, QStringLiteral("___") },
        { "&&&", grin + QStringLiteral("_"), 0, Qt::Key_Delete, QStringLiteral("___") },
    };
    // With "&&&" and the caret at 2 one position is left, so the pair is refused whole. In "&-&&"
    // the literal at 1 separates position 0 from the next free one, so the pair does not go in
    // there either, although 2 and 3 are free. Backspace from 2 and Delete from 0 both clear
    // positions 0 and 1 together.
    for (const Row& row : rows) {
        CValidatingEdit edit;
        edit.SetCharacters(ValidatingMask::Characters::Grid);
        edit.SetFormat(QString::fromLatin1(row.mask), QString(int(std::strlen(row.mask)), QLatin1Char('_')));
        edit.SetText(row.stored);
        edit.setCursorPosition(row.caret);
        if (row.key == 0) {
            // The character has no key code of its own, so the press carries it as text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, grin);
            QApplication::sendEvent(&edit, &press);
        } else {
            QTest::keyClick(&edit, Qt::Key(row.key));
        }
        EXPECT_EQ(edit.text(), row.shown) << row.mask << " at " << row.caret << " key " << row.key;
    }
}

} // namespace cvalidating_edit_test
} // namespace tw::ui
