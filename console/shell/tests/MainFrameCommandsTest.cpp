// Commands of the main frame that need no display: the About dialog, the
// window list, the documentation files and the log window's toggle.

#include "console/alarms/ui/CAlarmFrame.h"
#include "console/app/ConsoleServices.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CPrefs.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/ChildPlacement.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/ui/CAboutDlg.h"
#include "console/shell/ui/CFullScreenDlg.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/shell/ui/CMarqueeDlg.h"
#include "console/shell/ui/CWindowListDlg.h"
#include "console/tools/ui/ClockDlg.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace tw::shell {
namespace main_frame_commands_test {

// Runs commands through the frame's router and checks three things: the outcome Execute returns,
// the enabled and checked state of the action that Updated gives, and the effect on windows,
// preferences or recorded message boxes. Commands that open a modal dialog go through RunModal,
// because Execute does not return until the dialog closes. Several tests run one command
// repeatedly and compare window pointers, since putting a window away must keep the object for the
// next time.
class MainFrameCommandsTest : public test::MainFrameFixture {
protected:
    // Runs the command and, once its modal dialog is up, `look` on it; the
    // dialog is then closed.
    void RunModal(CMainFrame& frame, int command, const std::function<void(QWidget&)>& look)
    {
        bool looked = false;
        // The timer is queued before Execute because the dialog's own event loop is what fires it;
        // code placed after Execute would run only once the dialog had closed.
        QTimer::singleShot(0, &frame, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // This ASSERT leaves only the lambda. `looked` then stays false, and the check after
            // Execute reports that the dialog was not examined.
            ASSERT_NE(dialog, nullptr);
            look(*dialog);
            looked = true;
            // Closing ends the modal loop and lets Execute return. An ASSERT that fails inside
            // `look` leaves only `look`, so the dialog is closed in that case too.
            dialog->close();
        });
        EXPECT_EQ(frame.Router().Execute(command), CommandRouter::Outcome::Ran);
        EXPECT_TRUE(looked);
    }
};

TEST_F(MainFrameCommandsTest, EnableRulesOfTheCommandsWithoutAnAction)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { 1 });
    const auto frame = MakeFrame();
    struct Row {
        int command;
        bool central;
        CommandRouter::Outcome outcome;
    };
    // The first central report appears twice to show that storage alone decides: with the same
    // user it is Disabled when central is false and Ran when it is true. Command 33602 is given
    // central storage, so its NoHandler cannot be blamed on the storage.
    const Row rows[] = {
        { CMainFrame::ID_MENU_MAIN, false, CommandRouter::Outcome::Ran },
        { CMainFrame::ID_MENU_LOGFILE, false, CommandRouter::Outcome::Ran },
        // "Pin&g Agent" has no handler at all.
        { 33602, true, CommandRouter::Outcome::NoHandler },
        { CMainFrame::ID_REPORTS_CENTRAL_1, false, CommandRouter::Outcome::Disabled },
        { CMainFrame::ID_REPORTS_CENTRAL_1, true, CommandRouter::Outcome::Ran },
        { CMainFrame::ID_REPORTS_CENTRAL_2, true, CommandRouter::Outcome::Ran },
    };
    for (const Row& row : rows) {
        m_services.applicationState().SetCentralStorage(row.central);
        // An action may be enabled only where running it would give Ran, so both the disabled
        // command and the one without a handler must show greyed.
        EXPECT_EQ(Updated(*frame, row.command).isEnabled(), row.outcome == CommandRouter::Outcome::Ran)
            << row.command << " " << row.central;
        EXPECT_EQ(frame->Router().Execute(row.command), row.outcome) << row.command << " " << row.central;
    }
    // Without "Generate Reports" the report items are refused even when central.
    LogOnAs(QStringLiteral("bob"), QStringLiteral("secret"), {});
    m_services.applicationState().SetCentralStorage(true);
    // Refused differs from Disabled: here the storage condition is met and the user's rights are
    // what stop the command.
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_REPORTS_CENTRAL_1), CommandRouter::Outcome::Refused);
}

