/*
 * Checks a status window that shows itself on construction, blocks the main window during a long
 * job and lets the user cancel it. The job's owner passes in a flag, calls PumpMessages now and
 * then to keep events flowing, and learns of a cancel through the flag and of a quit request
 * through the return value. The main window is enabled again on cancel or, failing that, on
 * destruction. The tests cover each way out, along with the animation and the shortening of long
 * paths.
 */
#include "console/ui/CStatusDlg.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace cstatus_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

// The dialog is given a child widget, yet it is the main window around it that must be disabled.
// The flag is passed by reference, so it has to outlive the dialog, as a fixture member does.
class CStatusDlgTest : public DialogTest {
protected:
    QWidget* child = new QWidget(&mainWindow);
    bool cancelled = false;
};

TEST_F(CStatusDlgTest, OpensAtOnceAndDisablesTheMainWindow)
{
    CStatusDlg dialog(cancelled, child, QStringLiteral("Scanning"), IDI_FILE_SECURITY, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scanning"));
    EXPECT_FALSE(mainWindow.isEnabled());
    // The window has no parent, so it stays usable.
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_TRUE(dialog.isEnabled());
    dialog.SetText(QStringLiteral("/var/<log>"));
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("1074"));
    EXPECT_EQ(text->text(), QStringLiteral("/var/<log>"));
    // Plain text keeps a path with angle brackets from being read as markup.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialog.PumpMessages());
    EXPECT_FALSE(cancelled);
}

TEST_F(CStatusDlgTest, CancelSetsTheFlagAndEnablesTheMainWindowAtOnce)
{
    // Held by pointer so that the test can destroy it at a chosen moment.
    auto dialog = std::make_unique<CStatusDlg>(cancelled, child, QStringLiteral("Scanning"), IDI_FILE_SECURITY, 0);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(dialog->isVisible());
    // Destroying it afterwards does no harm.
    mainWindow.setEnabled(false);
    // The main window was disabled by hand just before, so a destructor that enabled it a second
    // time would show up here. That matters if something else has disabled it since the cancel.
    dialog.reset();
    EXPECT_FALSE(mainWindow.isEnabled());
    mainWindow.setEnabled(true);
}

TEST_F(CStatusDlgTest, EscapeAndTheCloseBoxCancelToo)
{
    {
        CStatusDlg dialog(cancelled, child, QString(), IDI_FILE_SECURITY, 0);
        // An empty title falls back to "Status".
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Status"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(mainWindow.isEnabled());
    }
    // Reset so that the second cancel is seen by itself; otherwise the flag would still be true
    // from the first.
    cancelled = false;
    CStatusDlg dialog(cancelled, child, QString(), IDI_FILE_SECURITY, 0);
    dialog.close();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(CStatusDlgTest, DestroyingItEnablesTheMainWindow)
{
    {
        CStatusDlg dialog(cancelled, child, QString(), IDI_FILE_SECURITY, 0);
        EXPECT_FALSE(mainWindow.isEnabled());
    }
    EXPECT_TRUE(mainWindow.isEnabled());
    // Ending the job normally must not look like a cancel.
    EXPECT_FALSE(cancelled);
}

// Takes the application's quit requests, so that the test program goes on.
class QuitCatcher final : public QObject {
public:
    // Filters on the application object. Qt drops the filter when this object is destroyed, so it
    // acts only while a catcher exists.
    QuitCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    int caught = 0;

protected:
    // Returning true stops the quit event from reaching the application; other events are passed
    // on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        ++caught;
        return true;
    }
};

TEST_F(CStatusDlgTest, PumpingHandlesPendingEventsAndNoticesAQuitRequest)
{
    CStatusDlg dialog(cancelled, child, QString(), IDI_FILE_SECURITY, 0);
    int handled = 0;
    // The timer is due at once but fires only when events are processed, so the count shows that
    // the pump ran it.
    QTimer::singleShot(0, &dialog, [&handled] { ++handled; });
    EXPECT_TRUE(dialog.PumpMessages());
    EXPECT_EQ(handled, 1);
    const QuitCatcher catcher;
    // A posted event waits in the queue, which then owns it, so it is delivered within the next
    // pump.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    EXPECT_FALSE(dialog.PumpMessages());
    // The request went on to the application.
    EXPECT_EQ(catcher.caught, 1);
    // The quit is reported once: with no new request, the next pump returns true again.
    EXPECT_TRUE(dialog.PumpMessages());
}

TEST_F(CStatusDlgTest, TheAnimationPlaysTenFramesOnTheButtonFace)
{
    CStatusDlg dialog(cancelled, child, QString(), IDI_FILE_SECURITY, 0);
    auto* animation = dialog.findChild<QLabel*>(QStringLiteral("1164"));
    ASSERT_NE(animation, nullptr);
    const QImage first = animation->pixmap().toImage();
    ASSERT_FALSE(first.isNull());
    // The frames lie side by side in one bitmap, so the width of one times kFrames must give the
    // full width.
    EXPECT_EQ(first.width() * CStatusDlg::kFrames, QImage::fromData(LoadBitmapResource(IDB_BUSY)).width());
    // The corner pixel is background and must have taken the button colour.
    EXPECT_EQ(first.pixelColor(0, 0), SysColor(tw::syscolors::BtnFace));
    EXPECT_EQ(dialog.CurrentFrame(), 0);
    // Frames advance on their own while events run; by frame 2 the picture must differ from the
    // first.
    ASSERT_TRUE(WaitFor([&] { return dialog.CurrentFrame() == 2; }));
    EXPECT_NE(animation->pixmap().toImage(), first);
}

TEST_F(CStatusDlgTest, LongPathsShortenInTheMiddle)
{
    CStatusDlg dialog(cancelled, child, QString(), IDI_FILE_SECURITY, CStatusDlg::kPathEllipsis);
    // 11 + 200 + 8 = 219 characters, far too long for the label.
    const QString path = QStringLiteral("/srv/share/") + QString(200, QLatin1Char('d')) + QStringLiteral("/end.txt");
    dialog.SetText(path);
    const QString shown = dialog.findChild<QLabel*>(QStringLiteral("1074"))->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/srv/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("end.txt"))) << shown.toStdString();
    // U+2026 is the single ellipsis character. Start and end survive, so the cut falls in the
    // middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
}

} // namespace cstatus_dlg_test
