// The main frame's own windows beside the document windows: the log window
// and the digital clock window.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"
#include "console/charts/ui/OpenChartFile.h"
#include "console/core/LogFunctions.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/html/HtmlPageContext.h"
#include "console/html/ui/CExportFormat.h"
#include "console/html/ui/CHTMLViewerFrame.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/ChildPlacement.h"
#include "console/shell/CommandLine.h"
#include "console/tools/ui/ClockDlg.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QStyle>

namespace tw::shell {

// An entry whose window is gone, or is of another class, fails the cast and is passed over, so the
// result is either a usable log window or null.
ui::CLogfileFrame* CMainFrame::LogWindow() const
{
    for (const OpenWindow& open : m_windows.Windows(WindowKind::LogFile)) {
        if (auto* log = dynamic_cast<ui::CLogfileFrame*>(open.window.data()))
            return log;
    }
    return nullptr;
}

// Keeps to a single log window: an existing one is reused, and a new one is made and connected
// only if there is none. Either way it is brought to the front. Null means that it could not be
// made.
ui::CLogfileFrame* CMainFrame::OpenLogWindow()
{
    ui::CLogfileFrame* log = LogWindow();
    if (log == nullptr) {
        const Result<ui::CLogfileFrame*> made = OpenDocument<ui::CLogfileFrame>(WindowKind::LogFile, QString(),
            m_services.diagnosticLog(), m_services.prefs(), m_services.clock(), this, &m_services.settingsStore(),
            ui::CLogfileView::TraceSwitch(
                [this](bool on, std::uint32_t bit) { m_services.prefsStorage().SetTraceFlag(on, bit); }));
        if (!made)
            return nullptr;
        log = *made;
        log->SetKitPaintManager(&m_paintManager);
        ui::CLogfileView& view = log->View();
        // The callback keeps a pointer to the frame, as the trace switch above does, so the frame
        // has to outlive the log window.
        view.SetTreeExport([this](QWidget* parent, const QTreeView& tree, const QString& title) {
            html::CExportFormat::RunWithSelectionOptions(parent, tree, title, m_services.exportServices());
        });
        view.SetMailClient(&m_services.mailClient(), &m_services.messageboxes());
    }
    if (auto* child = qobject_cast<QMdiSubWindow*>(log->parentWidget()))
        m_wndMDIClient->ShowSubWindow(*child);
    return log;
}

// Closes the log only if it is the active window and really in view. A log that is minimised or
// behind another document is brought forward by the first call and closed by the second.
void CMainFrame::ToggleLogWindow()
{
    ui::CLogfileFrame* log = LogWindow();
    const QMdiSubWindow* active = m_wndMDIClient->activeSubWindow();
    if (log != nullptr && active != nullptr && active == log->parentWidget() && active->isVisible()
        && !active->isMinimized()) {
        log->close();
        return;
    }
    OpenLogWindow();
}

// Opens the log first if need be, so the errors tab can be selected whether or not the window was
// there.
void CMainFrame::ShowLogErrors()
{
    if (ui::CLogfileFrame* log = OpenLogWindow())
        log->View().SelectTab(ui::CLogfileView::ErrorsTab);
}

// Sizes and places a document window by corner, percentages and cascade. If the document sits in a
// sub-window, that outer window is the one moved, since the contents only follow it.
void CMainFrame::PlaceChildFrame(
    QWidget& child, int corner, int widthPercent, int heightPercent, int cascade, bool noChange)
{
    if (noChange)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(child.parentWidget());
    QWidget& target = sub != nullptr ? *static_cast<QWidget*>(sub) : child;
    // The caption's height: how far a sub-window's contents begin below its
    // top. The tabbed area shows no caption, so there the style's title bar
    // and frame stand for the one the window has outside it.
    const QStyle* style = target.style();
    const int shown = child.geometry().top();
    // Contents that begin at 30 give a caption of 30. If they begin at 0, the style's values are
    // added instead, say 24 + 4 = 28. A window outside the tabbed area takes the style's values
    // too, because its own top is a position on the screen.
    const int caption = sub != nullptr && shown > 0 ? shown
                                                    : style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &target)
            + style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &target);
    // The viewport is the area the sub-windows live in, so its size is the measure for the
    // percentages. No rectangle means the window stays where it is.
    const std::optional<QRect> place = PlaceChildRect(m_wndMDIClient->viewport()->size(), childEdge(), target.size(),
        corner, widthPercent, heightPercent, cascade, caption);
    if (!place)
        return;
    target.setGeometry(*place);
    target.raise();
}