TEST_F(MainFrameCommandsTest, TheBarsToggleWithTheirCheckMarks)
{
    const auto frame = MakeFrame();
    frame->show();
    QWidget* status = frame->StatusBar();
    QToolBar* display = frame->ToolBar(CMainFrame::kDisplayBar);
    ASSERT_NE(display, nullptr);
    // The starting state is read rather than assumed, and the checks below are written relative to
    // it. isHidden is used because it reports the bar's own state and not whether its parents are
    // on screen.
    const bool displayShown = !display->isHidden();
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_VIEW_STATUS_BAR).isChecked());
    frame->Router().Execute(CMainFrame::ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(status->isHidden());
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_VIEW_STATUS_BAR).isChecked());
    frame->Router().Execute(CMainFrame::ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(status->isHidden());

    EXPECT_EQ(Updated(*frame, CMainFrame::ID_VIEW_DISPLAY_BAR).isChecked(), displayShown);
    frame->Router().Execute(CMainFrame::ID_VIEW_DISPLAY_BAR);
    // With displayShown true, the first toggle must leave isHidden true and the check mark off,
    // and the DspOptions message further down must bring isHidden back to false. With displayShown
    // false, each of these is reversed.
    EXPECT_EQ(display->isHidden(), displayShown);
    EXPECT_EQ(Updated(*frame, CMainFrame::ID_VIEW_DISPLAY_BAR).isChecked(), !displayShown);
    // A display's request toggles the same bar.
    EXPECT_EQ(Send(*frame, RegisteredMessage::DspOptions, 0), 0);
    EXPECT_EQ(display->isHidden(), !displayShown);
}

TEST_F(MainFrameCommandsTest, TheClockToggleFollowsClockDisplay)
{
    const auto frame = MakeFrame();
    frame->show();
    settings::CPrefs& prefs = m_services.prefs();
    // "Clock Display" 0 only flips "Startup Clock".
    prefs.SetValue(settings::kClockDisplay, 0);
    prefs.SetStartupClock(false);
    frame->Router().Execute(CMainFrame::ID_DIGITAL_CLOCK);
    // The preference and the check mark change while ClockWindow stays null, so the mark has to
    // follow the preference and not the window.
    EXPECT_TRUE(prefs.GetStartupClock());
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_DIGITAL_CLOCK).isChecked());
    EXPECT_EQ(frame->ClockWindow(), nullptr);
    frame->Router().Execute(CMainFrame::ID_DIGITAL_CLOCK);
    EXPECT_FALSE(prefs.GetStartupClock());

    // With 1 the window opens and closes with it.
    prefs.SetValue(settings::kClockDisplay, 1);
    frame->Router().Execute(CMainFrame::ID_DIGITAL_CLOCK);
    ASSERT_NE(frame->ClockWindow(), nullptr);
    EXPECT_TRUE(frame->ClockWindow()->isVisible());
    frame->Router().Execute(CMainFrame::ID_DIGITAL_CLOCK);
    EXPECT_FALSE(prefs.GetStartupClock());
    // Either result is accepted: the window may be destroyed or merely hidden when the clock is
    // switched off.
    EXPECT_TRUE(frame->ClockWindow() == nullptr || !frame->ClockWindow()->isVisible());
}

TEST_F(MainFrameCommandsTest, TheClockWindowKeepsItsCornerWhenTheFrameMovesOrResizes)
{
    const auto frame = MakeFrame();
    frame->setGeometry(40, 50, 700, 500);
    frame->show();
    settings::CPrefs& prefs = m_services.prefs();
    prefs.SetValue(settings::kClockDisplay, 1);
    prefs.SetStartupClock(false);
    frame->Router().Execute(CMainFrame::ID_DIGITAL_CLOCK);
    tools::CClockDlg* clock = frame->ClockWindow();
    ASSERT_NE(clock, nullptr);
    // The corner menu's "&Bottom Right", remembered by the clock.
    clock->Commands().Action(ui::CBaseDialog::ID_POSITION_BOTTOMRIGHT)->trigger();
    ASSERT_EQ(clock->GetCorner(), 4);
    const auto bottomRight = [&] {
        // The point just past the frame's lower right client corner, less the clock's outer size.
        // With the client at (40, 50) and 700 by 500, the corner is (740, 550), and a clock of 200
        // by 100 would stand at (540, 450). The outer size is needed because pos() includes the
        // window's border.
        const QPoint client = frame->mapToGlobal(QPoint(frame->width(), frame->height()));
        return client - QPoint(clock->frameGeometry().width(), clock->frameGeometry().height());
    };
    EXPECT_EQ(clock->pos(), bottomRight());

    frame->resize(600, 420);
    // The resize and move events are let through before the clock's position is read.
    QApplication::processEvents();
    EXPECT_EQ(clock->pos(), bottomRight());
    frame->move(90, 110);
    QApplication::processEvents();
    EXPECT_EQ(clock->pos(), bottomRight());
    // Following the frame must not alter the stored corner.
    EXPECT_EQ(clock->GetCorner(), 4);
}

