// Display windows in the real main frame: the display template opens a
// custom display once, in the normal or the explorer layout, each with its
// own window slot; the frame routes the display menu's commands, prints,
// places itself, restores and saves its state, and closes once the dialog
// asking its parameters or its agents, its print, export or filter wizard
// dialog, is done.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/FilterDefinition.h"
#include "console/alarms/tests/ListedAlarms.h"
#include "console/alarms/ui/CAlarmFilterWizard.h"
#include "console/core/tests/LogCapture.h"
#include "console/display/CSavedDisplay.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumn.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspSelServers.h"
#include "console/display/ui/CDspSplitterWnd.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/CParametersDlg.h"
#include "console/display/ui/DspGridKitCells.h"
#include "console/display/ui/tests/DisplayWindowFixture.h"
#include "console/html/ui/CExportFormat.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CSettingsStore.h"
#include "console/shell/AlarmProcessor.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/SingleInstance.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/ui/CMenuBarPopups.h"
#include "console/ui/tests/DialogTestSupport.h"
#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QShortcut>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <vector>

namespace tw::display {
namespace display_window_test {

using customdisplay::CCusDspDef;

// Adds to the shared window fixture two agents and helpers that build definitions, open a fed
// display and close displays under a dialog. A test usually opens a display, drives it through
// command numbers or registered messages, and reads the result from the frame, its grid view and
// its bars. Modal dialogs block the code that opens them, so their handlers are queued before the
// command is sent; message boxes take their answers from m_boxes. Closed windows are destroyed
// through deferred deletes, so the tests flush those events before they read the session's
// windows.
class DisplayWindowTest : public test::DisplayWindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the agents below are added to its services.
        DisplayWindowFixture::SetUp();
        // The agents the saved displays name; the displays run no agent
        // scripts, so none is connected.
        for (const char* title : { "a1", "a2" })
            m_services.agentDefinitions().AddAgentFields(QString::fromLatin1(title), QStringLiteral("127.0.0.1"),
                QStringLiteral("7251"), {}, {}, {}, true, true, 5);
    }

    // A definition of two columns, refreshed every 30 seconds.
    static CCusDspDef Definition(const QString& title, const QStringList& preScript = {})
    {
        // The two columns become three in the grid, because the view puts the agent column in
        // front of them.
        CCusDspDef made = test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size", 1 } });
        made.SetTitle(title);
        made.SetRefreshInterval(30);
        // With an empty pre-script the display asks its parameters in a modal dialog soon after it
        // opens, which the "Asks" tests use. Tests that want to reach the window at once pass the
        // NO_AGENT_SCRIPTS line instead.
        made.SetPreScript(preScript);
        return made;
    }

    // "Disks" without agent scripts, opened by `console`, showing alpha (2)
    // and beta (9) of agent a1; null when it did not open.
    static CDspFrame* OpenDisks(CDspDocTemplate& console)
    {
        const CCusDspDef definition = Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") });
        CDspFrame* frame = console.OpenCustomDisplay(definition, definition);
        if (frame == nullptr)
            return nullptr;
        // Opening leaves some work to the event loop, so that work runs before the data is fed.
        QApplication::processEvents();
        CDspGridView& view = frame->GetGridView();
        // The feed is one "column : value" line per cell and an "@" line to end each entry, so
        // these six lines make two rows.
        Feed(view, test::Lines({ "NA : alpha", "SZ : 2", "@", "NA : beta", "SZ : 9", "@" }));
        return frame;
    }

