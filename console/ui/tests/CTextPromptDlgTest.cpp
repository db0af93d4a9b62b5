/*
 * Drives a one-field prompt through its real controls and checks its captions, when OK can be
 * pressed, which value comes back and how the layout follows a resize. The fixture builds the
 * dialog on the main window and store inherited from DialogTest, and SetUp shows the window before
 * the dialog. The tests find the controls by object name, type or click, and read the outcome from
 * result() and GetValue().
 */
#include "console/ui/CTextPromptDlg.h"
#include "console/ui/CMessageDlg.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <type_traits>

namespace ctext_prompt_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

// Both names must denote one and the same class; the build stops here if they become separate
// types.
static_assert(std::is_same_v<CMessageDlg, CTextPromptDlg>);

class CTextPromptDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog.show();
    }

    QLineEdit* edit() const { return dialog.findChild<QLineEdit*>(QStringLiteral("1040")); }
    QPushButton* ok() const { return dialog.findChild<QPushButton*>(QStringLiteral("1")); }

    CTextPromptDlg dialog { &mainWindow, &store, QStringLiteral("New Text File"), QStringLiteral("UNIX <agent>"),
        QStringLiteral("Enter the filename:"), QString() };
};

TEST_F(CTextPromptDlgTest, LinesCaptionAndAnEmptyValue)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Text File"));
    auto* line1 = dialog.findChild<QLabel*>(QStringLiteral("1024"));
    ASSERT_NE(line1, nullptr);
    EXPECT_EQ(line1->text(), QStringLiteral("UNIX <agent>"));
    // As plain text the angle brackets around "agent" stay visible; rich text would take them for
    // a tag.
    EXPECT_EQ(line1->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("1025"))->text(), QStringLiteral("Enter the filename:"));
    EXPECT_FALSE(ok()->isEnabled());
}

TEST_F(CTextPromptDlgTest, OkOnlyForTextBeyondWhiteSpace)
{
    struct Case {
        const char* typed;
        bool enabled;
    };
    const Case cases[] = { { "   ", false }, { "\t ", false }, { "  notes.txt", true }, { "x", true }, { "", false } };
    for (const Case& c : cases) {
        // Clearing makes a round start from empty text, so after "x" has enabled OK, the last row,
        // which types nothing, must find it disabled again.
        edit()->clear();
        QTest::keyClicks(edit(), QLatin1String(c.typed));
        EXPECT_EQ(ok()->isEnabled(), c.enabled) << '"' << c.typed << '"';
    }
}

TEST_F(CTextPromptDlgTest, OkReturnsTheTextAsEntered)
{
    QTest::keyClicks(edit(), QStringLiteral(" notes.txt"));
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetValue(), QStringLiteral(" notes.txt"));
}

TEST_F(CTextPromptDlgTest, CancelKeepsTheInitialValue)
{
    CTextPromptDlg prompt(&mainWindow, &store, QStringLiteral("New Directory"), QString(),
        QStringLiteral("Enter the directory name:"), QStringLiteral("logs"));
    prompt.show();
    // The initial "logs" already counts as text, so OK is enabled before a key is pressed.
    EXPECT_TRUE(prompt.findChild<QPushButton*>(QStringLiteral("1"))->isEnabled());
    QTest::keyClicks(prompt.findChild<QLineEdit*>(QStringLiteral("1040")), QStringLiteral("2"));
    prompt.reject();
    EXPECT_EQ(prompt.GetValue(), QStringLiteral("logs"));
}

TEST_F(CTextPromptDlgTest, TheEditWidensAndTheButtonsKeepToTheBottom)
{
    const QRect editBefore = edit()->geometry();
    const QRect okBefore = ok()->geometry();
    dialog.resize(dialog.width() + 99, dialog.height() + 29);
    // The edit gains 100 in width for a growth of 99 and keeps its height; OK moves down 30 for a
    // growth of 29 and keeps its column.
    EXPECT_EQ(edit()->geometry(), QRect(editBefore.topLeft(), editBefore.size() + QSize(100, 0)));
    EXPECT_EQ(ok()->geometry(), okBefore.translated(0, 30));
}

} // namespace ctext_prompt_dlg_test
