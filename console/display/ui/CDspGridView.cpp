/*
 * Builds the grid's timers, header signals and message handlers, and turns changes in the display
 * format into painted rows. New data sets a pending flag and starts the repaint timer; when it
 * runs out, the rows are rebuilt, the model refreshed and the viewport updated, unless recent user
 * activity puts that off and the caption is marked instead. Sorting, colours and zoom skip this
 * delay and act at once. Cell colours and tooltips are worked out from the format whenever they
 * are asked for, so the format has to be current before the viewport is updated. A context menu is
 * withheld while a repaint is pending, so that it opens over rows that are up to date.
 */
#include "console/display/ui/CDspGridView.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/CommsErrorReport.h"
#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/ServerTypeReply.h"
#include "console/display/DisplayAlarmRules.h"
#include "console/display/DisplayService.h"
#include "console/display/DisplayZoom.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspCaption.h"
#include "console/display/DspCell.h"
#include "console/display/DspUpdateLists.h"
#include "console/display/RefreshAlarms.h"
#include "console/display/ui/CCommsStatisticsDlg.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/DspCellDelegate.h"
#include "console/display/ui/DspGridKitCells.h"
#include "console/display/ui/DspScriptSteps.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/shell/AlarmProcessor.h"
#include "console/shell/SessionWindowStatus.h"
#include "console/shell/SingleInstance.h"
#include "console/ui/ColorRef.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPalette>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace tw::display {

namespace cdsp_grid_view {

// The cell that holds an Events entry's age in seconds.
constexpr int kAgeCell = 13;

} // namespace cdsp_grid_view

// Takes a display id, wires signals and leaves every timer stopped. The font in force here is kept
// as the zoom's base, so it stands for 100 %. The neighbours stay null until Attach, which is why
// methods here test m_alarms, m_pSessionEntry and m_popupOptions before using them.
CDspGridView::CDspGridView(CDspBaseFormat& format, DisplayService& displays, UserActivity userActivity,
    std::chrono::milliseconds repaintDelay, QWidget* parent)
    : QTableView(parent)
    , m_format(format)
    , m_nDisplayId(displays.NextDisplayId())
    , m_model(format)
    , m_userActivity(std::move(userActivity))
    , m_baseFont(font())
    , m_displays(displays)
{
    m_format.SetDisplayId(int(m_nDisplayId));
    m_repaintTimer.setObjectName(QStringLiteral("1002"));
    // The timer is left repeating: OnRepaintTimer relies on a further tick when it puts a repaint
    // off, and RepaintNow is what stops it.
    m_repaintTimer.setInterval(repaintDelay);
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] { OnRepaintTimer(); });
    setModel(&m_model);
    setItemDelegate(new DspCellDelegate(*this, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own header sorting stays off, because the rows are ordered inside the format; the
    // sectionClicked connection below leads to OnDspSort instead.
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows as low as a user drags them; a drag below 10 pixels is raised to 10.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { OnDspSort(section); });
    m_serverTimer.setObjectName(QStringLiteral("1016"));
    connect(&m_serverTimer, &QTimer::timeout, this, [this] { OnServerTimer(); });
    m_eventsTimer.setObjectName(QStringLiteral("1012"));
    connect(&m_eventsTimer, &QTimer::timeout, this, [this] { ApplyEventsLimits(); });
    m_sizingTimer.setObjectName(QStringLiteral("1006"));
    // As a single shot that each start() begins anew, the timer turns a run of changes into one
    // ApplyColumnSizing, 500 ms after the last of them.
    m_sizingTimer.setSingleShot(true);
    m_sizingTimer.setInterval(500);
    connect(&m_sizingTimer, &QTimer::timeout, this, [this] { ApplyColumnSizing(); });
    // Qt emits sectionResized for sizes set in code as well as for drags. SizingScope raises
    // m_bSizing around the view's own changes so that the two can be told apart.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { OnColumnResized(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
        [this](int, int, int height) { OnRowHeightDragEnd(height); });
    m_messages.On(shell::RegisteredMessage::AskInitial, &CDspGridView::OnAskInitialMessage);
    m_messages.On(shell::RegisteredMessage::OneSecond, &CDspGridView::OnOneSecond);
    m_messages.On(shell::RegisteredMessage::DspRefresh, &CDspGridView::OnDspRefresh);
    m_messages.On(shell::RegisteredMessage::DspServers, &CDspGridView::OnDspServers);
    m_messages.On(shell::RegisteredMessage::DspStatus, &CDspGridView::OnDspStatus);
    m_messages.On(shell::RegisteredMessage::DspMonitor, &CDspGridView::OnMonitor);
    m_messages.On(shell::RegisteredMessage::DspMenu, &CDspGridView::OnDspMenu);
    m_messages.On(shell::RegisteredMessage::NewEventPrefs, &CDspGridView::OnNewEventPrefs);
    m_messages.On(shell::RegisteredMessage::Appearance, &CDspGridView::OnAppearance);
    m_messages.On(shell::RegisteredMessage::SaveGeometry, &CDspGridView::OnSaveGeometry);
    // Handlers registered with a record type receive that record as a unique_ptr and own it from
    // then on; the ones above get just the two message numbers.
    m_messages.On<shell::MessageRecord>(shell::RegisteredMessage::DisplayData, &CDspGridView::OnDisplayData);
    m_messages.On<connections::CServerTypeReply>(shell::RegisteredMessage::ServerType, &CDspGridView::OnServerType);
    m_messages.On<CDspUpdateLists>(shell::RegisteredMessage::DspUpdate, &CDspGridView::OnDspUpdate);
    m_messages.On<connections::CCommsStatus>(shell::RegisteredMessage::CommsStatus, &CDspGridView::OnCommsStatus);
    m_messages.On<connections::CCommsErrorReport>(shell::RegisteredMessage::CommsError, &CDspGridView::OnCommsError);
}

void CDspGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Only the fit to the window depends on the view's width; a fit to the contents is not
    // disturbed by a resize.
    if (m_nColumnSizing == kSizingFitWindow)
        m_sizingTimer.start();
}

void CDspGridView::SetColumnSizing(int mode)
{
    m_nColumnSizing = mode;
    m_sizingTimer.start();
}

void CDspGridView::SetBarAppearance(const DspBarAppearance& appearance)
{
    m_bars = appearance;
    viewport()->update();
}

void CDspGridView::SetEventsDisplay(bool events, bool colourCoding, std::vector<DspAgeColour> ageRanges)
{
    m_bEventsDisplay = events;
    m_bColourCoding = colourCoding;
    m_ageRanges = std::move(ageRanges);
    viewport()->update();
}

// Collects what is known about the cell and leaves the choice to ChooseCellColours. Facts that
// don't apply keep their defaults: a row without an entry sets no row colours and no age, and a
// column outside the format sets no cell index or control.
DspCellColours CDspGridView::CellColours(const QModelIndex& index, bool selected) const
{
    const int row = index.row();
    const int column = index.column();
    DspCellFacts facts;
    facts.row = row;
    facts.selected = selected;
    if (column >= 0 && column < m_format.GetColumnCount()) {
        const CDspColumn& shown = m_format.GetColumn(column);
        facts.cellIndex = shown.GetCellIndex();
        facts.control = shown.GetCellControl();
    }
    facts.eventsDisplay = m_bEventsDisplay;
    facts.colourCoding = m_bColourCoding;
    if (const CDspEntry* entry = m_format.GetRowEntry(row)) {
        facts.hasEntry = true;
        facts.rowBack = entry->GetBackColour();
        facts.rowText = entry->GetTextColour();
        if (const CDspCell* age = entry->GetCell(cdsp_grid_view::kAgeCell))
            facts.age = age->GetNumber();
    }
    facts.cellBack = m_format.GetCellBackColour(row, column);
    facts.cellText = m_format.GetCellTextColour(row, column);
    const QPalette& colours = palette();
    return ChooseCellColours(facts, m_bars, m_ageRanges,
        std::int32_t(ui::ToColorRef(colours.color(QPalette::Highlight))),
        std::int32_t(ui::ToColorRef(colours.color(QPalette::HighlightedText))));
}