    // Closes the open displays once a dialog of that kind is up, as a
    // session applied on the stress test's timer does, and cancels the
    // dialog a little later.
    template <typename Dialog> void CloseWhenUp()
    {
        // The handler is set before the caller opens the dialog: the dialog's own event loop keeps
        // the caller from doing anything until it is closed.
        ui::test::OnNextModal<Dialog>([this](Dialog&) {
            m_frame->Windows().CloseAll();
            // The timer belongs to the main frame and not to the dialog, and it looks the dialog
            // up again when it fires. A dialog that has gone in the meantime is therefore not
            // touched. The 200 ms leave time for the close request to be handled while the dialog
            // is still up.
            QTimer::singleShot(200, m_frame.get(), [] {
                // The cast gives null when no dialog or one of another kind is up, and then
                // nothing is rejected.
                if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
        });
    }
    // Waits until no display is open and none holds its place in the
    // session.
    bool AllClosed()
    {
        // The wait keeps the event loop running, so dialogs, their timers and the delayed close
        // can all take place in it. When the time runs out with a display still open, the answer
        // is false.
        if (!ui::test::WaitFor([&] { return m_frame->Windows().Windows(shell::WindowKind::Display).isEmpty(); }))
            return false;
        // A window scheduled with deleteLater exists until its DeferredDelete event is delivered.
        // Delivering those events here makes sure the session is read after the frames have been
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_services.sessionStatus().GetWindows().empty();
    }
};

// Follows one display from opening to reuse: first its initial parts, then its entry in the window
// list, then a second opening of the same definition, and last the options bar.
TEST_F(DisplayWindowTest, ACustomDisplayOpensOnceWithItsSplitterAndHiddenOptionsBar)
{
    const CCusDspDef definition = Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") });
    CDspFrame* frame = Open(definition);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->GetChartView(), nullptr);
    EXPECT_EQ(frame->GetTreeView(), nullptr);
    // The chart view exists from the start, but the splitter keeps it hidden until the chart
    // command is used.
    EXPECT_FALSE(frame->GetSplitter().IsChartShown());
    EXPECT_FALSE(frame->GetOptionsBar().isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Disks"));
    const QList<shell::OpenWindow> open = m_frame->Windows().Windows(shell::WindowKind::Display);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.front().definition, QStringLiteral("Disks"));
    // The addresses are compared because the window list must hold the grid view's own command
    // map, not an equal copy or the frame's map.
    EXPECT_EQ(open.front().commands, &frame->GetGridView().Commands());
    // The view kept the definition's interval and its two columns beside
    // the agent column.
    EXPECT_EQ(frame->GetGridView().GetRefreshInterval(), 30U);
    EXPECT_EQ(frame->GetGridView().Model().columnCount(), 3);

    // Opening it again activates the open window and makes none.
    Open(Definition(QStringLiteral("Other"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    // "Other" was opened last and is the active window by now. Without it the first display would
    // already be active, and the activation check below would prove nothing.
    EXPECT_EQ(Open(definition), frame);
    EXPECT_EQ(m_frame->Windows().Windows(shell::WindowKind::Display).size(), 2);
    // The window area activates the subwindow that wraps the frame, which is the frame's parent
    // widget.
    EXPECT_EQ(m_frame->MdiClient()->activeSubWindow(), frame->parentWidget());

    // "RegisteredMessage::DspOptions" shows the bar and hides it again.
    const auto options = shell::MessageRegistry::type(shell::RegisteredMessage::DspOptions);
    {
        // Both messages carry the same zero parameters, so whether the bar is shown or hidden
        // depends on its present state alone.
        shell::RegisteredMessageEvent event(options, 0, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_TRUE(frame->GetOptionsBar().isVisible());
    {
        shell::RegisteredMessageEvent event(options, 0, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_FALSE(frame->GetOptionsBar().isVisible());
}

TEST_F(DisplayWindowTest, TheExplorerLayoutShowsTheTreeAndLeavesNoChartCommandToTheFrame)
{
    // The LAYOUT line in the pre-script is what selects the explorer layout. The other definitions
    // here leave it out and get the normal one.
    CDspFrame* frame = Open(Definition(
        QStringLiteral("Tree"), { QStringLiteral("# {{LAYOUT=EXPLORER"), QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTreeView(), nullptr);
    EXPECT_EQ(frame->GetChartView(), nullptr);
    EXPECT_EQ(frame->GetTreeView()->width(), CDspFrame::kTreePaneWidth);
    // These commands are asked through the main frame, so the list covers what a user would find
    // in its menus. The number is streamed out so that a failure names the command.
    for (const int command : { 33990, 34042, 34047, 34039, 34040, 34045, 34062, 34057, 34049 })
        EXPECT_FALSE(Enabled(command)) << command;
    // "E&xport" is the one chart command the frame does not decide.
    EXPECT_FALSE(frame->Commands().HasHandler(34281));
    // The control case: a display in the normal layout does have a handler for this command, so
    // its absence above comes from the layout.
    EXPECT_TRUE(Open(Definition(QStringLiteral("Plain"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }))
                    ->Commands()
                    .HasHandler(34281));
}

TEST_F(DisplayWindowTest, TheChartCommandShowsTheChartAndAPlaybackFrameDisablesItsList)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Enabled(32883));
    EXPECT_TRUE(Enabled(33990));
    // The chart command is a toggle. The first run shows the chart and the second hides it, and
    // the router reports Ran for both.
    EXPECT_EQ(m_frame->Router().Execute(33990), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(frame->IsChartShown());
    EXPECT_EQ(m_frame->Router().Execute(33990), shell::CommandRouter::Outcome::Ran);
    EXPECT_FALSE(frame->IsChartShown());

    // A plain widget is enough here, since the frame takes the playback dialog as a QWidget
    // pointer.
    QWidget playback;
    frame->SetPlaybackDialog(&playback);
    for (const int command : { 32819, 32820, 32818, 32835, 32825, 32826, 32827, 33828, 33722, 33980, 57643, 33990,
             32840, 32824, 33971, 34293, 34265 })
        EXPECT_FALSE(Enabled(command)) << command;
    // One command stays available during playback, which shows that the frame does not simply
    // disable its whole menu.
    EXPECT_TRUE(Enabled(32883));
    // The router refuses a disabled command itself and reports it with an outcome of its own, so a
    // shortcut cannot get past the greyed menu item.
    EXPECT_EQ(m_frame->Router().Execute(33990), shell::CommandRouter::Outcome::Disabled);
}

TEST_F(DisplayWindowTest, ARightClickOnTheGridPopsUpTheOptionsMenuOrFirstShowsTheWaitingData)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    shell::CMenuBarPopups popups;
    popups.Find(*m_frame, false);
    ASSERT_NE(popups.options, nullptr);
    // The popup shown while the event is handled, and where it showed.
    QPoint shownAt;
    // A popup menu runs its own event loop inside the event's handler, so nothing after sendEvent
    // runs until the menu closes. The zero timer is queued first and fires inside that loop, where
    // it notes the popup and its place and closes it.
    const auto popupOn = [&shownAt](QWidget& receiver, QEvent& event) {
        QWidget* shown = nullptr;
        QTimer::singleShot(0, [&shown, &shownAt] {
            shown = QApplication::activePopupWidget();
            if (shown != nullptr) {
                shownAt = shown->pos();
                shown->close();
            }
        });
        QCoreApplication::sendEvent(&receiver, &event);
        // When no popup opened, the timer has not fired yet. It must fire here, while the local it
        // writes to still exists; left in the queue it would later write to a variable that is
        // gone.
        QApplication::processEvents();
        return shown;
    };
    // The click goes to the viewport, because that is the widget of a scroll area which receives
    // the mouse. The global position is mapped from the same widget so that both positions agree.
    const auto rightClick = [&view, &popupOn] {
        const QPoint at(20, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        return popupOn(*view.viewport(), event);
    };

    // New data waiting for its repaint is shown first, and no menu opens.
    view.ScheduleRepaint();
    // The first click is spent on the pending repaint: it brings the rows up to date and opens
    // nothing, so a menu never acts on rows the user has not seen.
    EXPECT_EQ(rightClick(), nullptr);
    EXPECT_FALSE(view.IsRepaintPending());
    // The next click pops up the main menu's "&Options" popup.
    EXPECT_EQ(rightClick(), popups.options);

    // The status bar's menu button: the same popup at the grid's corner.
    shell::RegisteredMessageEvent menu(shell::MessageRegistry::type(shell::RegisteredMessage::DspMenu), 0, 0);
    // This message goes to the view itself and not to its viewport, but the menu is expected at
    // the viewport's top left corner.
    EXPECT_EQ(popupOn(view, menu), popups.options);
    EXPECT_EQ(shownAt, view.viewport()->mapToGlobal(QPoint(0, 0)));
}

TEST_F(DisplayWindowTest, ARightClickThatReachesTheDisplayWindowItselfOpensNoMenu)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    QWidget* shown = nullptr;
    // The same approach as for a click on the grid: a popup would block sendEvent, so the timer
    // that looks for it and closes it is queued beforehand.
    QTimer::singleShot(0, [&shown] {
        shown = QApplication::activePopupWidget();
        if (shown != nullptr)
            shown->close();
    });
    // The status bar leaves the click to the window around it.
    QWidget& bar = frame->GetStatusBar();
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar.mapToGlobal(at));
    // Qt hands a context menu event that a widget ignores on to its parent, which is how a click
    // on the status bar comes to the display window.
    QCoreApplication::sendEvent(&bar, &event);
    // With no menu open the timer is still waiting. It runs here and finds no active popup, which
    // leaves the pointer null.
    QApplication::processEvents();
    EXPECT_EQ(shown, nullptr);
}

TEST_F(DisplayWindowTest, TheColumnTrackingCommandsSwitchTheirModeOnAndOff)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    constexpr int kAdjust = 32915; // fit to the window
    constexpr int kResize = 32833; // fit to the contents
    // The rest of the test depends on this starting mode: the first command is expected to switch
    // a mode off, not on.
    ASSERT_EQ(view.GetColumnSizing(), CDspGridView::kSizingFitContents);
    EXPECT_TRUE(Enabled(kResize));
    EXPECT_TRUE(Updated(*m_frame, kResize).isChecked());
    EXPECT_FALSE(Updated(*m_frame, kAdjust).isChecked());

    // The mode's own command turns it off; the other one turns its mode on.
    m_frame->Router().Execute(kResize);
    // Switching the active mode off leaves no tracking at all; it does not fall back to the other
    // mode.
    EXPECT_EQ(view.GetColumnSizing(), CDspGridView::kSizingNone);
    EXPECT_FALSE(Updated(*m_frame, kResize).isChecked());
    m_frame->Router().Execute(kAdjust);
    // The two modes exclude each other, so turning this one on also clears the check mark of the
    // other.
    EXPECT_EQ(view.GetColumnSizing(), CDspGridView::kSizingFitWindow);
    EXPECT_TRUE(Updated(*m_frame, kAdjust).isChecked());
    EXPECT_FALSE(Updated(*m_frame, kResize).isChecked());
    // Fitted to the window, the columns fill the grid's width (rounding
    // may leave a pixel a column).
    int total = 0;
    // The agent column counts too. With three columns and a viewport of 600 pixels, for example, a
    // sum from 597 to 600 is accepted.
    for (int column = 0; column < view.Model().columnCount(); ++column)
        total += view.columnWidth(column);
    EXPECT_LE(total, view.viewport()->width());
    EXPECT_GE(total, view.viewport()->width() - view.Model().columnCount());
    m_frame->Router().Execute(kAdjust);
    // Each command is used once more from the other's position, so that both are seen to turn
    // their own mode off and on again.
    EXPECT_EQ(view.GetColumnSizing(), CDspGridView::kSizingNone);
    m_frame->Router().Execute(kResize);
    EXPECT_EQ(view.GetColumnSizing(), CDspGridView::kSizingFitContents);
}

TEST_F(DisplayWindowTest, ExportListOpensTheExportDialogOnTheGrid)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    constexpr int kExportList = 33629;
    EXPECT_TRUE(Enabled(kExportList));
    QString preview;
    bool exportDialog = false;
    // Queued before the command, because the export dialog is modal and Execute does not return
    // until it is closed.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (auto* exporter = qobject_cast<html::CExportFormat*>(dialog)) {
            exportDialog = true;
            // The text is copied out while the dialog exists; after Execute returns there may be
            // no dialog left to ask.
            preview = exporter->Preview().toPlainText();
        }
        // Whatever dialog is up gets closed, even one of another kind. A wrong dialog then fails
        // the check below instead of leaving the test hanging in its event loop.
        if (dialog != nullptr)
            dialog->close();
    });
    m_frame->Router().Execute(kExportList);
    EXPECT_TRUE(exportDialog);
    EXPECT_FALSE(preview.isEmpty());
}

TEST_F(DisplayWindowTest, TheOptionsBarHoldsTheDisplayButtonsWithTheConsolesTooltips)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    QList<int> commands;
    int separators = 0;
    // Separators carry no command, so they are counted apart and leave the list below with the
    // buttons alone.
    for (const QAction* action : frame->GetOptionsBar().actions()) {
        if (action->isSeparator())
            ++separators;
        else
            commands << ui::CommandMap::CommandOf(action);
    }
    // The lists are compared in order, so moving a button fails the test as well as adding or
    // dropping one.
    EXPECT_EQ(commands, (QList<int> { 32819, 32820, 32818, 33792, 33629, 33871, 32915, 32833, 33990, 33844 }));
    EXPECT_EQ(separators, 3);
    ui::CommandMap& map = frame->Commands();
    // The expected text comes from the same text service the console uses, so the check holds even
    // where the service supplies another wording than the one given here.
    EXPECT_EQ(map.Action(33990)->toolTip(),
        m_services.commandTexts().GetToolTipText(33990, QStringLiteral("Show or hide the display's chart\nChart")));
    EXPECT_FALSE(map.Action(32819)->icon().isNull());
}

TEST_F(DisplayWindowTest, TheOptionsBarButtonsFollowTheirCommandsStates)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    const auto options = shell::MessageRegistry::type(shell::RegisteredMessage::DspOptions);
    shell::RegisteredMessageEvent event(options, 0, 0);
    QCoreApplication::sendEvent(frame, &event);
    ASSERT_TRUE(frame->GetOptionsBar().isVisible());
    // Each button as the frame's menus show its command, after the update
    // pass of the frame's idle timer.
    const auto differing = [&] {
        // The buttons are brought up to date by a timer and not by the command itself, so the
        // comparison has to wait for at least one pass.
        QTest::qWait(300);
        QStringList wrong;
        for (const QAction* action : frame->GetOptionsBar().actions()) {
            const int command = ui::CommandMap::CommandOf(action);
            // This brings the command's menu action up to date on demand, which gives the state
            // the button should have reached by itself.
            const QAction& shown = Updated(*m_frame, command);
            // Command 0 marks an action without a command, such as a separator, and is left out of
            // the comparison.
            if (command != 0 && (action->isEnabled() != shown.isEnabled() || action->isChecked() != shown.isChecked()))
                wrong << QString::number(command) + QLatin1String(action->isEnabled() ? "+" : "-");
        }
        return wrong.join(u' ').toStdString();
    };
    // An empty string means that no button differs. Comparing text and not a flag makes a failure
    // print the commands concerned.
    EXPECT_EQ(differing(), "");
    // Showing the chart changes the state of at least the chart command, so the second comparison
    // checks that the buttons follow a change and not just their first state.
    m_frame->Router().Execute(33990);
    ASSERT_TRUE(frame->IsChartShown());
    EXPECT_EQ(differing(), "") << "with the chart shown";
}

