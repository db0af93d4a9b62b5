/*
 * Opens the closing dialog on the main window of the shared dialog fixture and checks its caption,
 * message, progress bar and position. The bar and label are found by object name, so those names
 * must stay on the child widgets.
 */
#include "console/ui/CClosingDlg.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QLabel>

namespace cclosing_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

using CClosingDlgTest = DialogTest;

TEST_F(CClosingDlgTest, ShowsItsMessageAndProgress)
{
    CClosingDlg dialog(&mainWindow, 4, QString());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Closing"));
    auto* bar = dialog.findChild<CGradientProgressCtrl*>(QStringLiteral("1110"));
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("1088"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_FALSE(dialog.windowIcon().isNull());

    // The message holds markup to prove that the label shows it literally and does not render it
    // as rich text.
    dialog.SetMessage(QStringLiteral("Stopping <b>displays</b>"));
    EXPECT_EQ(text->text(), QStringLiteral("Stopping <b>displays</b>"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Stopping <b>displays</b>"));
    dialog.StepProgress();
    dialog.StepProgress();
    EXPECT_EQ(bar->GetPos(), 2);
    dialog.SetProgress(4);
    EXPECT_EQ(bar->GetPos(), 4);
}

TEST_F(CClosingDlgTest, ACaptionReplacesClosingAndTheWindowOpensCentred)
{
    CClosingDlg dialog(&mainWindow, 10, QStringLiteral("Saving"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Saving"));
    const QPoint off = dialog.geometry().center() - ownerClient().center();
    // The few pixels of tolerance absorb the rounding of integer centres.
    EXPECT_LE(std::abs(off.x()) + std::abs(off.y()), 4);
    // Opening it stores no geometry.
    dialog.move(10, 10);
    // Waiting twice the save delay lets a postponed geometry write arrive before the writes are
    // counted.
    QTest::qWait(2 * CBaseDialog::kGeometrySaveMs);
    EXPECT_EQ(store.writes, 0);
}

} // namespace cclosing_dlg_test