QString CDspGridView::CellToolTip(const QModelIndex& index) const
{
    const int column = index.column();
    // An invalid index has column -1, which the upper bound alone would let through, so validity
    // is tested before the column is looked up.
    if (!index.isValid() || column >= m_format.GetColumnCount() || m_format.GetRowEntry(index.row()) == nullptr)
        return {};
    const CDspColumn& shown = m_format.GetColumn(column);
    if (shown.GetCellControl() != kCellControlLinePlotter)
        return {};
    return LinePlotterTooltip(shown.GetTitle(), m_format.GetRowCellText(index.row(), column));
}

bool CDspGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The cell's text comes from an agent: the tip shows it as written,
        // never as mark-up.
        const QString tip = CellToolTip(indexAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), viewport());
        // Reported as handled even when there is no tip, so the base class does not go on to show
        // one of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}

// The order matters: stale alarms go first, the rows are rebuilt before the model announces them,
// and the line count is read after the rebuild. An alarm is evaluated last because it is tested
// against the new rows. A repaint by the timer passes no `alarms` and so skips that evaluation.
void CDspGridView::RefreshGrid(bool alarms)
{
    CancelAlarmsNotRaisedAgain();
    // Capped at the number of agents, since an agent can be counted more than once: 5 replies from
    // 3 agents are shown as 3.
    const auto replies = std::int32_t(std::min<qsizetype>(m_nReplies, m_astrAgents.size()));
    if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow()))
        frame->GetStatusBar().SetRepliesReceived(replies);
    if (m_pSessionEntry != nullptr)
        m_pSessionEntry->SetAgentsResponded(replies);
    m_format.RebuildRows();
    m_model.Refresh();
    if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow()))
        frame->GetStatusBar().SetLineCount(m_format.GetRowCount());
    viewport()->update();
    if (alarms && m_alarm != nullptr && m_alarms != nullptr && m_format.GetRowCount() > 0)
        EvaluateDisplayAlarm(m_format, int(m_nDisplayId), FrameCaption(), *m_alarm, *m_alarms);
}

void CDspGridView::CancelAlarmsNotRaisedAgain()
{
    // The test for zero keeps a display without agents, where 0 equals 0, from passing as a
    // finished refresh. The counts must match exactly: with 3 agents the third reply qualifies,
    // while a second or a fourth does not.
    const bool endOfRefresh = m_nReplies != 0 && m_nReplies == std::uint32_t(m_astrAgents.size());
    if (!endOfRefresh || m_alarms == nullptr
        || (m_nDisplayType != kMachines && m_nDisplayType != kCustom && m_nDisplayType != kPing))
        return;
    QList<quint32> ids;
    QList<quint32> stamps;
    // The alarms outstanding now are compared, by id and raise stamp, with the lists taken when
    // the refresh started.
    m_alarms->GetDisplayAlarms(m_nDisplayId, ids, stamps);
    const QList<quint32> stale = AlarmsNotRaisedAgain(m_auAlarmIds, m_auAlarmStamps, ids, stamps);
    if (!stale.isEmpty())
        m_alarms->CancelAlarms(stale, true);
}

void CDspGridView::ScheduleRepaint()
{
    // Set even when the timer already runs; ShowContextMenu reads this flag, not the timer.
    m_bRepaintPending = true;
    // Not restarted while it runs: replies that keep coming closer together
    // than the delay would otherwise never be painted.
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start();
}

