// The main frame's timers, its close and the end of the process.

#include "console/shell/ui/CMainFrame.h"

#include "console/access/SessionAccount.h"
#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/StringBufferPools.h"
#include "console/display/CellPools.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/messages/MessageRegistry.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/shell/CommandLine.h"
#include "console/shell/SingleInstanceApp.h"
#include "console/shell/ui/CMarqueeStatusBar.h"
#include "console/ui/BusyState.h"
#include "console/ui/CClosingDlg.h"
#include "console/ui/NumberedResources.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

namespace tw::shell {

namespace {

constexpr int kKeepAliveMs = 60000;
constexpr int kExpireAlarmsMs = 60000;
constexpr int kHousekeepingMs = 300000;
constexpr int kOneSecondMs = 1000;

int periodOf(int id)
{
    switch (id) {
    case CMainFrame::kKeepAliveTimer:
        return kKeepAliveMs;
    case CMainFrame::kExpireAlarmsTimer:
        return kExpireAlarmsMs;
    case CMainFrame::kHousekeepingTimer:
        return kHousekeepingMs;
    default:
        return kOneSecondMs;
    }
}

} // namespace

void CMainFrame::StartTimer(int id)
{
    if (QTimer* timer = m_timers.value(id))
        timer->start(periodOf(id));
}

bool CMainFrame::IsTimerActive(int id) const
{
    const QTimer* timer = m_timers.value(id);
    return timer != nullptr && timer->isActive();
}

void CMainFrame::OnTimer(int id)
{
    switch (id) {
    case kKeepAliveTimer:
        m_keepAlive.Tick();
        break;
    case kExpireAlarmsTimer:
        m_neighbours.alarms.ExpireAlarms();
        break;
    case kHousekeepingTimer:
        housekeeping();
        break;
    case kTrayIconTimer:
        createTrayIcon();
        break;
    case kOneSecondTimer:
        oneSecondTick();
        break;
    default:
        break;
    }
}

void CMainFrame::housekeeping()
{
    if (m_commandLine.IsUnattended()) {
        // The chunks of the cells of displays that have closed or shrunk go
        // back to the heap, and freed heap pages back to the system, as
        // trimming the working set does.
        display::CompactCellPools();
        RecoverStringBuffers();
        malloc_trim(0);
    }
    m_deferred.Sweep();
}

void CMainFrame::createTrayIcon()
{
    if (!m_trayIcon.Create(windowTitle(), ui::LoadIconResource(ui::IDR_MAINFRAME), kTrayIconId))
        return; // tried again a second later
    m_timers.value(kTrayIconTimer)->stop();
    UpdateCaption();
    m_trayIcon.ChooseDefaultMenuItem(0, true);
}

void CMainFrame::oneSecondTick()
{
    const QEvent::Type oneSecond = MessageRegistry::type(RegisteredMessage::OneSecond);
    for (const OpenWindow& display : m_windows.Windows(WindowKind::Display))
        m_services.receivers().post(display.receiverId, oneSecond, 0, 0);
}

void CMainFrame::DeferConnectionDeletion(std::unique_ptr<AgentConnectionArray> connections)
{
    if (connections != nullptr && connections->Count() > 0)
        m_deferred.Defer(std::move(connections));
    else
        m_deferred.Sweep();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // OnClose ends the process; the only way back is a refusal.
    event->ignore();
    OnClose();
}

void CMainFrame::OnClose()
{
    const ui::CBusyCursor busy;
    LogMessage(QStringLiteral("OnClose"), 3, 2);
    if (m_bPrintPreview) {
        m_services.messageboxes().showError(
            QStringLiteral("Exit"), QStringLiteral("Please close Print Preview before exiting."));
        return;
    }
    // What follows runs event loops of its own (closing windows, waiting for
    // the threads): no timer fires in them, so no keep-alive goes out over the
    // connection being closed and brings up the reconnect dialog.
    for (QTimer* timer : std::as_const(m_timers))
        timer->stop();
    if (!m_runtimeInstallation)
        SaveLayout(m_layoutFiles.layoutFile);
    m_services.diagnosticLog().SetLogWindowReady(false);
    if (ui::CLogfileFrame* log = LogWindow())
        log->View().DropLinesRecords();
    m_neighbours.webPublisher.Stop();
    m_wndSelectionBar->SaveState();
    // The placement stored is the frame's own, not the full-screen one.
    restoreFromFullScreen();
    // A welcome page stores its check box among the preferences as it
    // closes, so it closes before they are saved; the trace flags are among
    // them too.
    for (const OpenWindow& viewer : m_windows.Windows(WindowKind::HtmlViewer)) {
        if (!viewer.window.isNull())
            m_windows.Close(viewer.window);
    }
    m_services.prefsStorage().Save();
    SavePlacement();
    closeDocumentWindows();
    update();
    m_services.applicationState().SetCentralStorage(false);
    m_services.diagnosticLog().SuppressCommsUi();
    m_services.diagnosticLog().DiscardQueuedLogEntries();
    ShutDown();
}

void CMainFrame::closeDocumentWindows()
{
    static constexpr std::array<WindowKind, 7> kOrder
        = { WindowKind::Display, WindowKind::Explorer, WindowKind::FileSecurityExplorer, WindowKind::LogFile,
              WindowKind::RegistryExplorer, WindowKind::Alarms, WindowKind::Chart };
    QList<OpenWindow> open;
    for (WindowKind kind : kOrder)
        open += m_windows.Windows(kind);
    for (const OpenWindow& window : open) {
        if (!window.window.isNull())
            m_windows.Close(window.window);
    }
}

void CMainFrame::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void CMainFrame::waitForThread(BackgroundThreads::Thread thread)
{
    pause(kFirstWaitMs);
    // In slices, so that the closing dialog paints and what the thread posts
    // meanwhile is taken.
    for (int waited = 0; waited < kThreadLimitMs; waited += kPollMs) {
        if (m_neighbours.threads.WaitForStop(thread, kPollMs))
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The process ends next: a Perl run left running would outlive it.
    m_neighbours.threads.EndRunningItem(thread);
    m_neighbours.threads.WaitForStop(thread, kEndWaitMs);
}

void CMainFrame::ShutDown()
{
    auto* closing = new ui::CClosingDlg(this, kClosingSteps, QString());
    closing->setObjectName(QStringLiteral("Closing"));
    closing->showNormal();
    closing->raise();
    QCoreApplication::processEvents();

    static constexpr std::array<BackgroundThreads::Thread, 3> kThreads
        = { BackgroundThreads::Alarms, BackgroundThreads::Perl, BackgroundThreads::Trending };
    static constexpr std::array<const char*, 3> kMessages
        = { "Alarms Background Thread", "Perl Background Thread", "Trending Background Thread" };
    for (BackgroundThreads::Thread thread : kThreads)
        m_neighbours.threads.QueueExit(thread);
    for (std::size_t i = 0; i < kThreads.size(); ++i) {
        closing->SetMessage(QString::fromLatin1(kMessages[i]));
        closing->StepProgress();
        waitForThread(kThreads[i]);
    }

    closing->SetMessage(QStringLiteral("Closing networking"));
    closing->StepProgress();
    m_services.authSvrClient().CloseSocket();
    pause(1000);
    closing->StepProgress();
    closing->StepProgress();
    closing->SetMessage(QStringLiteral("Finished"));
    pause(1000);
    delete closing;

    m_instance.RestartIfRequested();
    showMinimized();
    m_trayIcon.RemoveFromTray();
    // Destructors do not run: what the process still holds goes out first.
    m_services.diagnosticLog().FlushQueuedLogEntries();
    std::fflush(nullptr);
    std::_Exit(0);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_restorePending && !isMinimized()) {
        m_started = true;
        m_restorePending = false;
    }
}

} // namespace tw::shell