int CMainFrame::childEdge() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_wndMDIClient);
}

tools::CClockDlg* CMainFrame::ClockWindow() const
{
    return qobject_cast<tools::CClockDlg*>(m_clockWindow.data());
}

// The event is sent, not posted: it lives on the stack and has been handled when the call returns.
// A hidden clock is not told.
void CMainFrame::TellClockOfNewPosition()
{
    if (m_clockWindow == nullptr || !m_clockWindow->isVisible())
        return;
    RegisteredMessageEvent newPosn(MessageRegistry::type(RegisteredMessage::NewPosn), 0, 0);
    QCoreApplication::sendEvent(m_clockWindow, &newPosn);
}

// The base class goes first, so the clock is told when the frame has dealt with the move.
void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    TellClockOfNewPosition();
}

// A resize shifts the frame's edges even when its top left corner stays, so the clock is told here
// too.
void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    TellClockOfNewPosition();
}

// Returns the display preference in every case. A window opens only for 1 or 2 and with the
// start-up clock switched on; a value of 3 is returned without one.
int CMainFrame::ShowClockAtStart()
{
    const settings::CPrefs& prefs = m_services.prefs();
    const int display = int(prefs.GetValue(settings::kClockDisplay));
    if (!prefs.GetStartupClock() || (display != 1 && display != 2))
        return display;
    // An existing clock window is reused, so calling this again does not make a second one.
    if (m_clockWindow == nullptr)
        m_clockWindow = new tools::CClockDlg(this, m_services.clock(), prefs.IsClockLcd());
    m_clockWindow->showNormal();
    m_clockWindow->raise();
    return display;
}

// Opens the viewer on the page that suits the command line, the user and the earlier build noted
// by CheckModuleImport.
void CMainFrame::OpenWelcomePage()
{
    const access::CSessionAccount& session = m_services.sessionAccount();
    // The bundle is moved into the viewer further down, so it must not be used after that call.
    html::KorLinkServices links { m_services.sessionAccount(), m_services.messageboxes(), m_linkDialogs,
        m_services.linkLibraries(), this,
        html::MakePageContext(
            m_services.resellerConfig(), session.GetUserName(), m_services.programFolders(), m_services.clock()),
        m_becomeFull };
    const html::WelcomePage page = html::ChooseWelcomePage(
        m_commandLine.IsSet(CCommandLine::kSimpleUiFlag), session.GetUserName(), quint32(m_moduleImportBuild));
    const Result<html::CHTMLViewerFrame*> made = OpenDocument<html::CHTMLViewerFrame>(
        WindowKind::HtmlViewer, QString(), m_services.prefs(), std::move(links), page);
    // A viewer that cannot be made is only logged; the start-up continues without the page.
    if (!made)
        LogLines(QStringLiteral("Welcome Page"), { QString::fromStdString(made.status().message()) }, 0, 1);
}

// Opens a stored chart in the client area and tells whether that worked. A failure without a
// message still returns false but leaves no log entry.
bool CMainFrame::OpenChartFile(const QString& path, const QString& title, bool zoom, quint32 averageSeconds)
{
    const charts::ChartViewServices services { m_services.settingsStore(), m_services.messageboxes(),
        m_services.resellerConfig(), m_services.clock() };
    const auto opened = charts::OpenChartFile(*m_wndMDIClient, m_windows, services, path, title, zoom, averageSeconds);
    if (!opened && !opened.status().message().empty())
        LogLines(QStringLiteral("Chart"), { QString::fromStdString(opened.status().message()) }, 0, 1);
    return opened.isOk();
}

} // namespace tw::shell
