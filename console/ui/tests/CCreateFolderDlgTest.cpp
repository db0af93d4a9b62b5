/*
 * Types, inserts and pastes folder names into the dialog and presses OK, then looks at whether it
 * closed, which name it kept and which message boxes it raised. The boxes go to a recorder handed
 * to the dialog, so a refusal neither blocks the test nor needs a click. Refused names leave the
 * dialog open, which lets one test try several in turn.
 */
#include "console/ui/CCreateFolderDlg.h"

#include "console/core/tests/RecordedBoxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::ui {
namespace ccreate_folder_dlg_test {

// The recorder is declared before the dialog because the dialog is constructed with it and must be
// destroyed first.
class CCreateFolderDlgTest : public ::testing::Test {
protected:
    CCreateFolderDlgTest()
        : m_dialog(nullptr, m_boxes)
    {
        m_dialog.show();
        // The controls are found by object names that are numbers in text form. A missing one
        // gives null, which the first test asserts against.
        m_edit = m_dialog.findChild<QLineEdit*>(QStringLiteral("1267"));
        m_ok = m_dialog.findChild<QPushButton*>(QStringLiteral("1"));
    }

    // Sends real key events, so the field's length limit and the enabling of OK react as they do
    // to a user.
    void Type(const QString& text)
    {
        m_edit->clear();
        QTest::keyClicks(m_edit, text);
    }

    tw::test::RecordedBoxes m_boxes;
    CCreateFolderDlg m_dialog;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};

TEST_F(CCreateFolderDlgTest, OkIsEnabledOnlyForANameBeyondSpaces)
{
    ASSERT_NE(m_edit, nullptr);
    ASSERT_NE(m_ok, nullptr);
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Create New Folder"));
    EXPECT_FALSE(m_ok->isEnabled());
    Type(QStringLiteral("   "));
    EXPECT_FALSE(m_ok->isEnabled());
    Type(QStringLiteral(" a"));
    EXPECT_TRUE(m_ok->isEnabled());
    // Seventy typed characters are cut to the limit as they arrive.
    Type(QString(70, u'x'));
    EXPECT_EQ(m_edit->text().size(), CCreateFolderDlg::kMaxFolderLength);
}

TEST_F(CCreateFolderDlgTest, RefusesBackslashBeforeSemicolonAndStaysOpen)
{
    // The first name has the semicolon ahead of the backslash, yet the backslash is reported: the
    // order of the checks decides, not the position in the text.
    const struct {
        const char* name;
        const char* box;
    } cases[] = {
        { "a;b\\c", "error:Error|The character \"\\\" is not allowed." },
        { "a;b", "error:Error|The character \";\" is not allowed." },
    };
    for (const auto& c : cases) {
        Type(QLatin1String(c.name));
        QTest::mouseClick(m_ok, Qt::LeftButton);
        EXPECT_EQ(m_boxes.boxes().last(), QLatin1String(c.box)) << c.name;
        EXPECT_TRUE(m_dialog.isVisible()) << c.name;
        EXPECT_TRUE(m_dialog.m_strFolder.isEmpty());
    }
    // One box per refused name, so a name with both characters is reported once.
    EXPECT_EQ(m_boxes.boxes().size(), 2);
}

TEST_F(CCreateFolderDlgTest, KeepsTheNameAsTyped)
{
    Type(QStringLiteral("  Reports / 2026 "));
    QTest::mouseClick(m_ok, Qt::LeftButton);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    // The outer spaces and the slash come back unchanged; spaces matter only for enabling OK.
    EXPECT_EQ(m_dialog.m_strFolder, QStringLiteral("  Reports / 2026 "));
}

TEST_F(CCreateFolderDlgTest, ANameCutAtItsLengthEndsBeforeAnEmojiThatDoesNotFitWhole)
{
    // One UTF-16 unit is left free, while the emoji takes two. Keeping its first half would leave
    // a lone surrogate, so the whole emoji has to go.
    const QString before(CCreateFolderDlg::kMaxFolderLength - 1, u'\u65E5');
    m_edit->clear();
    m_edit->insert(before + QStringLiteral("\U0001F4C1"));
    QTest::mouseClick(m_ok, Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.m_strFolder, before);
}

TEST_F(CCreateFolderDlgTest, APasteThatDoesNotFitWholeBeforeTheEndLeavesNoHalfCharacter)
{
    // One unit is left for a pasted name that ends in an emoji: the caret
    // stands before the last typed character, so the cut falls in the
    // middle of the name.
    const QString typed(CCreateFolderDlg::kMaxFolderLength - 1, u'a');
    m_edit->clear();
    m_edit->insert(typed);
    m_edit->setCursorPosition(int(typed.size()) - 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("\U0001F4C1"));
    QTest::keySequence(m_edit, QKeySequence::Paste);
    QTest::mouseClick(m_ok, Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    // With the caret before the last "a", a half emoji would sit inside the name and not at its
    // end, so looking at the last unit alone would miss it.
    EXPECT_EQ(m_dialog.m_strFolder.toStdString(), typed.toStdString());
}

} // namespace ccreate_folder_dlg_test
} // namespace tw::ui