TEST_F(MainFrameCommandsTest, ScriptLoggingFlipsItsTraceFlag)
{
    const auto frame = MakeFrame();
    settings::CPrefs& prefs = m_services.prefs();
    prefs.SetValue(settings::kLogfileShow, 0);
    frame->Router().Execute(CMainFrame::ID_LOG_OUTGOING_SCRIPTS);
    EXPECT_TRUE(prefs.GetTraceScripts());
    EXPECT_FALSE(prefs.GetTraceOutput());
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_LOG_OUTGOING_SCRIPTS).isChecked());
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_LOG_INCOMING_SCRIPTS).isChecked());
    frame->Router().Execute(CMainFrame::ID_LOG_INCOMING_SCRIPTS);
    EXPECT_TRUE(prefs.GetTraceOutput());
    // Outgoing is switched off while incoming is on, which shows that the two flags are
    // independent and that a second run clears only its own.
    frame->Router().Execute(CMainFrame::ID_LOG_OUTGOING_SCRIPTS);
    EXPECT_FALSE(prefs.GetTraceScripts());
    EXPECT_TRUE(prefs.GetTraceOutput());
}

TEST_F(MainFrameCommandsTest, RestartSetsItsFlagAndClosesTheFrameNormally)
{
    const auto frame = MakeFrame();
    frame->show();
    // Print preview makes the close stop at its message, so the close is seen
    // without the process ending.
    frame->SetPrintPreview(true);
    m_boxes.Clear();
    frame->Router().Execute(CMainFrame::ID_RESTART_SAME_USER);
    // The flag is checked before events run, so the command must set it at once; the message from
    // the close is looked for only after the event loop has had its turn.
    EXPECT_TRUE(m_instance.IsRestartAsSameUser());
    EXPECT_FALSE(m_instance.IsRestartAsNewUser());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Exit|Please close Print Preview before exiting.") });
    // Cleared by hand because the stopped close leaves it set, and the second half must start with
    // neither restart asked for.
    m_instance.SetRestartAsSameUser(false);

    frame->Router().Execute(CMainFrame::ID_RESTART_NEW_USER);
    EXPECT_TRUE(m_instance.IsRestartAsNewUser());
    QCoreApplication::processEvents();
    // The boxes were not cleared in between, so 2 means exactly one more message from the second
    // command.
    EXPECT_EQ(m_boxes.boxes().size(), 2);
    m_instance.SetRestartAsNewUser(false);
}

TEST_F(MainFrameCommandsTest, CanIntegrateRCAnswersOneOnlyForOne)
{
    const auto frame = MakeFrame();
    EXPECT_EQ(Send(*frame, RegisteredMessage::CanIntegrateRC, 1), 1);
    EXPECT_EQ(Send(*frame, RegisteredMessage::CanIntegrateRC, 0), 0);
    // With 2 the answer is still 0, so the message compares with 1 and does not treat every
    // non-zero value as yes.
    EXPECT_EQ(Send(*frame, RegisteredMessage::CanIntegrateRC, 2), 0);
}

TEST_F(MainFrameCommandsTest, AboutShowsTheDialogOverTheFrame)
{
    const auto frame = MakeFrame();
    frame->show();
    RunModal(*frame, CMainFrame::ID_APP_ABOUT, [&](QWidget& dialog) {
        // The ASSERT guards the lookups below, which rely on the About dialog's buttons. Each
        // button is found by its object name, the control id written as a decimal number.
        ASSERT_NE(qobject_cast<CAboutDlg*>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), frame.get());
        // This build looks for no system-information tool.
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QString::number(CAboutDlg::IDC_SYSTEM_INFO))->isEnabled());
        EXPECT_EQ(dialog.findChild<QPushButton*>(QString::number(CAboutDlg::IDC_RESELLER))->text(),
            m_services.resellerConfig().GetReseller());
    });
}