TEST_F(DisplayWindowTest, AnAmpersandInTheTitleIsShownAndTakesNoKey)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disk &Space"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Disk &Space"));
    QStringList tabTexts;
    for (const QTabBar* tabs : m_frame->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).contains(QStringLiteral("Disk")))
                tabTexts << tabs->tabText(i);
    ASSERT_EQ(tabTexts.size(), 1);
    // Qt reads "&S" in a tab's text as the mnemonic Alt+S and "&&" as a plain ampersand. An empty
    // key sequence therefore means that the title was escaped before it became the tab's text.
    EXPECT_EQ(QKeySequence::mnemonic(tabTexts.first()), QKeySequence()) << tabTexts.first().toStdString();
    QMenu* windows = m_frame->FindMenuBarPopup(QStringLiteral("Window"));
    ASSERT_NE(windows, nullptr);
    // The menu is filled when it is about to show. Emitting the signal by hand fills it without
    // opening a popup that would block the test.
    emit windows->aboutToShow();
    const QList<QAction*> items = windows->actions();
    const auto listed = std::find_if(
        items.begin(), items.end(), [](const QAction* item) { return item->text().contains(QStringLiteral("Disk")); });
    ASSERT_NE(listed, items.end());
    // The item's key is its number in the window list, Alt+1 for the first window. The title's
    // ampersand is doubled, so the S does not become a second mnemonic.
    EXPECT_EQ(QKeySequence::mnemonic((*listed)->text()), QKeySequence(Qt::ALT | Qt::Key_1))
        << (*listed)->text().toStdString();
    EXPECT_TRUE((*listed)->text().endsWith(QStringLiteral(" Disk &&Space"))) << (*listed)->text().toStdString();

    // Alt+S is the frame's shortcut, the title's letter no tab's: it runs
    // once and is never ambiguous.
    int ran = 0;
    int ambiguous = 0;
    for (QShortcut* shortcut : m_frame->findChildren<QShortcut*>()) {
        if (shortcut->key() == QKeySequence(Qt::ALT | Qt::Key_S)) {
            // Qt emits activated for a key that has one owner and activatedAmbiguously for one
            // that several claim. Counting both shows whether a tab or another widget has taken
            // the same key.
            QObject::connect(shortcut, &QShortcut::activated, [&ran] { ++ran; });
            QObject::connect(shortcut, &QShortcut::activatedAmbiguously, [&ambiguous] { ++ambiguous; });
        }
    }
    // Window shortcuts react only in the active window, so the key is not sent before the main
    // frame is active.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    QTest::keyClick(m_frame.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ambiguous, 0);
}

TEST_F(DisplayWindowTest, PrintAsksWithTheChartShownAndPrintsTheDataToAFile)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    int printed = 0;
    QString output;
    // Takes the place of the print dialog: it directs the printer to a PDF file and returns true
    // to let the printing go on. The counter tells how often printing got this far and gives each
    // print a file of its own.
    frame->SetPrinterSetup([&](QPrinter& printer, QWidget*) {
        output = m_slots.filePath(QStringLiteral("print-%1.pdf").arg(++printed));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    });
    struct Case {
        bool chart;
        std::optional<BoxAnswer> answer;
        bool prints;
    };
    // Without the chart there is no question and the data is printed. With the chart, Yes prints
    // the data, while Cancel and No do not reach the printer setup, so two files come out of the
    // four cases.
    const Case cases[] = {
        { false, std::nullopt, true },
        { true, BoxAnswer::Yes, true },
        { true, BoxAnswer::Cancel, false },
        { true, BoxAnswer::No, false },
    };
    tw::test::LogCapture log(m_services.diagnosticLog());
    for (const Case& item : cases) {
        // The chart command is a toggle, so it runs only when the state differs from the one
        // wanted. That happens before the second case; the last two find the chart already shown.
        if (item.chart != frame->IsChartShown())
            m_frame->Router().Execute(33990);
        m_boxes.Clear();
        // An answer is queued only where a question is expected. The first case thus also shows
        // that no box appears while the chart is hidden.
        if (item.answer)
            m_boxes.Answer({ *item.answer });
        const int before = printed;
        EXPECT_EQ(m_frame->Router().Execute(57607), shell::CommandRouter::Outcome::Ran);
        if (item.answer) {
            EXPECT_EQ(m_boxes.boxes(),
                QStringList { QStringLiteral(
                    "question:Print data?|Do you want to print the display data instead of the chart?") });
            ASSERT_EQ(m_boxes.asked().size(), 1);
            // The box must offer Cancel beside Yes and No, because No leads on to the chart and
            // does not mean giving up.
            EXPECT_TRUE(m_boxes.asked().front().cancel);
        } else {
            EXPECT_TRUE(m_boxes.boxes().isEmpty());
        }
        EXPECT_EQ(printed, before + (item.prints ? 1 : 0));
        if (item.prints) {
            // The path is the one set by the latest print; a size above zero shows that something
            // was written to it.
            EXPECT_GT(QFileInfo(output).size(), 0);
        }
    }
    // No hands over to the chart's printing, which this build lacks.
    EXPECT_EQ(log.WithTitle(QStringLiteral("Print")).size(), 1U);

    // The preview asks the same question and shows the data.
    bool previewed = false;
    // The preview blocks Execute, and the question comes before it, so a single shot might fire
    // too early. This timer looks again every 20 ms until the preview is the active dialog, then
    // closes it and deletes itself.
    auto* closer = new QTimer(frame);
    QObject::connect(closer, &QTimer::timeout, closer, [closer, &previewed] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            previewed = true;
            preview->reject();
            closer->deleteLater();
        }
    });
    closer->start(20);
    m_boxes.Clear();
    // The chart is still shown after the last case, which is why the preview asks its question
    // here.
    m_boxes.Answer({ BoxAnswer::Yes });
    EXPECT_EQ(m_frame->Router().Execute(57609), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(m_boxes.boxes().size(), 1);
}