QWidget* CDspGridView::CaptionWindow() const
{
    // m_captionWindow is a QPointer and turns null when its window is destroyed, so the top-level
    // window then takes over.
    return m_captionWindow ? m_captionWindow.data() : window();
}

void CDspGridView::OnRepaintTimer()
{
    QWidget* caption = CaptionWindow();
    // Returning without stopping the timer is what retries the repaint: with a delay of 250 ms the
    // activity is asked again 250 ms later, until the user has paused.
    if (m_userActivity && m_userActivity(kUserActiveWindow)) {
        caption->setWindowTitle(MarkRepaintPending(caption->windowTitle()));
        return;
    }
    RepaintNow();
}

void CDspGridView::RepaintNow()
{
    QWidget* caption = CaptionWindow();
    caption->setWindowTitle(ClearRepaintMark(caption->windowTitle()));
    // Timer and flag are reset before the refresh, so a ScheduleRepaint made during it starts a
    // new delay instead of being lost.
    m_repaintTimer.stop();
    m_bRepaintPending = false;
    RefreshGrid();
}

void CDspGridView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    ShowContextMenu(event->globalPos());
}

qint64 CDspGridView::OnDspMenu(qint64, qint64)
{
    QWidget* pane = viewport();
    if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow())) {
        if (frame->GetTreeView() != nullptr)
            pane = frame->GetTreeView();
        else if (frame->IsChartShown() && frame->GetChartView() != nullptr)
            pane = frame->GetChartView();
    }
    ShowContextMenu(pane->mapToGlobal(QPoint(0, 0)));
    return 0;
}

void CDspGridView::ShowContextMenu(const QPoint& globalPoint)
{
    // The request is used up by the repaint, since the row under the pointer may have changed; the
    // beep tells the user to ask again.
    if (m_bRepaintPending) {
        RepaintNow();
        QApplication::beep();
        return;
    }
    if (m_popupOptions)
        m_popupOptions(globalPoint);
}

void CDspGridView::OnDspSort(int column)
{
    if (column < 0 || column >= m_model.columnCount())
        return;
    // The format reorders its rows itself, so the model only has to be refreshed and RebuildRows
    // is not needed.
    m_format.SortByColumn(column, false, false);
    m_model.Refresh();
    viewport()->update();
}

void CDspGridView::ZoomIn()
{
    m_nZoom = ZoomInStep(m_nZoom);
    ApplyZoom();
}

void CDspGridView::ZoomOut()
{
    m_nZoom = ZoomOutStep(m_nZoom);
    ApplyZoom();
}

void CDspGridView::ZoomNormal()
{
    m_nZoom = kDisplayZoomNormal;
    ApplyZoom();
}

void CDspGridView::SetZoom(int zoom)
{
    // Checked before anything is stored, so that m_nZoom stays on a step that zooming in and out
    // can continue from.
    if (!IsZoomStep(zoom))
        return;
    m_nZoom = zoom;
    ApplyZoom();
}

void CDspGridView::ApplyZoom()
{
    // Scaled from the base font and not from the current one, so that steps don't compound: a
    // 10-point base at 150 % gives 15 points whatever the zoom was before.
    QFont zoomed = m_baseFont;
    // Qt returns -1 here for a font whose size was set in pixels, which selects the pixel branch.
    const qreal points = m_baseFont.pointSizeF();
    if (points > 0)
        zoomed.setPointSizeF(points * m_nZoom / 100.0);
    else
        // To the nearest pixel: cut down, a 13-pixel font at 67 % came out at
        // 8 pixels, not 9, and every step drew a size smaller than it named.
        zoomed.setPixelSize(qMax(1, (m_baseFont.pixelSize() * m_nZoom + 50) / 100));
    setFont(zoomed);
    // The row height follows the zoomed font with 4 pixels to spare: a font 16 pixels high gives
    // rows of 20.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(zoomed).height() + 4);
}

} // namespace tw::display
