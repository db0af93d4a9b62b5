/*
 * Lays out one display window and links its panes, status bar and messages. The constructor takes
 * over the grid view and, if given, the chart, then wires the status bar, the commands and the
 * handlers for registered messages; most handlers pass their work to the grid view or the status
 * bar. Printing goes from an optional question about the chart through printer setup or preview to
 * PrintGridOn. Dialogs run inside the grid view's WhileAsking, and OnClosing asks the same view
 * whether a close has to wait. The format belongs to the document, so the views must be destroyed
 * before it.
 */
#include "console/display/ui/CDspFrame.h"

#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/display/DspCaption.h"
#include "console/display/ui/CDspDocument.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspSplitterWnd.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/NumberedResources.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QItemSelectionModel>

#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace tw::display {

CDspFrame::CDspFrame(std::unique_ptr<CDspGridView> grid, std::unique_ptr<charts::CChartView> chart,
    MessageBoxPresenter& boxes, const shell::CCommandTexts& texts, std::unique_ptr<CDspDocument> document)
    : m_document(std::move(document))
    , m_boxes(boxes)
    , m_texts(texts)
    , m_splitter(new CDspSplitterWnd(chart ? Qt::Vertical : Qt::Horizontal, this))
    , m_optionsBar(new QToolBar(QStringLiteral("Display Options"), this))
    , m_statusBar(new CDspStatusBar(this))
    , m_gridView(grid.release())
    , m_printerSetup([this](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        m_gridView->PreparePrintDialog(dialog);
        return dialog.exec() == QDialog::Accepted;
    })
{
    m_optionsBar->setObjectName(QStringLiteral("Display Options"));
    m_optionsBar->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_optionsBar);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_statusBar);
    // The order of addWidget fixes the pane indexes: chart or tree is 0, the grid 1. Adding a pane
    // also makes the splitter its parent and thus its owner, which is why the pointers are
    // released from their unique_ptr.
    if (chart) {
        m_chartView = chart.release();
        m_chartView->SetDisplayLink(this);
        m_splitter->addWidget(m_chartView);
        m_splitter->addWidget(m_gridView);
        m_splitter->StartWithChartHidden();
    } else {
        m_treeView = new QTreeView;
        m_splitter->addWidget(m_treeView);
        m_splitter->addWidget(m_gridView);
        // With stretch 0 the tree keeps its width when the window is resized, and the grid takes
        // up the difference.
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        m_splitter->setSizes({ kTreePaneWidth, m_splitter->width() });
    }
    m_gridView->SetCaptionWindow(this);
    m_gridView->setFocus();
    // Needs the grid's selection model to exist by now, since it connects to that object.
    WireStatusBar();
    RouteCommands();
    FillOptionsBar();
    m_messages.On(shell::RegisteredMessage::OptPosn, &CDspFrame::OnOptPosn);
    m_messages.On(shell::RegisteredMessage::DspOptions, &CDspFrame::OnDspOptions);
    m_messages.On(shell::RegisteredMessage::DspStatus, &CDspFrame::OnDspStatus);
    m_messages.On(shell::RegisteredMessage::ShowWindowIcon, &CDspFrame::OnShowWindowIcon);
    m_messages.On(shell::RegisteredMessage::ShowWindowShow, &CDspFrame::OnShowWindowShow);
    m_messages.On(shell::RegisteredMessage::OneSecond, &CDspFrame::OnOneSecond);
    m_messages.On<AlarmRefreshRecord>(shell::RegisteredMessage::DspRefreshByAlarm, &CDspFrame::OnDspRefreshByAlarm);
}

int CDspFrame::GetTreePaneWidth() const
{
    return m_treeView != nullptr ? m_splitter->sizes().value(0, -1) : -1;
}

// With 1000 pixels in all, a width of 900 is cut to 800 and leaves the list 200; with 300 in all,
// 250 is cut to 150, half the room. If the total is still 0, the width is taken as given and the
// list gets 1.
void CDspFrame::SetTreePaneWidth(int width)
{
    if (m_treeView == nullptr || width <= 0)
        return;
    QList<int> sizes = m_splitter->sizes();
    const int total = sizes.size() > 1 ? sizes[0] + sizes[1] : 0;
    // A width kept from a wider window leaves the list the tree's default
    // width, or half the room when there is less, rather than squeezing it
    // to its minimum.
    const int tree = total > 0 ? std::min(width, std::max(total - kTreePaneWidth, total / 2)) : width;
    m_splitter->setSizes({ tree, std::max(total - tree, 1) });
}