TEST_F(MainFrameCommandsTest, TheLicenceAgreementGoesThroughTheFramesDocumentationOpener)
{
    const auto frame = MakeFrame();
    frame->show();
    const QString licence = m_services.programFolders().GetProgramFolder() + QStringLiteral("Tarnwell EULA.pdf");
    // A precondition: if the file were there, the opener would have nothing to ask and the box
    // checked below would not appear.
    ASSERT_FALSE(QFile::exists(licence));
    m_boxes.Clear();
    QStringList starts;
    // Stands in for the file search dialog, which would otherwise wait for a user, and records the
    // path the search is told to start from.
    frame->SetDocumentationChooser([&](QWidget*, const QString& start) {
        starts << start;
        return QString();
    });
    // The answer is queued before the dialog opens, since the question comes up during the
    // button's click, inside RunModal. Yes is what leads on to the chooser.
    m_boxes.Answer({ BoxAnswer::Yes });
    RunModal(*frame, CMainFrame::ID_APP_ABOUT, [&](QWidget& dialog) {
        dialog.findChild<QPushButton*>(QString::number(CAboutDlg::IDC_VIEW_LICENCE))->click();
    });
    // The missing file is the opener's to report; the cancelled search ends it.
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes().first().startsWith(
        QStringLiteral("question:File Not Found|The file: \"") + licence + QStringLiteral("\" cannot be found.")));
    // Exactly one start, with the full licence path, shows that the search ran once and was not
    // repeated after it came back without a file.
    EXPECT_EQ(starts, QStringList { licence });
}

TEST_F(MainFrameCommandsTest, TheHelpMenusDocumentsComeFromTheProgramFolder)
{
    const auto frame = MakeFrame();
    const struct {
        int command;
        const char* file;
    } rows[] = {
        { 32856, "KOR README.rtf" },
        { 32860, "KOR User Guide.pdf" },
        { 33653, "KOR Installation Guide.pdf" },
        { 34314, "KOR Quick Start Guide.pdf" },
    };
    for (const auto& row : rows) {
        const QString path = m_services.programFolders().GetProgramFolder() + QString::fromLatin1(row.file);
        // The files must be missing, because the question about a missing file is how the test
        // learns which path the command tried to open.
        ASSERT_FALSE(QFile::exists(path)) << row.file;
        // Boxes and answer are renewed for each row, which keeps the expected count at 1. No
        // declines the search, and the command still counts as Ran.
        m_boxes.Clear();
        m_boxes.Answer({ BoxAnswer::No });
        EXPECT_EQ(frame->Router().Execute(row.command), CommandRouter::Outcome::Ran) << row.file;
        ASSERT_EQ(m_boxes.boxes().size(), 1) << row.file;
        EXPECT_TRUE(m_boxes.boxes().first().contains(QLatin1Char('"') + path + QLatin1Char('"'))) << row.file;
    }
}

TEST_F(MainFrameCommandsTest, TheWindowListListsTheFramesDocumentWindows)
{
    const auto frame = MakeFrame();
    frame->show();
    ui::CLogfileFrame* log = frame->OpenLogWindow();
    ASSERT_NE(log, nullptr);
    RunModal(*frame, WindowRegistry::kWindowListCommand, [&](QWidget& dialog) {
        auto* list = qobject_cast<CWindowListDlg*>(&dialog);
        ASSERT_NE(list, nullptr);
        // The list holds the MDI subwindows that wrap the document windows, hence the log's parent
        // and not the log itself.
        EXPECT_EQ(list->ListedFrames(), QList<QWidget*> { log->parentWidget() });
    });
}

TEST_F(MainFrameCommandsTest, LogfileOpensPutsAwayAndReopensTheLogWindow)
{
    const auto frame = MakeFrame();
    frame->show();
    EXPECT_EQ(frame->LogWindow(), nullptr);
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_LOGFILE), CommandRouter::Outcome::Ran);
    ui::CLogfileFrame* log = frame->LogWindow();
    ASSERT_NE(log, nullptr);
    // The log frame sits inside a QMdiSubWindow. Showing, minimising and activating are checked on
    // that wrapper, while LogWindow() returns the frame within it.
    auto* child = qobject_cast<QMdiSubWindow*>(log->parentWidget());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(frame->MdiClient()->activeSubWindow(), child);

    // The active, visible log window is put away, not destroyed.
    frame->Router().Execute(CMainFrame::ID_LOGFILE);
    // The same pointer while hidden shows that the window survives; the next run must make it
    // visible and active again.
    EXPECT_EQ(frame->LogWindow(), log);
    EXPECT_FALSE(child->isVisible());

    frame->Router().Execute(CMainFrame::ID_LOGFILE);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(frame->MdiClient()->activeSubWindow(), child);

    // Minimised, it is brought back rather than put away.
    child->showMinimized();
    frame->Router().Execute(CMainFrame::ID_LOGFILE);
    // A minimised window must not be taken for one that is in view, or the toggle would hide it
    // instead of restoring it.
    EXPECT_FALSE(child->isMinimized());
    EXPECT_TRUE(child->isVisible());
}