TEST_F(DisplayWindowTest, EachDisplayHoldsItsOwnWindowSlotAndNoFreeSlotOpensNothing)
{
    CDspFrame* first = Open(Definition(QStringLiteral("One"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    // A second console of the user takes its slots from the same folder.
    CDspDocTemplate otherConsole(*m_frame, m_services, m_services.alarmProcessor(), CDspGridView::UserActivity(),
        std::chrono::milliseconds(0), m_slots.path());
    // The title and folder decide the outcome here: the second template shares the slot folder but
    // not the first one's slots, so its display has to take the next free index.
    CDspFrame* second
        = otherConsole.OpenCustomDisplay(Definition(QStringLiteral("Two"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }),
            Definition(QStringLiteral("Two"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetGridView().GetWindowIndex(), 0);
    EXPECT_EQ(second->GetGridView().GetWindowIndex(), 1);
    // Both templates were given the same services, so both displays are entered in one session.
    EXPECT_EQ(m_services.sessionStatus().GetWindows().size(), 2U);

    // The test holds every other slot.
    std::vector<std::unique_ptr<CSingleInstance>> held;
    // Slots 0 and 1 belong to the two displays, so the loop starts at 2. Each object holds one
    // slot for as long as it lives, and the vector keeps them all until the test ends.
    for (int slot = 2; slot < CSingleInstance::kIndexCount; ++slot) {
        held.push_back(std::make_unique<CSingleInstance>(m_slots.path()));
        // The lowest free slot is handed out first, so the indexes come in the order of the loop.
        // Another value would mean that a slot was taken or left free unexpectedly.
        ASSERT_EQ(held.back()->AcquireIndex(), slot);
    }
    m_boxes.Clear();
    EXPECT_EQ(Open(Definition(QStringLiteral("Three"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") })), nullptr);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral(
            "error:Open Display|The display \"Three\" cannot open: all 250 display window slots are in use.") });
    m_boxes.Clear();
    // A "%1" in the title would be replaced if the title were put into the message before a later
    // argument, such as the slot count, was filled in. The expected text keeps it as typed.
    EXPECT_EQ(Open(Definition(QStringLiteral("Disk %1 use"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") })), nullptr);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral(
            "error:Open Display|The display \"Disk %1 use\" cannot open: all 250 display window slots are in use.") })
        << "a percent sign in the title is the title's own";
    // The two refused displays left no window behind; the first two are still the whole list.
    EXPECT_EQ(m_frame->Windows().Windows(shell::WindowKind::Display).size(), 2);

    // A closed display gives its slot and session entry back.
    EXPECT_TRUE(m_frame->Windows().Close(first));
    // The slot and the session entry go with the frame's destruction, so the deferred delete is
    // carried out before either is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_services.sessionStatus().GetWindows().size(), 1U);
    CDspFrame* third = Open(Definition(QStringLiteral("Three"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(third, nullptr);
    // Index 0 is free again and is the lowest, so the new display gets it although the second one
    // still holds 1.
    EXPECT_EQ(third->GetGridView().GetWindowIndex(), 0);
}

TEST_F(DisplayWindowTest, ADisplayWhoseParametersAreCancelledCloses)
{
    // The "Parameters" dialog comes up for the display's agents and is
    // cancelled.
    bool asked = false;
    // The handler is in place before the display opens, since the dialog comes up from the event
    // loop without further action by the test.
    ui::test::OnNextModal<CParametersDlg>([&](CParametersDlg& dialog) {
        asked = true;
        dialog.reject();
    });
    CDspFrame* frame
        = m_template->OpenCustomDisplay(Definition(QStringLiteral("Asks")), Definition(QStringLiteral("Asks")));
    ASSERT_NE(frame, nullptr);
    // OpenCustomDisplay returns before the parameters are asked, so the window is still listed.
    // The dialog comes up, is cancelled and closes the display during processEvents below.
    EXPECT_EQ(m_frame->Windows().Windows(shell::WindowKind::Display).size(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m_frame->Windows().Windows(shell::WindowKind::Display).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_services.sessionStatus().GetWindows().empty());
}

TEST_F(DisplayWindowTest, ADisplayClosedWhileItsParametersAreAskedClosesOnceTheDialogIsDone)
{
    CloseWhenUp<CParametersDlg>();
    // The returned frame is not kept, because the display is closed while its dialog is up and the
    // pointer would not stay valid.
    m_template->OpenCustomDisplay(Definition(QStringLiteral("Asks")), Definition(QStringLiteral("Asks")));
    // The dialog comes up inside this wait. The displays are told to close, the dialog is
    // cancelled 200 ms later, and only then can the list become empty.
    EXPECT_TRUE(AllClosed());
}

TEST_F(DisplayWindowTest, ADisplayClosedWhileItsAgentsAreChosenClosesOnceTheDialogIsDone)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Chosen"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    CloseWhenUp<CDspSelServers>();
    shell::RegisteredMessageEvent choose(shell::MessageRegistry::type(shell::RegisteredMessage::DspServers), 0, 0);
    // The agent dialog is modal and runs inside this call, so the view that is handling the
    // message must outlive the close request until the dialog returns.
    QCoreApplication::sendEvent(&frame->GetGridView(), &choose);
    EXPECT_TRUE(AllClosed());
}

TEST_F(DisplayWindowTest, ADisplayClosedWhileItsPrintDialogOrPreviewIsUpClosesOnceThatIsDone)
{
    // The frame's print preview command, then its print command.
    ASSERT_NE(Open(Definition(QStringLiteral("Previewed"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") })), nullptr);
    // No chart is shown, so no question comes before the preview and it is the first modal window
    // to appear.
    CloseWhenUp<QPrintPreviewDialog>();
    EXPECT_EQ(m_frame->Router().Execute(57609), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(AllClosed());

    ASSERT_NE(Open(Definition(QStringLiteral("Printed"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") })), nullptr);
    // No printer setup was given to this frame, so the print command brings up the real print
    // dialog.
    CloseWhenUp<QPrintDialog>();
    EXPECT_EQ(m_frame->Router().Execute(57607), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(AllClosed());
}

TEST_F(DisplayWindowTest, ADisplayClosedWhileItsExportDialogOrFilterWizardIsUpClosesOnceThatIsDone)
{
    // The display's export command, then its filter wizard on its entries.
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { int(shell::Privilege::DefineFilters) });
    ASSERT_NE(Open(Definition(QStringLiteral("Exported"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") })), nullptr);
    CloseWhenUp<html::CExportFormat>();
    // The command is still running in the grid when the displays are told to close. Destroying the
    // view at that moment would leave the running handler without its object, so the close has to
    // wait.
    EXPECT_EQ(m_frame->Router().Execute(33629), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(AllClosed());

    const alarms::FilterEditorContext editors = m_services.filterEditorContext(false);
    // The template is given a pointer to a local object. The object has to stay alive while
    // displays use it, and the pointer is taken back at the end of the test.
    m_template->SetFilterEditors(&editors);
    CDspFrame* frame = Open(Definition(QStringLiteral("Filtered"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    // The wizard starts from the selected entries, so there must be a row, and it must be
    // selected, before the command is sent.
    Feed(frame->GetGridView(), test::Lines({ "NA : alpha", "SZ : 2", "@" }));
    frame->GetGridView().selectAll();
    CloseWhenUp<alarms::CAlarmFilterWizard>();
    EXPECT_EQ(m_frame->Router().Execute(34309), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(AllClosed());
    // The local object ends with this test, so the template must not keep its address.
    m_template->SetFilterEditors(nullptr);
}

TEST_F(DisplayWindowTest, ADisplayClosedWhileItsOwnMessageBoxIsUpClosesOnceTheBoxIsAnswered)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Boxed"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    m_frame->Router().Execute(33990);
    ASSERT_TRUE(frame->IsChartShown());
    int setups = 0;
    // Printing would come here after the question. The counter shows whether it did, and returning
    // false would stop it before any output.
    frame->SetPrinterSetup([&setups](QPrinter&, QWidget*) {
        ++setups;
        return false;
    });
    // The print question as a real box: the displays are closed while it is
    // open, and it is answered a little later.
    const QPointer<CDspFrame> watched(frame);
    bool shownUntilAnswered = false;
    m_boxes.Answer({ BoxAnswer::Yes });
    // The scripted answer alone would return at once. Running a real box in the meantime gives a
    // nested event loop in which the displays can be closed under the open question.
    m_boxes.WhileAsked([&] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Print data?"), QString(),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_frame.get());
        // Both timers have the box as their context, so neither can fire after the box has gone.
        QTimer::singleShot(20, &box, [&] {
            m_frame->Windows().CloseAll();
            QTimer::singleShot(100, &box, [&] {
                // This runs 100 ms after the close request, which is time enough for a frame that
                // does not wait to be destroyed.
                shownUntilAnswered = !watched.isNull();
                box.done(QMessageBox::Yes);
            });
        });
        box.exec();
    });
    EXPECT_EQ(m_frame->Router().Execute(57607), shell::CommandRouter::Outcome::Ran);
    // The callback refers to this test's locals, so it is removed before they go out of scope.
    m_boxes.WhileAsked({});
    EXPECT_TRUE(shownUntilAnswered);
    // The answer was Yes, yet nothing is printed: after the question returns, the frame has to
    // notice that it is being closed.
    EXPECT_EQ(setups, 0) << "a display closed under its question goes no further";
    EXPECT_TRUE(AllClosed());
}

TEST_F(DisplayWindowTest, OptPosnPlacesTheFrameAtTheTopLeftCascadedUnlessNoChange)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    ASSERT_NE(sub, nullptr);
    // A known place away from the corner, with a known size, so that each message's effect can be
    // told apart.
    sub->setGeometry(300, 200, 400, 300);
    const auto optPosn = shell::MessageRegistry::type(shell::RegisteredMessage::OptPosn);
    {
        // With 1 as the second number the message leaves the window alone, whatever position the
        // first number gives.
        shell::RegisteredMessageEvent event(optPosn, 2, 1);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_EQ(sub->geometry(), QRect(300, 200, 400, 300));
    {
        // Position 0 is the corner itself. The window moves there and keeps its size of 400 by
        // 300.
        shell::RegisteredMessageEvent event(optPosn, 0, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_EQ(sub->geometry(), QRect(0, 0, 400, 300));
    {
        shell::RegisteredMessageEvent event(optPosn, 2, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    // The cascade runs down the diagonal, so x and y are equal. The step itself is not fixed here;
    // it only has to be more than zero.
    EXPECT_EQ(sub->pos().x(), sub->pos().y());
    EXPECT_GT(sub->pos().x(), 0);
    EXPECT_EQ(sub->size(), QSize(400, 300));
}

TEST_F(DisplayWindowTest, ASavedWindowRectangleOutsideTheWindowAreaComesBackInsideIt)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QRect area = sub->parentWidget()->rect();
    // A saved record applies only the fields whose option is set, so the rectangle needs its own
    // bit. Each restore uses a fresh record that differs in nothing but the rectangle.
    const auto restore = [&](const QRect& rect) {
        CSavedDisplay saved;
        saved.SetOption(CSavedDisplay::Field::WindowRect, true);
        saved.SetOption(CSavedDisplay::Field::Agents, true);
        saved.SetAgentsText({ QStringLiteral("a1") });
        saved.SetDisplayType(CDspGridView::kCustom);
        saved.SetWindowRect(rect);
        frame->GetGridView().RestoreState(saved, nullptr);
    };
    // Rectangles saved in a larger window area, or on a monitor that is gone.
    const QRect rects[] = { QRect(area.right() + 3000, 40, 300, 200), QRect(-2500, -1800, 300, 200),
        QRect(20, area.bottom() + 900, area.width() * 3, area.height() * 2) };
    for (const QRect& rect : rects) {
        restore(rect);
        EXPECT_TRUE(area.contains(sub->geometry())) << rect.x() << "," << rect.y();
        // A rectangle that fits keeps its size and is only moved. The third, three times as wide
        // and twice as high as the area, is cut down to the area's size.
        EXPECT_EQ(sub->size(), rect.size().boundedTo(area.size()));
    }
    // A rectangle whose right or bottom lies before its left or top leaves
    // the window where it is.
    const QRect before = sub->geometry();
    // Built from corner points, these have one negative side: the first is 100 - 300 + 1 = -199
    // wide and 201 high, the second 201 wide and -199 high. One bad side is enough for the
    // rectangle to be ignored.
    for (const QRect& rect : { QRect(QPoint(300, 40), QPoint(100, 240)), QRect(QPoint(40, 300), QPoint(240, 100)) }) {
        restore(rect);
        EXPECT_EQ(sub->geometry(), before) << rect.width() << "x" << rect.height();
    }
}

TEST_F(DisplayWindowTest, ASavedDisplayRestoresTheDisplayAndSaveStateGivesTheFieldsBack)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // The rows arrive as b, a, so the display already has entries and columns when the saved sort
    // is applied.
    test::Reply(static_cast<CDspGenericFormat&>(view.GetFormat()), 1, QStringLiteral("a1"),
        test::Lines({ "NA : b", "SZ : 2", "@", "NA : a", "SZ : 9", "@" }));

    using Field = CSavedDisplay::Field;
    struct Case {
        QList<int> fields;
        int zoom;
        std::int64_t interval;
        bool sorted;
        int expectedZoom;
        std::uint32_t expectedInterval;
    };
    // Each case lists the fields whose bits are set. The records are otherwise filled completely,
    // so a value without its bit shows that the bit decides: both cases carry a sort column and a
    // direction, but only the second may sort.
    const Case cases[] = {
        // Field 8 without field 10: no sort; a zoom outside the table is ignored.
        { { Field::RefreshInterval, Field::Agents, Field::Title, Field::SortColumn, Field::Zoom }, 110, 45, false, 100,
            45 },
        // Sort column and direction both set: the sort applies; the interval is capped.
        { { Field::RefreshInterval, Field::Agents, Field::Title, Field::SortColumn, Field::Zoom, Field::SortDirection },
            120, 1'500'000, true, 120, 999'999 },
    };
    for (const Case& item : cases) {
        CSavedDisplay saved;
        for (const int field : item.fields)
            saved.SetOption(field, true);
        saved.SetDisplayType(CDspGridView::kCustom);
        saved.SetTitle(QStringLiteral("Disks"));
        saved.SetAgentsText({ QStringLiteral("a1"), QStringLiteral("a2") });
        saved.SetZoom(item.zoom);
        saved.SetRefreshInterval(item.interval);
        saved.SetSortColumn(QStringLiteral("Name"));
        saved.SetSortDescending(true);
        // Puts the zoom back to 100 first, so an ignored zoom of 110 shows up as 100 and not as
        // whatever an earlier restore left.
        view.ZoomNormal();
        view.RestoreState(saved, nullptr);
        EXPECT_EQ(view.GetZoom(), item.expectedZoom) << saved.GetOptionMask().toStdString();
        EXPECT_EQ(view.GetRefreshInterval(), item.expectedInterval);
        EXPECT_EQ(view.GetAgents(), saved.GetAgentsText());
        const DspSortColumn sort = view.GetFormat().FindSortColumn();
        // The title and the direction are checked together: the first case must not end up sorted
        // descending by "Name", the second must.
        EXPECT_EQ(sort.title == QStringLiteral("Name") && sort.descending, item.sorted);
    }

    CSavedDisplay back;
    view.SaveState(back);
    // The mask has one character for each field. Saving sets them all, whichever fields the
    // display was last restored from.
    EXPECT_EQ(back.GetOptionMask(), QString(CSavedDisplay::kOptionCount, u'1'));
    EXPECT_EQ(back.GetDisplayType(), CDspGridView::kCustom);
    EXPECT_EQ(back.GetAgentsText(), (QStringList { QStringLiteral("a1"), QStringLiteral("a2") }));
    // The second case asked for 1,500,000 seconds; what is saved is the capped value in use, not
    // the one that was asked for.
    EXPECT_EQ(back.GetRefreshInterval(), 999'999);
    EXPECT_EQ(back.GetZoom(), 120);
    EXPECT_EQ(back.GetSortColumn(), QStringLiteral("Name"));
    EXPECT_TRUE(back.GetSortDescending());
    EXPECT_EQ(back.GetTitle(), QStringLiteral("Disks"));
    EXPECT_TRUE(back.GetColumnLayout().contains(QStringLiteral("Name")));
    EXPECT_TRUE(back.GetColumnLayout().contains(QStringLiteral("Size")));
    EXPECT_EQ(back.GetCustomDisplay().GetTitle(), QStringLiteral("Disks"));
    // One width for each column of the model, the agent column included.
    EXPECT_EQ(back.GetColumnWidths().size(), view.Model().columnCount());

    // Restoring what was saved gives the same fields once more.
    view.RestoreState(back, nullptr);
    CSavedDisplay again;
    view.SaveState(again);
    EXPECT_EQ(again.GetAgentsText(), back.GetAgentsText());
    EXPECT_EQ(again.GetRefreshInterval(), back.GetRefreshInterval());
    EXPECT_EQ(again.GetSortColumn(), back.GetSortColumn());
    EXPECT_EQ(again.GetSortDescending(), back.GetSortDescending());
    EXPECT_EQ(again.GetColumnLayout(), back.GetColumnLayout());
    EXPECT_EQ(again.GetColumnWidths(), back.GetColumnWidths());
}

TEST_F(DisplayWindowTest, BarAndLinePlotterColumnsArePaintedByTheGridKitsCells)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    const DspGridKitCells* kit = frame->GetGridView().KitCells();
    ASSERT_NE(kit, nullptr);
    // Paints one cell into a white image of 200 by 24 pixels. The flag takes the kit's answer:
    // true when it drew the cell, false when it left the cell to others.
    const auto paint = [kit](int control, const QString& value, int minimum, int maximum, bool& painted) {
        QImage image(200, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        painted = kit->Paint(painter, option, 0, 1, value, control, minimum, maximum);
        return image;
    };
    bool painted = true;
    const QImage text = paint(kCellControlText, QStringLiteral("50"), 0, 100, painted);
    // A text cell is declined and the image stays white, so the ordinary cell painting remains in
    // charge of it.
    EXPECT_FALSE(painted);
    EXPECT_EQ(text.pixel(5, 2), QColor(Qt::white).rgb());

    // Half a bar: its colour on the left, the window's on the right.
    const QImage bar = paint(kCellControlBar, QStringLiteral("50"), 0, 100, painted);
    EXPECT_TRUE(painted);
    // A value of 50 between 0 and 100 fills the first 100 of the 200 pixels. The samples at 5 and
    // 195 lie well inside the two halves, clear of the border between them.
    EXPECT_NE(bar.pixel(5, 2), bar.pixel(195, 2));

    // A plotter without history draws its grid lines.
    const QImage plotter = paint(kCellControlLinePlotter, QStringLiteral("7"), 0, 10, painted);
    EXPECT_TRUE(painted);
    bool lines = false;
    // Scans the middle row, 12 of 24, for a pixel that is not white. The exact place of the grid
    // lines is left open.
    for (int x = 0; x < plotter.width() && !lines; ++x)
        lines = plotter.pixel(x, 12) != QColor(Qt::white).rgb();
    EXPECT_TRUE(lines);
}

TEST_F(DisplayWindowTest, TheIntervalAndScheduledStartComeFromTheDisplaysSettingsKeys)
{
    // "Refresh Interval <library tag> <title> <type>": no tag, so two blanks.
    settings::CSettingsStore& store = m_services.settingsStore();
    // Above the limit on purpose: the stored 1,200,000 seconds come back as 999,999.
    store.SetInt(QStringLiteral("Refresh Interval  Disks 2"), 1'200'000);
    const std::int64_t now = m_clock.now().toSecsSinceEpoch();
    // The start is given relative to the test clock and lies in the past by more than two of the
    // capped intervals.
    store.SetInt(QStringLiteral("Refresh Start Time  Disks 2"), std::int32_t(now - 2'500'000));
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    const CDspGridView& view = frame->GetGridView();
    EXPECT_EQ(view.GetRefreshInterval(), 999'999U);
    // A start that has passed moves on by whole intervals until it lies ahead. Two steps of
    // 999,999 still leave it 500,002 seconds in the past; the third puts it 499,997 seconds in the
    // future.
    EXPECT_EQ(view.GetScheduledStart(), now - 2'500'000 + 3 * 999'999);

    // With an interval of 0 the stored start cannot move: it is dropped.
    tw::test::LogCapture log(m_services.diagnosticLog());
    store.SetInt(QStringLiteral("Refresh Interval  Stopped 2"), 0);
    // The start is 10 seconds past and adding 0 would never bring it past the present, so the view
    // gives it up and logs one entry under the display's title.
    store.SetInt(QStringLiteral("Refresh Start Time  Stopped 2"), std::int32_t(now - 10));
    CDspFrame* stopped = Open(Definition(QStringLiteral("Stopped"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->GetGridView().GetRefreshInterval(), 0U);
    EXPECT_EQ(stopped->GetGridView().GetScheduledStart(), 0);
    EXPECT_EQ(log.WithTitle(QStringLiteral("Stopped")).size(), 1U);
}

TEST_F(DisplayWindowTest, ATitleWithAPercentSignKeepsItsOwnSettingsKeys)
{
    settings::CSettingsStore& store = m_services.settingsStore();
    // A "%1" in the title must not be taken for a place to fill in while the key is put together.
    // If it were, the stored value would not be found under this key. The 600,000 seconds are
    // under the limit, so they come back unchanged.
    store.SetInt(QStringLiteral("Refresh Interval  Disk%1 use 2"), 600'000);
    CDspFrame* frame = Open(Definition(QStringLiteral("Disk%1 use"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetGridView().GetRefreshInterval(), 600'000U);
}

TEST_F(DisplayWindowTest, TheMainFramesSecondsCountDownTheRefreshOnTheFramesIntervalBar)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Counted"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    CSavedDisplay saved;
    for (const int field : { CSavedDisplay::Agents, CSavedDisplay::RefreshInterval, CSavedDisplay::Title })
        saved.SetOption(field, true);
    saved.SetDisplayType(CDspGridView::kCustom);
    saved.SetTitle(QStringLiteral("Counted"));
    saved.SetAgentsText({ QStringLiteral("a1") });
    // Three seconds keep the count short enough to follow tick by tick.
    saved.SetRefreshInterval(3);
    view.RestoreState(saved, nullptr);

    tw::test::LogCapture log(m_services.diagnosticLog());
    // Calls the main frame's timer handler directly, so a second passes without waiting. The
    // events are processed twice so that work posted during the first pass is carried out as well.
    const auto tick = [this] {
        m_frame->OnTimer(shell::CMainFrame::kOneSecondTimer);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    // The bar follows the seconds up to the interval, when the refresh is
    // due and the count starts over.
    const int expected[] = { 1, 2, 3 };
    for (const int seconds : expected) {
        tick();
        // The bar reaches the full 3 on the third tick, while the view's own count has already
        // gone back to 0 for the next round.
        EXPECT_EQ(frame->GetStatusBar().GetRefreshProgress(), seconds);
    }
    EXPECT_EQ(view.GetCountdownSeconds(), 0U);
    // The refresh ran: a1's empty reply was counted.
    EXPECT_EQ(view.GetReplyCount(), 1U);
    tick();
    // The next tick shows 1 again, so the count really started over and did not stop at the
    // interval.
    EXPECT_EQ(frame->GetStatusBar().GetRefreshProgress(), 1);

    // A scheduled start makes the bar blink until the start comes.
    const std::int64_t now = m_clock.now().toSecsSinceEpoch();
    saved.SetOption(CSavedDisplay::RefreshStart, true);
    // The ticks do not move the test clock, so this start stays two seconds ahead until the clock
    // is set below.
    saved.SetRefreshStart(now + 2);
    saved.SetRefreshInterval(60);
    view.RestoreState(saved, nullptr);
    ASSERT_EQ(view.GetScheduledStart(), now + 2);
    tick();
    const int first = frame->GetStatusBar().GetRefreshProgress();
    tick();
    const int second = frame->GetStatusBar().GetRefreshProgress();
    // While it waits, the bar alternates between two values that add up to the interval. The sum
    // and the inequality hold whichever of the two comes first.
    EXPECT_EQ(first + second, 60);
    EXPECT_NE(first, second);
    EXPECT_EQ(view.GetScheduledStart(), now + 2);
    // Once it has come, the refresh is due and the start moves on by the
    // interval.
    m_clock.Set(m_clock.now().addSecs(5));
    const std::uint16_t before = view.GetRefreshNumber();
    tick();
    EXPECT_EQ(view.GetScheduledStart(), now + 62);
    // The refresh number has 16 bits, so the expected value is cut to the same width and wraps
    // from 65535 to 0 as the counter does.
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(before + 1));
    EXPECT_TRUE(log.WithTitle(QStringLiteral("Counted")).empty()) << "nothing to say";
}

// The alarm processor as a display sees it: it records the cancels and
// what it was asked to raise.
class RecordingAlarms final : public alarms::test::ListedAlarms {
public:
    // Keeps the flag beside the display's number, because setting an alarm must cancel only the
    // auto-cancel alarms of that display.
    void CancelDisplayAlarms(quint32 displayId, bool autoCancelOnly) override
    {
        displayCancels.append({ displayId, autoCancelOnly });
    }
    void RaiseForEntry(display::DisplayAlarm&, const display::CDspBaseFormat&, const display::CDspEntry& entry) override
    {
        // Column 0 is the agent column, so cell 1 is the entry's "Name", which gives texts such as
        // "entry beta".
        raised.append(QStringLiteral("entry ") + entry.GetCellText(1).toString());
    }
    void RaiseForAgent(display::DisplayAlarm&, int, const QString&, std::uint32_t agent, const QString&,
        const display::CDspBaseFormat&, const display::RaisedEntries&, const std::vector<std::uint32_t>&) override
    {
        raised.append(QStringLiteral("agent %1").arg(agent));
    }
    void RaiseForDisplay(display::DisplayAlarm&, int displayId, const QString& title, const display::CDspBaseFormat&,
        const display::RaisedEntries& entries, const std::vector<std::uint32_t>&) override
    {
        // Holds the display's number, its title and how many entries were handed over, for example
        // "display 7 Disks 1" for display 7 with one entry.
        raised.append(QStringLiteral("display %1 %2 %3").arg(displayId).arg(title).arg(entries.size()));
    }

    QList<QPair<quint32, bool>> displayCancels;
    QStringList raised;
};

TEST_F(DisplayWindowTest, TheAlarmAndFilterAreSetClearedSavedAndRestored)
{
    // Declared here and passed by reference, so the processor ends with this test while the main
    // frame lives on. That is why the displays are closed before the test returns.
    RecordingAlarms processor;
    CDspDocTemplate console(
        *m_frame, m_services, processor, CDspGridView::UserActivity(), std::chrono::milliseconds(0), m_slots.path());
    CDspFrame* frame = OpenDisks(console);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // The test feeds replies straight into the format. The cast relies on a custom display's
    // format being a CDspGenericFormat.
    auto& format = static_cast<CDspGenericFormat&>(view.GetFormat());
    ASSERT_EQ(view.Model().rowCount(), 2);

    // A filter that hides "alpha": the rows follow at once, and so do new
    // entries.
    alarms::CFilterDefinition filter;
    filter.CreateHideFilter(QStringLiteral("No alpha"), CDspGridView::kCustom, { QStringLiteral("Name") },
        { QStringLiteral("alpha") }, QString(), QStringLiteral("ann"), m_clock.now());
    view.SetFilter(&filter);
    EXPECT_EQ(view.Model().rowCount(), 1);
    EXPECT_EQ(frame->GetStatusBar().GetFilterName(), QStringLiteral("No alpha"));
    // The filter state reads 1 while the filter is on and 2 once it has been switched off further
    // down.
    EXPECT_EQ(frame->GetStatusBar().GetFilterState(), 1);
    // A second "alpha", from the other agent, is held by the display but stays hidden. It is the
    // third row that shows up when the filter goes.
    test::Reply(format, 1, QStringLiteral("a2"), test::Lines({ "NA : alpha", "SZ : 3", "@" }));
    view.RefreshGrid();
    EXPECT_EQ(view.Model().rowCount(), 1);

    // An alarm: the display's auto-cancel alarms go first.
    alarms::CAlarmDefinition alarm;
    alarm.SetTitle(QStringLiteral("Full disk"));
    view.SetAlarm(alarm);
    ASSERT_NE(view.GetAlarm(), nullptr);
    EXPECT_EQ(view.GetAlarm()->GetTitle(), QStringLiteral("Full disk"));
    // One cancel for this display, with the auto-cancel flag set, recorded when the alarm was set.
    EXPECT_EQ(processor.displayCancels, (QList<QPair<quint32, bool>> { { view.GetDisplayId(), true } }));
    EXPECT_EQ(frame->GetStatusBar().GetAlarmName(), QStringLiteral("Full disk"));
    EXPECT_EQ(frame->GetStatusBar().GetAlarmState(), 7);

    EXPECT_TRUE(processor.raised.isEmpty()) << "an alarm without tests meets nothing";

    CSavedDisplay saved;
    view.SaveState(saved);
    ASSERT_TRUE(saved.HasAlarm());
    ASSERT_TRUE(saved.HasFilter());
    EXPECT_EQ(saved.GetAlarm()->GetTitle(), QStringLiteral("Full disk"));
    EXPECT_EQ(saved.GetFilter()->GetTitle(), QStringLiteral("No alpha"));

    // Switched off, by "Filter off" and "Alarm o&ff": every entry shows
    // again and the alarm is gone.
    const auto enabled = [frame](int command) {
        QAction* action = frame->Commands().Action(command);
        frame->Commands().UpdateCommandUI({ action }, true);
        return action->isEnabled();
    };
    ASSERT_TRUE(enabled(33501));
    ASSERT_TRUE(enabled(32827));
    frame->Commands().Action(33501)->trigger();
    // Two entries from a1 and one from a2. Hidden entries were kept all along, so no new data is
    // needed to show them.
    EXPECT_EQ(view.Model().rowCount(), 3);
    EXPECT_EQ(frame->GetStatusBar().GetFilterState(), 2);
    EXPECT_EQ(view.GetFilter(), nullptr);
    frame->Commands().Action(32827)->trigger();
    EXPECT_EQ(view.GetAlarm(), nullptr);
    EXPECT_FALSE(enabled(33501));
    EXPECT_FALSE(enabled(32827));
    EXPECT_EQ(frame->GetStatusBar().GetAlarmState(), 8);
    // Switching the alarm off cancels once more, so the display's alarms do not outlast their
    // definition.
    EXPECT_EQ(processor.displayCancels.size(), 2);
    // Starts as a copy that still has an alarm and a filter, so the two checks below show that
    // saving removes them and does not merely leave them unset.
    CSavedDisplay cleared = saved;
    view.SaveState(cleared);
    EXPECT_FALSE(cleared.HasAlarm());
    EXPECT_FALSE(cleared.HasFilter());
    EXPECT_TRUE(saved.HasAlarm()) << "copies of a record keep their alarm";

    // Fields 17 and 18 restore both; without their bits nothing is set.
    CSavedDisplay without = saved;
    // The record still carries the alarm and the filter; only their bits are cleared. The restore
    // must go by the bits.
    without.SetOption(CSavedDisplay::Alarm, false);
    without.SetOption(CSavedDisplay::Filter, false);
    view.RestoreState(without, nullptr);
    EXPECT_EQ(view.GetAlarm(), nullptr);
    EXPECT_EQ(view.GetFilter(), nullptr);
    view.RestoreState(saved, nullptr);
    ASSERT_NE(view.GetAlarm(), nullptr);
    ASSERT_NE(view.GetFilter(), nullptr);
    EXPECT_EQ(view.GetFilter()->GetTitle(), QStringLiteral("No alpha"));
    // The restored definition starts the display empty; new data is filtered.
    test::Reply(
        format, 0, QStringLiteral("a1"), test::Lines({ "NA : alpha", "SZ : 2", "@", "NA : beta", "SZ : 9", "@" }));
    view.RefreshGrid();
    // Of the two new entries only "beta" passes the restored filter.
    EXPECT_EQ(view.Model().rowCount(), 1);
    EXPECT_EQ(frame->GetStatusBar().GetAlarmName(), QStringLiteral("Full disk"));
    // The display goes before its alarm processor.
    m_frame->Windows().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DisplayWindowTest, AnAlarmSetOnADisplayWithEntriesTestsThemByItsMode)
{
    RecordingAlarms processor;
    CDspDocTemplate console(
        *m_frame, m_services, processor, CDspGridView::UserActivity(), std::chrono::milliseconds(0), m_slots.path());
    CDspFrame* frame = OpenDisks(console);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();

    alarms::CAlarmDefinition alarm;
    alarm.SetTitle(QStringLiteral("Beta"));
    alarms::CCriterion beta;
    // The criterion applies to custom displays and is met by an entry whose "Name" is "beta", so
    // one of the two rows meets it.
    beta.SetEnabled(true).SetDisplayType(CDspGridView::kCustom).SetColumnTitle(QStringLiteral("Name"));
    alarm.AddCriterion(0, beta.SetValue(QStringLiteral("beta")));
    alarm.SetTestFlags(0, 10);
    view.SetAlarm(alarm);
    // The alarm is tested against the rows already there as soon as it is set, with no refresh in
    // between; "alpha" raises nothing.
    EXPECT_EQ(processor.raised, QStringList { QStringLiteral("entry beta") }) << "mode 0: each entry";
    alarm.SetRaiseMode(5);
    // Setting the alarm again tests the same rows anew, now as one alarm for the whole display.
    // The 1 at the end of its text is the number of entries that met the test.
    view.SetAlarm(alarm);
    ASSERT_EQ(processor.raised.size(), 2);
    EXPECT_EQ(processor.raised[1], QStringLiteral("display %1 %2 1").arg(view.GetDisplayId()).arg(frame->windowTitle()))
        << "mode 5: the display, with the caption";
    // A filter's change evaluates a display mode again over the rows.
    alarms::CFilterDefinition filter;
    filter.CreateHideFilter(QStringLiteral("No alpha"), CDspGridView::kCustom, { QStringLiteral("Name") },
        { QStringLiteral("alpha") }, QString(), QStringLiteral("ann"), m_clock.now());
    view.SetFilter(&filter);
    // "beta" is still visible and still meets the test, so the renewed evaluation adds a third
    // record.
    EXPECT_EQ(processor.raised.size(), 3);
    m_frame->Windows().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The child process receives the slot folder and the report path through these two variables, so
// both tests must use the same names.
constexpr char kSlotsVariable[] = "TW_DISPLAY_TEST_SLOTS";
constexpr char kReportVariable[] = "TW_DISPLAY_TEST_REPORT";

// The second console: run as a child by the test below, it opens a display
// in the slot folder it is given, writes the display's $WINDOW_INDEX to the
// report file and keeps the display open until it is stopped.
TEST_F(DisplayWindowTest, DISABLED_SecondConsoleHoldsADisplay)
{
    const QString slotFolder = qEnvironmentVariable(kSlotsVariable);
    const QString report = qEnvironmentVariable(kReportVariable);
    // Without the variables, as when this test is started by hand, it fails here and takes no
    // slot.
    ASSERT_FALSE(slotFolder.isEmpty());
    ASSERT_FALSE(report.isEmpty());
    CDspDocTemplate console(*m_frame, m_services, m_services.alarmProcessor(), CDspGridView::UserActivity(),
        std::chrono::milliseconds(0), slotFolder);
    const CCusDspDef definition = Definition(QStringLiteral("Child"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") });
    CDspFrame* frame = console.OpenCustomDisplay(definition, definition);
    ASSERT_NE(frame, nullptr);
    // The parent waits for the report to exist and reads it at once. Writing under another name
    // and renaming afterwards makes the file appear complete, never half written.
    QFile file(report + QStringLiteral(".part"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(frame->GetGridView().GetWindowIndex()));
    file.close();
    ASSERT_TRUE(file.rename(report));
    // The parent stops this console; the limit only ends a forgotten one.
    QDeadlineTimer limit(std::chrono::seconds(60));
    while (!limit.hasExpired())
        QThread::msleep(50);
}

TEST_F(DisplayWindowTest, TwoConsoleProcessesGiveTheirDisplaysDifferentWindowIndexes)
{
    const QString report = m_slots.filePath(QStringLiteral("child-index"));
    const QString childLog = m_slots.filePath(QStringLiteral("child.log"));
    testsupport::ChildProcess child;
    // "/proc/self/exe" is this test program itself on Linux. The filter selects the single test of
    // the second console, and the extra flag is needed because GoogleTest skips names that begin
    // with DISABLED_.
    ASSERT_TRUE(
        child.start({ { "/proc/self/exe", "--gtest_filter=DisplayWindowTest.DISABLED_SecondConsoleHoldsADisplay",
                          "--gtest_also_run_disabled_tests" },
            testsupport::childEnvironment({ std::string(kSlotsVariable) + "=" + m_slots.path().toStdString(),
                std::string(kReportVariable) + "=" + report.toStdString() }),
            {}, {}, childLog.toStdString() }));
    QDeadlineTimer limit(std::chrono::seconds(30));
    // Ends on the report, on the child's end or after 30 seconds, so a child that fails early does
    // not cost the whole wait.
    while (!QFileInfo::exists(report) && child.isRunning() && !limit.hasExpired())
        QThread::msleep(20);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the second console did not open its display";
    const int childIndex = file.readAll().toInt();
    // The slot folder is new and the child comes first, so it gets the lowest index.
    EXPECT_EQ(childIndex, 0);

    // This console's display takes another slot while the child holds its own.
    CDspFrame* mine = Open(Definition(QStringLiteral("Mine"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetGridView().GetWindowIndex(), 1);

    // A console that ends, however it ends, gives its slots back.
    child.stop(SIGKILL);
    CDspFrame* next = Open(Definition(QStringLiteral("Next"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(next, nullptr);
    // Index 0 is free again, while the display "Mine" keeps index 1.
    EXPECT_EQ(next->GetGridView().GetWindowIndex(), 0);
}

TEST_F(DisplayWindowTest, TheLayoutCommandsShowTheNamedColumnLayouts)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // Reads the titles of the columns in their present order, so a comparison notices a changed
    // order as well as a missing column.
    const auto headers = [&view] {
        QStringList titles;
        for (int column = 0; column < view.Model().columnCount(); ++column)
            titles.append(view.Model().headerData(column, Qt::Horizontal).toString());
        return titles;
    };
    // The layout commands are numbered in a row from 34155 and the offset picks the name;
    // choose(2), for instance, sends 34157 for "Custom: Small".
    const auto choose = [frame](int index) { frame->Commands().Action(34155 + index)->trigger(); };
    settings::CSettingsStore& store = m_services.settingsStore();
    // Stored under the bare name. The "Custom: " in front of it in the list below tells the kind
    // of layout and is not part of the stored name.
    view.GetFormat().SaveNamedColumnLayout(store, QStringLiteral("Small"), { QStringLiteral("Size") });
    frame->SetLayoutNames({ QStringLiteral("Last Saved"), QStringLiteral("Preset: Default"),
        QStringLiteral("Custom: Small"), QStringLiteral("Bogus") });
    // The titles before any layout is chosen, which are expected back from the default layout.
    const QStringList all = headers();
    ASSERT_TRUE(all.contains(QStringLiteral("Name")));

    choose(2);
    EXPECT_EQ(headers(), QStringList { QStringLiteral("Size") });
    choose(1);
    EXPECT_EQ(headers(), all);
    // "Preset: Default" was recorded as the last saved layout.
    view.ApplyColumnLayout({ QStringLiteral("Size") });
    choose(0);
    EXPECT_EQ(headers(), all);

    // Names that are no layout, and commands past the names, change nothing.
    view.ApplyColumnLayout({ QStringLiteral("Size") });
    choose(3);
    // Command 34254 lies far past the four names, so the index has to be checked against the list
    // before a name is taken from it.
    choose(99);
    EXPECT_EQ(headers(), QStringList { QStringLiteral("Size") });
}

} // namespace display_window_test
} // namespace tw::display