CDspFrame::~CDspFrame()
{
    // The views read the document's format: they go first.
    if (m_chartView != nullptr)
        m_chartView->SetDisplayLink(nullptr);
    // The QWidget base would delete the splitter only after the members, m_document among them,
    // are gone. Deleting it here lets the grid and chart go while the format still exists.
    delete m_splitter;
}

// The status bar gets two questions to ask of the view, and each signal below makes it ask them
// again. They read the selection model afresh on each call, but selectionChanged is connected to
// the one present now.
void CDspFrame::WireStatusBar()
{
    CDspGridView* view = m_gridView;
    m_statusBar->SetViewState({ [view] { return view->GetDefinition().GetMenuCount() > 0; },
        [view] { return view->selectionModel() != nullptr && !view->selectionModel()->selectedRows().isEmpty(); } });
    const auto update = [this] { m_statusBar->UpdateEnabling(); };
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, m_statusBar, update);
    connect(&view->Model(), &QAbstractItemModel::rowsInserted, m_statusBar, update);
    connect(&view->Model(), &QAbstractItemModel::rowsRemoved, m_statusBar, update);
    // A refresh that moves the entries drops a selected entry that is gone
    // without a selection signal.
    connect(&view->Model(), &QAbstractItemModel::layoutChanged, m_statusBar, update);
}

quint32 CDspFrame::GetDisplayId() const
{
    return m_gridView->GetDisplayId();
}

ui::CommandMap& CDspFrame::Commands()
{
    return m_gridView->Commands();
}

int CDspFrame::GetChartHeight() const
{
    return m_chartView == nullptr ? -1 : m_splitter->sizes().value(m_splitter->indexOf(m_chartView), -1);
}

void CDspFrame::SetChartHeight(int height)
{
    // The -1 that GetChartHeight gives without a chart is ignored here, so a stored height can be
    // passed back unchecked.
    if (m_chartView != nullptr && height > 0)
        m_splitter->SetRowHeight(m_splitter->indexOf(m_chartView), height);
}

void CDspFrame::RemoveTreePane()
{
    delete m_treeView;
    // The null pointer is what tells GetTreePaneWidth and SetTreePaneWidth that the pane is gone;
    // a second call then deletes null, which does nothing.
    m_treeView = nullptr;
}

bool CDspFrame::IsChartShown() const
{
    return m_chartView != nullptr && m_splitter->AllRowsShown();
}

void CDspFrame::SetStatusText(const QString& text)
{
    m_statusBar->SetStatusText(text);
}

void CDspFrame::SetRefreshProgress(int seconds)
{
    m_statusBar->SetRefreshProgress(seconds);
}

void CDspFrame::SetPlaybackDialog(QWidget* dialog)
{
    // Kept in a QPointer, which turns null when the dialog is deleted; the frame does not own it.
    m_playbackDialog = dialog;
    m_bPlayback = true;
    m_statusBar->SetPlayback();
}

// True straight away when no chart is shown, since there is nothing to choose between; otherwise
// only a Yes gives true.
bool CDspFrame::AskPrintData()
{
    if (!IsChartShown())
        return true;
    BoxButtons buttons;
    buttons.cancel = true;
    // Starts as Cancel, so that nothing is printed unless the box really gives another answer.
    BoxAnswer answer = BoxAnswer::Cancel;
    // The box runs its own event loop: a close asked meanwhile waits for it.
    if (!m_gridView->WhileAsking([&] {
            answer = m_boxes.ask(QStringLiteral("Print data?"),
                QStringLiteral("Do you want to print the display data instead of the chart?"), buttons);
        }))
        return false;
    if (answer == BoxAnswer::No)
        LogLines(QStringLiteral("Print"), { QStringLiteral("Printing a chart is not part of this build.") }, 0, 1);
    return answer == BoxAnswer::Yes;
}