TEST_F(MainFrameCommandsTest, AlarmsOpensPutsAwayAndReopensTheAlarmReport)
{
    const auto frame = MakeFrame();
    frame->show();
    EXPECT_EQ(frame->AlarmReport(), nullptr);
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_ALARMS), CommandRouter::Outcome::Ran);
    alarms::CAlarmFrame* report = frame->AlarmReport();
    ASSERT_NE(report, nullptr);
    // Posted events are delivered before the title is compared.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Alarms (None)"));
    auto* child = qobject_cast<QMdiSubWindow*>(report->parentWidget());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(frame->MdiClient()->activeSubWindow(), child);
    EXPECT_EQ(frame->Windows().Windows(WindowKind::Alarms).size(), 1);

    // The active, visible window is put away, not destroyed; it comes back
    // the same.
    frame->Router().Execute(CMainFrame::ID_ALARMS);
    EXPECT_EQ(frame->AlarmReport(), report);
    EXPECT_FALSE(child->isVisible());
    frame->Router().Execute(CMainFrame::ID_ALARMS);
    EXPECT_EQ(frame->AlarmReport(), report);
    EXPECT_TRUE(child->isVisible());
    // Still one registered window after hiding and showing, so reopening must not register the
    // report a second time.
    EXPECT_EQ(frame->Windows().Windows(WindowKind::Alarms).size(), 1);

    frame->CloseAlarmReport();
    EXPECT_FALSE(child->isVisible());
    // CloseAlarmReport hides in the same way as the command, so opening it directly must return
    // the same object.
    EXPECT_EQ(frame->OpenAlarmReport(), report);
    EXPECT_TRUE(child->isVisible());
}

// The items of a menu as "id text", separators as "-".
QStringList Items(const QMenu& menu)
{
    QStringList items;
    // The id comes from the action's data. An action that carries none is listed as 0, which would
    // show up in the comparison.
    for (const QAction* action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : QStringLiteral("%1 %2").arg(action->data().toInt()).arg(action->text()));
    return items;
}

TEST_F(MainFrameCommandsTest, TheContextMenuIsMenu170sFullOrRuntimePopup)
{
    // The part both popups share, in order; the full and the reduced list each add their own tail
    // to it.
    const QStringList windows { QStringLiteral("57650 &Cascade"), QStringLiteral("57651 &Tile"),
        QStringLiteral("57649 &Arrange Icons"), QStringLiteral("33720 F&ull Size"),
        QStringLiteral("33541 Cl&ose All Windows"), QStringLiteral("121 &Window List"), QStringLiteral("-"),
        QStringLiteral("33657 Alarms") };
    {
        const auto frame = MakeFrame();
        // Built without a parent, so the test owns the menu. It is declared after the frame and is
        // therefore destroyed before it.
        const std::unique_ptr<QMenu> menu(frame->BuildContextMenu(nullptr));
        ASSERT_NE(menu, nullptr);
        const QStringList full = windows
            + QStringList { QStringLiteral("32876 &Display Cycler"), QStringLiteral("32888 &Full Screen"),
                  QStringLiteral("32787 &Logfile"), QStringLiteral("-"), QStringLiteral("32869 &Save Session"),
                  QStringLiteral("32840 Sa&ve Current Display"), QStringLiteral("-"),
                  QStringLiteral("32778 Settin&gs...") };
        EXPECT_EQ(Items(*menu), full);
        // The items are the menu's own: the main menu keeps its captions.
        EXPECT_TRUE(
            frame->Router().Bars().Action(CMainFrame::ID_LOGFILE)->text().startsWith(QStringLiteral("Lo&gfile")));
        // They run the frame's commands.
        for (QAction* action : menu->actions()) {
            // The item is found by its id, because its caption here differs from the main menu's
            // caption for the same command.
            if (action->data().toInt() == CMainFrame::ID_LOGFILE) {
                EXPECT_TRUE(action->isEnabled());
                action->trigger();
            }
        }
        EXPECT_NE(frame->LogWindow(), nullptr);
    }
    const auto runtime = MakeFrame(true);
    const std::unique_ptr<QMenu> menu(runtime->BuildContextMenu(nullptr));
    ASSERT_NE(menu, nullptr);
    // The runtime popup lacks the display cycler, saving the current display and the settings, and
    // with them the separator that stood before the settings.
    const QStringList reduced = windows
        + QStringList { QStringLiteral("32888 &Full Screen"), QStringLiteral("32787 &Logfile"), QStringLiteral("-"),
              QStringLiteral("32869 &Save Session") };
    EXPECT_EQ(Items(*menu), reduced);
}

