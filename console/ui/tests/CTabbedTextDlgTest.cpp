/*
 * Checks a dialog that shows several texts, one to a tab, and asks whether to go on or stop. Tabs
 * are added before the dialog is shown, and its answer is read from IsContinued afterwards. That
 * answer starts as true and turns false on Abort, Escape or closing, so a test of one way to stop
 * needs a fresh dialog. The rest covers how the texts are shown, the limit on tabs and the layout
 * on resizing.
 */
#include "console/ui/CTabbedTextDlg.h"
#include "console/ui/CBitmapTipButton.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ctabbed_text_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

// The dialog is filled with two tabs in the constructor, so each test starts from the same unshown
// dialog.
class CTabbedTextDlgTest : public DialogTest {
protected:
    CTabbedTextDlgTest()
    {
        dialog.AddTab(QStringLiteral("Input"), { QStringLiteral("HOST=alpha"), QStringLiteral("PASSWORD=********") });
        dialog.AddTab(QStringLiteral("Script"), { QStringLiteral("print \"<ok>\";") });
    }

    // Controls are named by their number, so an id can be looked up as text.
    QPushButton* button(int id) const { return dialog.findChild<QPushButton*>(QString::number(id)); }
    QTabWidget* tabs() const { return dialog.findChild<QTabWidget*>(QStringLiteral("1213")); }

    // Runs the dialog modally and presses the button once it is open.
    int execPressing(int id)
    {
        // The timer has to be set before exec, which doesn't return until the dialog closes. It
        // fires inside exec's own event loop, when the button can be clicked.
        QTimer::singleShot(0, &dialog, [this, id] { QTest::mouseClick(button(id), Qt::LeftButton); });
        return dialog.exec();
    }

    CTabbedTextDlg dialog { &mainWindow, &store, QStringLiteral("Run Option") };
};

TEST_F(CTabbedTextDlgTest, OneTabPerTextShownAtOnce)
{
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Run Option"));
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Input"));
    EXPECT_EQ(dialog.CurrentTab(), 0);
    QPlainTextEdit* input = dialog.TabText(0);
    EXPECT_TRUE(input->isVisible());
    // Just the current tab's text is visible; the other exists but stays hidden until its tab is
    // chosen.
    EXPECT_FALSE(dialog.TabText(1)->isVisible());
    // The lines passed to AddTab are joined with line breaks, with none after the last.
    EXPECT_EQ(input->toPlainText(), QStringLiteral("HOST=alpha\nPASSWORD=********"));
    EXPECT_EQ(input->objectName(), QStringLiteral("1167"));
    EXPECT_EQ(input->font().family(), CFontHelper::CreateCourierFont10().family());
    EXPECT_EQ(input->font().pointSize(), 10);
    EXPECT_EQ(input->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Rich text stays text.
    EXPECT_EQ(dialog.TabText(1)->toPlainText(), QStringLiteral("print \"<ok>\";"));
    EXPECT_FALSE(button(CTabbedTextDlg::IDC_EDITOR)->isEnabled());
    EXPECT_EQ(button(CBaseDialog::IDOK)->text(), QStringLiteral("&Continue"));
    EXPECT_EQ(button(CBaseDialog::IDCANCEL)->text(), QStringLiteral("&Abort"));
    for (const int id : { int(CTabbedTextDlg::IDC_EDITOR), int(CBaseDialog::IDOK), int(CBaseDialog::IDCANCEL) }) {
        auto* bitmapButton = dialog.findChild<CBitmapTipButton*>(QString::number(id));
        ASSERT_NE(bitmapButton, nullptr) << id;
        EXPECT_FALSE(bitmapButton->Bitmap().isNull()) << id;
    }

    tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.CurrentTab(), 1);
    EXPECT_TRUE(dialog.TabText(1)->isVisible());
    EXPECT_FALSE(input->isVisible());
    // Choosing the tab that is already current must leave it current.
    tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.CurrentTab(), 1);
}

TEST_F(CTabbedTextDlgTest, ContinueGoesOn)
{
    // True before the dialog has even run, so a caller that never shows it goes on.
    EXPECT_TRUE(dialog.IsContinued());
    EXPECT_EQ(execPressing(CBaseDialog::IDOK), QDialog::Accepted);
    EXPECT_TRUE(dialog.IsContinued());
    EXPECT_TRUE(dialog.IsContinue());
}

TEST_F(CTabbedTextDlgTest, AbortEscapeAndTheCloseBoxStop)
{
    EXPECT_EQ(execPressing(CBaseDialog::IDCANCEL), QDialog::Rejected);
    EXPECT_FALSE(dialog.IsContinued());

    // Abort has already made the fixture dialog's answer false, so Escape and the close box each
    // get a new one.
    CTabbedTextDlg escaped(&mainWindow, &store, QStringLiteral("Run"));
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
    EXPECT_FALSE(escaped.IsContinued());

    CTabbedTextDlg closed(&mainWindow, &store, QStringLiteral("Run"));
    closed.show();
    closed.close();
    EXPECT_FALSE(closed.IsContinued());
}

TEST_F(CTabbedTextDlgTest, AtMostTenTabs)
{
    CTabbedTextDlg many(&mainWindow, &store, QStringLiteral("Run"));
    // AddTab returns the number of tabs after the call, so it counts from 1.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(many.AddTab(QStringLiteral("Tab %1").arg(i), {}), i);
    // At the limit a further tab is refused without an error: the count comes back as 10 again.
    // AddPage keeps to the same limit.
    EXPECT_EQ(many.AddTab(QStringLiteral("Eleventh"), {}), 10);
    EXPECT_EQ(many.AddPage(QStringLiteral("Twelfth"), {}), 10);
    many.show();
    EXPECT_EQ(many.findChild<QTabWidget*>(QStringLiteral("1213"))->count(), 10);
}

TEST_F(CTabbedTextDlgTest, TheTabsGrowAndTheButtonsKeepToTheCorner)
{
    dialog.show();
    const QRect tabsBefore = tabs()->geometry();
    const QRect editorBefore = button(CTabbedTextDlg::IDC_EDITOR)->geometry();
    const QRect continueBefore = button(CBaseDialog::IDOK)->geometry();
    // For 99 x 49 more, the tabs are expected to grow by 100 x 50. The editor button keeps to the
    // lower left and only moves down 50, while Continue keeps to the lower right and moves by
    // both.
    dialog.resize(dialog.width() + 99, dialog.height() + 49);
    EXPECT_EQ(tabs()->geometry(), QRect(tabsBefore.topLeft(), tabsBefore.size() + QSize(100, 50)));
    EXPECT_EQ(button(CTabbedTextDlg::IDC_EDITOR)->geometry(), editorBefore.translated(0, 50));
    EXPECT_EQ(button(CBaseDialog::IDOK)->geometry(), continueBefore.translated(100, 50));
}

} // namespace ctabbed_text_dlg_test