void CDspFrame::PrintData()
{
    if (!AskPrintData())
        return;
    QPrinter printer;
    bool chosen = false;
    // The order matters: WhileAsking runs the setup, which sets `chosen`, and only then is
    // `chosen` read. A false from either one prints nothing.
    if (m_gridView->WhileAsking([&] { chosen = m_printerSetup(printer, this); }) && chosen)
        PrintGridOn(printer);
}

void CDspFrame::PrintGridOn(QPrinter& printer)
{
    if (m_gridView->PrintGrid(printer))
        return;
    // Without this the user would take the print for done.
    const QString file = printer.outputFileName();
    m_boxes.showError(QStringLiteral("Print"),
        file.isEmpty() ? QStringLiteral("The display could not be printed on %1.").arg(printer.printerName())
                       : QStringLiteral("The display could not be printed: %1 could not be written.").arg(file));
}

void CDspFrame::PrintPreviewData()
{
    if (!AskPrintData())
        return;
    // Declared before the preview, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    // The preview emits this whenever it needs its pages drawn, so PrintGridOn can run several
    // times during one exec().
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* shown) { PrintGridOn(*shown); });
    m_gridView->WhileAsking([&] { preview.exec(); });
}

QString CDspFrame::TabTitle() const
{
    return DisplayTabText(windowTitle());
}

void CDspFrame::GetChartKeys(QStringList& keys, QList<quint32>& sets) const
{
    // Both lists are emptied so that the caller does not take earlier contents for this display's
    // keys.
    keys.clear();
    sets.clear();
}

void CDspFrame::ShowAlarmIcon()
{
    setWindowIcon(ui::LoadIconResource(ui::IDI_ALARM));
}

// Two conditions have to hold before the window may close: the view is not busy, and no alarm
// token is outstanding. With two tokens still held the count is 2 and the close is refused.
bool CDspFrame::OnClosing()
{
    // Deleted under a script step or a dialog that pumps events, the view
    // would be used after it is gone when that returns: it closes the window
    // itself then.
    if (m_gridView->DeferCloseWhileBusy())
        return false;
    return m_pendingAlarms.Count() == 0;
}

void CDspFrame::contextMenuEvent(QContextMenuEvent* event)
{
    // An ignored context menu event would go on to the parent widget; accepting it stops it here.
    event->accept();
}

qint64 CDspFrame::OnOptPosn(qint64 wParam, qint64 lParam)
{
    // Does nothing until SetPlacement has been called. Only an lParam of exactly 1 asks for no
    // change.
    if (m_placement)
        m_placement(*this, int(wParam), lParam == 1);
    return 0;
}

qint64 CDspFrame::OnDspOptions(qint64, qint64)
{
    // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
    // while the frame is not shown and make the toggle go wrong.
    m_optionsBar->setVisible(m_optionsBar->isHidden());
    return 0;
}

qint64 CDspFrame::OnDspStatus(qint64, qint64 lParam)
{
    SetRefreshProgress(int(lParam));
    return 0;
}

qint64 CDspFrame::OnOneSecond(qint64 wParam, qint64 lParam)
{
    // The event can live on the stack because sendEvent returns only after the view has handled
    // it; postEvent would need one on the heap.
    shell::RegisteredMessageEvent second(
        shell::MessageRegistry::type(shell::RegisteredMessage::OneSecond), wParam, lParam);
    QCoreApplication::sendEvent(m_gridView, &second);
    return 0;
}

// Takes ownership of the record, which is freed when the handler returns.
qint64 CDspFrame::OnDspRefreshByAlarm(std::unique_ptr<AlarmRefreshRecord> refresh)
{
    m_gridView->RefreshByAlarm(refresh->alarmTitle);
    return 0;
}

qint64 CDspFrame::OnShowWindowIcon(qint64, qint64)
{
    // Inside the MDI area the state belongs to the surrounding sub-window, so that one is
    // minimized; a frame without it is minimized itself.
    QWidget* placed = qobject_cast<QMdiSubWindow*>(parentWidget());
    (placed != nullptr ? placed : this)->showMinimized();
    return 0;
}

qint64 CDspFrame::OnShowWindowShow(qint64, qint64 lParam)
{
    QWidget* placed = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* target = placed != nullptr ? placed : this;
    // Any lParam other than 0 maximizes the window, 0 restores its normal size.
    if (lParam != 0)
        target->showMaximized();
    else
        target->showNormal();
    return 0;
}

} // namespace tw::display