TEST_F(MainFrameCommandsTest, FullSizeNeedsAnActiveWindowAndFillsTheArea)
{
    const auto frame = MakeFrame();
    frame->show();
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_FULL_SIZE).isEnabled());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_FULL_SIZE), CommandRouter::Outcome::Disabled);
    ui::CLogfileFrame* log = frame->OpenLogWindow();
    ASSERT_NE(log, nullptr);
    auto* child = qobject_cast<QMdiSubWindow*>(log->parentWidget());
    // Geometry of its own needs the subwindow view; in the tabbed view the area sizes its windows
    // itself.
    frame->MdiClient()->setViewMode(QMdiArea::SubWindowView);
    // Starting maximised makes the command do two things that are checked below: leave the
    // maximised state and set the rectangle.
    child->showMaximized();
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_FULL_SIZE).isEnabled());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_FULL_SIZE), CommandRouter::Outcome::Ran);
    const int edge = frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, frame->MdiClient());
    EXPECT_FALSE(child->isMaximized());
    // The expected rectangle comes from FullSizeRect, so this checks the size and edge the frame
    // works with and does not spell out the arithmetic.
    EXPECT_EQ(child->geometry(), FullSizeRect(frame->MdiClient()->viewport()->size(), edge));
}

TEST_F(MainFrameCommandsTest, FullScreenPutsTheClientOverTheScreenUntilItsButtonMovesTheFrameBack)
{
    const auto frame = MakeFrame();
    frame->showNormal();
    const QRect before(60, 40, 640, 480);
    frame->setGeometry(before);
    // Client position and screen size are taken before the command, because full screen moves the
    // very widgets they are read from.
    const QRect client(frame->MdiClient()->mapToGlobal(QPoint(0, 0)), frame->MdiClient()->size());
    const QSize screen = frame->screen()->size();
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_FULL_SCREEN).isEnabled());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_FULL_SCREEN), CommandRouter::Outcome::Ran);

    ASSERT_TRUE(frame->IsFullScreen());
    EXPECT_EQ(frame->geometry(), FullScreenRect(before, client, screen));
    // The frame is moved so that its client lands on the screen's origin. If the client began 4 to
    // the right of and 60 below the frame's own origin, the frame's origin would have to go to
    // (-4, -60), which puts its borders and bars off the screen.
    EXPECT_EQ(frame->MdiClient()->mapToGlobal(QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(frame->MdiClient()->size(), screen);
    CFullScreenDlg* window = frame->FullScreenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Full Screen"));
    // The command is disabled while full screen is on, so a second run cannot replace the
    // remembered geometry with the enlarged one.
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_FULL_SCREEN).isEnabled());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_FULL_SCREEN), CommandRouter::Outcome::Disabled);

    // Escape leaves it as it is.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(frame->IsFullScreen());
    // The button is found by its object name, its control id as text.
    auto* button = window->findChild<QPushButton*>(QStringLiteral("1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("&Close Full Screen"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(frame->geometry(), before);
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_FULL_SCREEN).isEnabled());

    // The message alone moves the frame only while the window shows.
    frame->setGeometry(QRect(10, 10, 500, 400));
    // Without full screen the message must leave the new rectangle alone; going back to `before`
    // would mean that an old position was used again.
    EXPECT_EQ(Send(*frame, RegisteredMessage::FullScreen, 0), 0);
    EXPECT_EQ(frame->geometry(), QRect(10, 10, 500, 400));
    // A second full screen reuses the window.
    frame->OnFullScreen();
    EXPECT_EQ(frame->FullScreenWindow(), window);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_EQ(Send(*frame, RegisteredMessage::FullScreen, 0), 0);
    // The rectangle restored is the one in force at the second full screen, 500 by 400 at (10,
    // 10), not the 640 by 480 of the first.
    EXPECT_EQ(frame->geometry(), QRect(10, 10, 500, 400));
}

TEST_F(MainFrameCommandsTest, PositionChildPutsAWindowInTheLowerRightQuarterCascadedByTwoCaptions)
{
    const auto frame = MakeFrame();
    frame->show();
    ui::CLogfileFrame* log = frame->OpenLogWindow();
    ASSERT_NE(log, nullptr);
    auto* child = qobject_cast<QMdiSubWindow*>(log->parentWidget());
    frame->MdiClient()->setViewMode(QMdiArea::SubWindowView);
    // A maximised child would not keep the geometry it is given, so it is made normal first.
    child->showNormal();
    const int edge = frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, frame->MdiClient());
    // The usable area is the viewport less one edge on every side; a viewport of 804 by 604 with
    // an edge of 2 gives 800 by 600.
    const QSize available = frame->MdiClient()->viewport()->size() - QSize(2 * edge, 2 * edge);
    // The caption's height: where the window's contents begin.
    const int caption = log->geometry().top();
    ASSERT_GT(caption, 0);

    frame->PlaceChildFrame(*log, 3, 50, 50, 2, false);
    const QSize half(available.width() / 2, available.height() / 2);
    // In an area of 800 by 600 with captions 25 high, 50 and 50 per cent give 400 by 300. The
    // lower right quarter begins at (400, 300), and two captions of 25 move it on to (450, 350).
    // The shift applies both across and down.
    EXPECT_EQ(child->geometry(),
        QRect(QPoint(available.width() - half.width() + 2 * caption, available.height() - half.height() + 2 * caption),
            half));
    // -1 keeps the size; "no change" leaves the window where it is.
    frame->PlaceChildFrame(*log, 0, -1, 50, 0, false);
    // Position 0 is the upper left corner. The width is kept from the call before, and 50 per cent
    // of the height gives the same half, so only the position changes.
    EXPECT_EQ(child->geometry(), QRect(QPoint(0, 0), half));
    frame->PlaceChildFrame(*log, 3, 10, 10, 0, true);
    // The sizes of 10 per cent and position 3 would be plain to see here if the last argument did
    // not suppress them.
    EXPECT_EQ(child->geometry(), QRect(QPoint(0, 0), half));
}

TEST_F(MainFrameCommandsTest, TheAlarmsBannerIsTheStatusWindowShownAndHidden)
{
    const auto frame = MakeFrame();
    frame->show();
    // The check mark is compared with the window's visibility at each step, starting from a frame
    // that has no banner showing.
    EXPECT_FALSE(frame->IsStatusWindowVisible());
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_ALARMS_BANNER).isChecked());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_ALARMS_BANNER), CommandRouter::Outcome::Ran);
    CMarqueeDlg* banner = frame->StatusWindow();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(frame->IsStatusWindowVisible());
    // The banner is a child of the frame, so the frame's destruction takes it along.
    EXPECT_EQ(banner->parentWidget(), frame.get());
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_ALARMS_BANNER).isChecked());
    frame->Router().Execute(CMainFrame::ID_ALARMS_BANNER);
    EXPECT_FALSE(frame->IsStatusWindowVisible());
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_ALARMS_BANNER).isChecked());
    // Shown again, it is the same window.
    frame->Router().Execute(CMainFrame::ID_ALARMS_BANNER);
    EXPECT_EQ(frame->StatusWindow(), banner);
    EXPECT_TRUE(frame->IsStatusWindowVisible());
}

TEST_F(MainFrameCommandsTest, ModuleDocumentsAreNamedUpToTheirFirstDot)
{
    const QList<CMainFrame::ModuleDocument> documents = CMainFrame::ModuleDocuments(
        { QStringLiteral("Exchange.Guide.pdf"), QStringLiteral("nodot"), QStringLiteral("LDAP.pdf") });
    // The name without a dot is left out and uses up no command number: the third name given
    // becomes the second document and gets 33941.
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents[0].command, 33940);
    EXPECT_EQ(documents[0].caption, QStringLiteral("Exchange"));
    EXPECT_EQ(documents[0].file, QStringLiteral("Exchange.Guide.pdf"));
    EXPECT_EQ(documents[1].command, 33941);
    EXPECT_EQ(documents[1].caption, QStringLiteral("LDAP"));

    QStringList many;
    // Numbers are padded to two digits, so the names run from Module00.pdf to Module11.pdf.
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("Module%1.pdf").arg(i, 2, 10, QLatin1Char('0'));
    const QList<CMainFrame::ModuleDocument> ten = CMainFrame::ModuleDocuments(many);
    ASSERT_EQ(ten.size(), CMainFrame::kModuleDocuments);
    // The first ten are kept, in order: the tenth has index 9, hence command 33940 + 9 = 33949 and
    // caption Module09. The last two names are dropped.
    EXPECT_EQ(ten.last().command, 33949);
    EXPECT_EQ(ten.last().caption, QStringLiteral("Module09"));
}

// The Help popup's captions, submenus with their items in brackets.
QStringList HelpCaptions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // Menu texts carry their shortcut after a tab; only the part before it is kept, so the
        // comparison does not depend on shortcuts.
        QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
        // Submenus are written out by calling this function again. One without items gives "[]",
        // which is how an emptied module menu is recognised.
        if (action->menu() != nullptr)
            caption += QStringLiteral(" [") + HelpCaptions(*action->menu()).join(QStringLiteral(", ")) + u']';
        captions << caption;
    }
    return captions;
}

TEST_F(MainFrameCommandsTest, TheHelpMenuIsAdjustedOnce)
{
    {
        const auto frame = MakeFrame();
        frame->AdjustHelpMenu();
        // The whole caption list is kept, so that the second run can be compared item by item and
        // not only by the few captions named here.
        const QStringList captions = HelpCaptions(*frame->FindMenuBarPopup(QStringLiteral("Help")));
        EXPECT_FALSE(captions.contains(QStringLiteral("&User Guide")));
        EXPECT_TRUE(captions.contains(QStringLiteral("&Welcome to Tarnwell")));
        EXPECT_TRUE(captions.contains(QStringLiteral("&Release Notes")));
        EXPECT_TRUE(captions.contains(QStringLiteral("Product &Home Page...")));
        EXPECT_TRUE(
            captions.contains(QStringLiteral("Tarnwell &User Guide [&Contents, &Search..., &Index..., &Print (PDF)]")));
        // No modules folder: the placeholder goes and nothing takes its place.
        EXPECT_TRUE(captions.contains(QStringLiteral("Tarnwell &Module Components []")));
        // The filter matches any part of a caption, including the submenu items in brackets, so no
        // "KOR" may remain at either level.
        EXPECT_TRUE(captions.filter(QStringLiteral("KOR")).isEmpty());
        // A second run changes nothing.
        frame->AdjustHelpMenu();
        EXPECT_EQ(HelpCaptions(*frame->FindMenuBarPopup(QStringLiteral("Help"))), captions);
    }
    const auto runtime = MakeFrame(true);
    runtime->AdjustHelpMenu();
    const QStringList captions = HelpCaptions(*runtime->FindMenuBarPopup(QStringLiteral("Help")));
    for (const char* dropped : { "&Release Notes", "Product &Home Page...", "&E-mail Support..." })
        EXPECT_FALSE(captions.contains(QString::fromLatin1(dropped))) << dropped;
    // The guides go; the plain "&User Guide" stays.
    EXPECT_EQ(captions.filter(QStringLiteral("Guide")), QStringList { QStringLiteral("&User Guide") })
        << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("&Welcome to Tarnwell")));
}

TEST_F(MainFrameCommandsTest, CloseAllWindowsClosesTheDocumentWindows)
{
    const auto frame = MakeFrame();
    frame->show();
    // Checked before any document window exists, so the later enabled state must come from opening
    // the log window.
    EXPECT_FALSE(Updated(*frame, CMainFrame::ID_CLOSE_ALL_WINDOWS).isEnabled());
    ui::CLogfileFrame* log = frame->OpenLogWindow();
    ASSERT_NE(log, nullptr);
    auto* child = qobject_cast<QMdiSubWindow*>(log->parentWidget());
    EXPECT_TRUE(Updated(*frame, CMainFrame::ID_CLOSE_ALL_WINDOWS).isEnabled());
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_CLOSE_ALL_WINDOWS), CommandRouter::Outcome::Ran);
    // The log window is only put away.
    EXPECT_FALSE(child->isVisible());
}

} // namespace main_frame_commands_test
} // namespace tw::shell
