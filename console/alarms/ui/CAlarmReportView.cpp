/*
 * Shows the outstanding alarms as rows of a report control and keeps them current. The processor's
 * message, the two timers and a change of format all lead to OnNewData, which copies the
 * document's alarms into m_shown, rebuilds the rows and indexes the copies by sequence number.
 * That number, kept as item data, is the link back from a row: selection, cancelling, activation
 * and painting all go through it, so they survive a rebuild that changes row positions. Preview
 * bands are measured during the refresh and painted later on request from the same texts.
 * OnInitialUpdate must have run before a refresh has any effect.
 */
#include "console/alarms/ui/CAlarmReportView.h"

#include "console/alarms/ui/AlarmReportArt.h"
#include "console/alarms/ui/AlarmReportHost.h"
#include "console/base/Clock.h"
#include "console/base/SettingsStore.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/frame/DisplayDocument.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/BusyState.h"
#include "console/ui/CFlatHeaderCtrl.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/SysColor.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>

#include "platform/syscolors/SysColors.h"

#include <array>
#include <chrono>

namespace tw::alarms {
namespace alarm_report_view {

using reports::CReportColumn;

// The columns in table order; the first is empty, fixed and never fitted.
const std::array<CReportColumn, CAlarmReportView::kColumnCount> kColumns { {
    { reports::RVCF_FIXEDWIDTH, 0, 0, 0, 0, QString() },
    { reports::RVCF_STRING, 200, 0, -1, 0, QStringLiteral("Alarm") },
    { reports::RVCF_STRING, 100, 0, -1, 0, QStringLiteral("Server") },
    { reports::RVCF_STRING, 130, 0, -1, 0, QStringLiteral("Created") },
    { reports::RVCF_STRING, 150, 0, -1, 0, QStringLiteral("Display") },
    { reports::RVCF_STRING, 150, 0, -1, 0, QStringLiteral("Entry") },
    { reports::RVCF_STRING | reports::RVCF_RIGHT, 80, 0, -1, 0, QStringLiteral("Age") },
    { reports::RVCF_STRING, 130, 0, -1, 0, QStringLiteral("Expires") },
} };

// "d hh:mm:ss" from a day on, else "hh:mm:ss". A raise after now counts as
// no time at all.
QString ageText(qint64 seconds)
{
    // The clamp also keeps the remainders below from going negative, which would print as signed
    // digits.
    const qint64 age = std::max<qint64>(seconds, 0);
    const qint64 days = age / 86400;
    // The hours wrap at 24 because whole days are shown apart: 90061 seconds give 1 day and
    // 01:01:01, shown as "1 01:01:01".
    const QString time = QString::asprintf("%02d:%02d:%02d", int(age / 3600 % 24), int(age / 60 % 60), int(age % 60));
    return days > 0 ? QString::number(days) + u' ' + time : time;
}

// A time of seconds since 1970 in the user's format.
QString timeText(qint64 seconds)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}

// The image of a level: the first picture of information, warning or error.
int levelImage(qint32 level)
{
    // Level 1 takes image 4 and level 2 image 6; every other value, 0 included, falls back to
    // image 2.
    return level == 1 ? 4 : level == 2 ? 6 : 2;
}

// A preview text as it is drawn and measured: its carriage returns break
// the lines, the last one ends the text.
QString shownText(QString text)
{
    text.replace(u'\r', u'\n');
    // Only one line break goes, the one joinedLines puts after the last line; left in place it
    // would add an empty line to the measured height. "a\rb\r" becomes "a" and "b" on two lines.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Puts a carriage return between the lines and one after the last. An empty list still gives a
// single carriage return, so the result is never an empty string.
QString joinedLines(const QStringList& lines, const QString& indent)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += u'\r';
        text += indent + lines[i];
    }
    return text + u'\r';
}

} // namespace alarm_report_view

// The stored level is forced into the range of Level, since the settings may hold any integer: 7
// becomes kFull, -3 becomes kBasic, and a missing entry gives kBrief. The timers are only prepared
// here; nothing runs until OnInitialUpdate.
CAlarmReportView::CAlarmReportView(CAlarmDocument& document, const AlarmReportContext& context, QWidget* parent)
    : CReportView(parent)
    , m_document(document)
    , m_context(context)
    , m_nLevel(std::clamp(context.settings.GetInt(QLatin1StringView(kLevelKey), kBrief), int(kBasic), int(kFull)))
{
    m_refreshTimer.setObjectName(QString::number(kRefreshTimer));
    m_refreshTimer.setInterval(kRefreshMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CAlarmReportView::OnNewData);
    m_resizeTimer.setObjectName(QString::number(kResizeTimer));
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kResizeMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &CAlarmReportView::OnNewData);
    m_messages.On(shell::RegisteredMessage::NewData, &CAlarmReportView::OnNewDataMessage);
    connectCommands();
}

CAlarmReportView::~CAlarmReportView()
{
    // The view is registered only once OnInitialUpdate has run, so a view destroyed before that
    // has nothing to remove. A registration left behind would leave the processor with a dangling
    // pointer.
    if (m_listening)
        m_context.alarms.RemoveListener(this);
}

// Sets up the control in the order the first refresh relies on: the entry font before texts are
// measured with it, and the columns before cells are written to them.
void CAlarmReportView::OnInitialUpdate()
{
    using namespace alarm_report_view;
    CReportView::OnInitialUpdate();
    m_context.alarms.AddListener(this);
    m_listening = true;
    m_entryFont = ui::CFontHelper::CreateCourierFont10();
    reports::CReportCtrl& control = GetReportCtrl();
    control.SetOwner(this);
    control.SetImageList(AlarmReportImages());
    control.InsertColor(0, QColor(192, 216, 192));
    control.InsertColor(1, ui::SysColor(syscolors::GrayText));
    control.InsertColor(2, QColor(192, 192, 208));
    control.InsertColor(3, QColor(0, 64, 128));
    for (int column = 0; column < kColumnCount; ++column)
        control.InsertColumn(column, kColumns[std::size_t(column)]);
    // The columns are shown in a second pass, after all of them exist, each at the position equal
    // to its index, so the Column values match the order on screen.
    for (int column = 0; column < kColumnCount; ++column)
        control.ShowColumn(column, column);
    // The first fill is posted rather than called, so it runs from the event loop after this
    // method has returned. It arrives through event() and OnNewDataMessage like a message from the
    // processor. The event queue owns the event object.
    QCoreApplication::postEvent(
        this, new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::NewData), 0, 0));
    m_refreshTimer.start();
}

bool CAlarmReportView::event(QEvent* event)
{
    // The message map is asked first; only an event it does not handle goes on to the base class.
    return m_messages.Dispatch(event) || CReportView::event(event);
}

void CAlarmReportView::resizeEvent(QResizeEvent* event)
{
    CReportView::resizeEvent(event);
    // Starting a running timer restarts it, so a drag that sends many resize events leads to one
    // refresh at its end instead of one for each step.
    if (IsCreated())
        m_resizeTimer.start();
}

qint64 CAlarmReportView::OnNewDataMessage(qint64, qint64)
{
    OnNewData();
    return 0;
}

// Gives each command its action and, where its state can change, a handler that sets enabled and
// checked from the current state. The handlers read that state when they run, so nothing has to be
// kept in step by hand; updateCommands just runs them again.
void CAlarmReportView::connectCommands()
{
    const auto check = [](QAction& action, bool enabled, bool checked) {
        action.setEnabled(enabled);
        action.setCheckable(true);
        action.setChecked(checked);
    };
    for (const auto& [command, level] :
        { std::pair { ID_BASIC, kBasic }, std::pair { ID_BRIEF, kBrief }, std::pair { ID_FULL, kFull } }) {
        // The init-capture copies the level into each closure, so the three handlers keep their
        // own value after the loop has ended.
        m_commands.OnCommand(command, this, [this, level = level] { SetLevel(level); });
        m_commands.OnUpdateCommand(
            command, [this, check, level = level](QAction& action) { check(action, true, m_nLevel == level); });
    }
    m_commands.OnCommand(ID_CANCEL, this, &CAlarmReportView::CancelSelected);
    m_commands.OnUpdateCommand(ID_CANCEL,
        [this](QAction& action) { action.setEnabled(GetReportCtrl().GetFirstSelectedItem() != reports::kNoItem); });
    m_commands.OnCommand(ID_CANCEL_ALL, this, &CAlarmReportView::CancelAll);
    m_commands.OnUpdateCommand(
        ID_CANCEL_ALL, [this](QAction& action) { action.setEnabled(GetReportCtrl().GetItemCount() > 0); });
    m_commands.OnCommand(ID_BANNER, this, [this] {
        m_context.host.ToggleStatusWindow();
        updateCommands();
    });
    m_commands.OnUpdateCommand(
        ID_BANNER, [this, check](QAction& action) { check(action, true, m_context.host.IsStatusWindowVisible()); });
    m_commands.OnCommand(ID_STATUS_BAR, this, [this] {
        m_context.host.ShowAlarmBar(!m_context.host.IsAlarmBarVisible());
        updateCommands();
    });
    m_commands.OnUpdateCommand(
        ID_STATUS_BAR, [this, check](QAction& action) { check(action, true, m_context.host.IsAlarmBarVisible()); });
    m_commands.OnCommand(ID_AUTOFIT, this, [this] {
        // Switching autofit off leaves the columns at their present widths, because AutofitColumns
        // returns at once; switching it on fits them immediately.
        m_autofit = !m_autofit;
        AutofitColumns();
        updateCommands();
    });
    m_commands.OnUpdateCommand(ID_AUTOFIT, [this, check](QAction& action) { check(action, true, m_autofit); });
    m_commands.OnCommand(ID_OPTIONS, this, [this] { m_context.host.ShowSettings(0); });
    m_commands.OnUpdateCommand(ID_OPTIONS, [this](QAction& action) { action.setEnabled(!m_context.simpleUi); });
    m_commands.OnCommand(ID_SELECT_ALL, this, [this] {
        GetReportCtrl().SelectAll();
        updateCommands();
    });
    m_commands.OnCommand(ID_DESELECT_ALL, this, [this] {
        GetReportCtrl().ClearSelection();
        updateCommands();
    });
    m_commands.OnUpdateCommand(ID_DESELECT_ALL,
        [this](QAction& action) { action.setEnabled(GetReportCtrl().GetFirstSelectedItem() != reports::kNoItem); });
}

void CAlarmReportView::updateCommands()
{
    QList<QAction*> actions;
    for (const int command : m_commands.Commands())
        actions.append(m_commands.Action(command));
    m_commands.UpdateCommandUI(actions, true);
}

// The new level must be in m_nLevel before the refresh, since OnNewData decides from it which
// texts each row gets and how high its preview band is.
void CAlarmReportView::SetLevel(int level)
{
    const ui::CBusyCursor busy;
    m_nLevel = level;
    m_context.settings.SetInt(QLatin1StringView(kLevelKey), level);
    OnNewData();
}

// Both the measuring in OnNewData and the painting in drawPreview take their texts from here. They
// must stay the same, or the text would no longer fit the height reserved for it.
CAlarmReportView::ItemTexts CAlarmReportView::BuildItemTexts(const shell::COutstandingAlarm& alarm) const
{
    ItemTexts texts;
    texts.main = alarm_report_view::joinedLines(alarm.description, QString());
    if (m_nLevel == kFull)
        texts.second = alarm_report_view::joinedLines(alarm.entryText, QStringLiteral("    "));
    return texts;
}

// The right edge comes from the viewport and not from the row, so the text wraps at the visible
// width however wide the columns are. For a row starting at 0 in a viewport of 600 pixels the band
// runs from 40 to 560, a width of 521 as QRect counts both edges.
QRect CAlarmReportView::previewRect(const QRect& row) const
{
    const reports::CReportCtrl& control = GetReportCtrl();
    QRect rect = row.adjusted(kPreviewIndent, 2, 0, -2);
    rect.setRight(control.viewport()->width() - kPreviewIndent);
    return rect;
}

int CAlarmReportView::measure(const QFont& font, const QString& text, bool wordBreak, const QRect& rect) const
{
    // With the indents taken off both sides, a viewport of 79 pixels or less leaves no width to
    // wrap in; the fixed height is used instead.
    if (rect.width() <= 0)
        return kUnmeasuredHeight;
    return GetReportCtrl().MeasureText(font, alarm_report_view::shownText(text), wordBreak, rect);
}

// Rebuilds the whole list. Scroll position and selection are read before the rows are deleted and
// put back afterwards, and the column fit comes last because it measures the finished cells.
void CAlarmReportView::OnNewData()
{
    using namespace alarm_report_view;
    if (!IsCreated())
        return;
    reports::CReportCtrl& control = GetReportCtrl();
    const std::list<shell::COutstandingAlarm>& outstanding = m_document.GetOutstandingAlarms();
    // The alarms are copied, so a row painted between two refreshes still finds its texts even
    // when the document's list has changed meanwhile.
    m_shown.assign(outstanding.begin(), outstanding.end());
    m_shownIndex.clear();
    control.SetNoItemsText(QLatin1StringView(kNoAlarmsText));
    const int scroll = control.GetScrollPos(1);
    m_caption = m_shown.empty() ? QStringLiteral("Alarms (None)") : QStringLiteral("Alarms  (%1)").arg(m_shown.size());
    emit CaptionChanged(m_caption);

    // Painting is off while rows are deleted and inserted, so the half-built list does not
    // flicker. Each path from here on must reach the call that turns it on again.
    control.setUpdatesEnabled(false);
    const QList<quint32> selected = selectedSequences();
    control.DeleteAllItems();
    // The age counts on the steady clock: setting the clock does not change it.
    const std::chrono::steady_clock::time_point now = m_context.clock.steadyNow();
    // The band depends on the viewport and not on a single row, so it is worked out once for all
    // alarms.
    const QRect band = previewRect(QRect(0, 0, control.viewport()->width(), 0));
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const shell::COutstandingAlarm& alarm = m_shown[i];
        m_shownIndex.insert(alarm.sequenceNumber, qsizetype(i));
        reports::CReportItem item;
        item.mask = reports::RVIM_IMAGE | reports::RVIM_STATE | reports::RVIM_LPARAM;
        item.item = int(i);
        item.subItem = 0;
        item.image = levelImage(alarm.level);
        item.state = reports::RVIS_READONLY;
        // The sequence number is stored as a signed value and cast back to unsigned wherever it is
        // read, which loses nothing: 3000000000 is held as -1294967296 and comes back as
        // 3000000000.
        item.data = qint32(alarm.sequenceNumber);
        if (m_nLevel != kBasic) {
            const ItemTexts texts = BuildItemTexts(alarm);
            int height = measure(control.font(), texts.main, true, band);
            if (!texts.second.isEmpty())
                height += measure(m_entryFont, texts.second, false, band);
            item.mask |= reports::RVIM_PREVIEW;
            // The 4 pixels make up for the 2 that previewRect takes off at the top and at the
            // bottom. A description of 30 and entry texts of 48 pixels reserve 82.
            item.previewHeight = height + 4;
        }
        const int row = control.InsertItem(&item);
        control.SetItemText(
            row, kAgeColumn, ageText(std::chrono::duration_cast<std::chrono::seconds>(now - alarm.raisedAt).count()));
        control.SetItemText(row, kCreatedColumn, timeText(alarm.raiseTime));
        // The expiration counts minutes from the raise time, with 0 for none: 90 adds 5400
        // seconds. It is widened to 64 bits before the multiplication so that a large value does
        // not overflow.
        control.SetItemText(row, kExpiresColumn,
            alarm.expiration == 0 ? QStringLiteral("- never -")
                                  : timeText(alarm.raiseTime + qint64(alarm.expiration) * 60));
        control.SetItemText(row, kDisplayColumn, alarm.displayTitle);
        control.SetItemText(row, kServerColumn, alarm.agentName);
        control.SetItemText(row, kEntryColumn, alarm.entryKey);
        control.SetItemText(row, kAlarmColumn, alarm.title);
        // An alarm that has gone since the last refresh has no row to match, so it simply drops
        // out of the selection.
        if (selected.contains(alarm.sequenceNumber))
            control.SelectItem(row, true);
    }
    if (scroll > 0 && control.GetItemCount() > 0)
        control.SetScrollPos(1, scroll);
    if (control.GetItemCount() > 0)
        AutofitColumns();
    control.setUpdatesEnabled(true);
    updateCommands();
}

QList<quint32> CAlarmReportView::selectedSequences() const
{
    const reports::CReportCtrl& control = GetReportCtrl();
    QList<quint32> sequences;
    for (int item = control.GetFirstSelectedItem(); item != reports::kNoItem; item = control.GetNextSelectedItem(item))
        sequences.append(quint32(control.GetItemData(item)));
    return sequences;
}

// Starts from the header's own width and takes the widest cell above it, so a column can shrink as
// well as grow: a header of 60 with cells of 45 and 112 gives 112. Hidden and fixed columns are
// left alone.
void CAlarmReportView::AutofitColumns()
{
    if (!m_autofit)
        return;
    reports::CReportCtrl& control = GetReportCtrl();
    for (int column = 0; column < kColumnCount; ++column) {
        if ((alarm_report_view::kColumns[std::size_t(column)].format & reports::RVCF_FIXEDWIDTH) != 0
            || !control.IsColumnVisible(column))
            continue;
        int width = control.GetHeader()->AutoWidth(column, false);
        for (int item = 0; item < control.GetItemCount(); ++item) {
            QRect extent;
            control.GetSubItemExtent(item, column, extent);
            width = std::max(width, extent.width());
        }
        control.SetColumnWidth(column, width);
    }
}

// Works on sequence numbers collected before the question, not on row numbers, which a refresh may
// reassign while the box is open. Any answer other than Yes leaves everything as it was.
void CAlarmReportView::cancel(const QList<quint32>& sequences, const QString& question)
{
    if (m_context.boxes.ask(QStringLiteral("Cancel"), question, {}) != BoxAnswer::Yes)
        return;
    const ui::CBusyCursor busy;
    QList<quint32> outstanding;
    // Alarms may have ended while the question was open, so each number is looked up again and
    // only those still outstanding are passed on.
    for (const quint32 sequence : sequences) {
        if (m_document.Find(sequence) != nullptr)
            outstanding.append(sequence);
    }
    m_context.alarms.CancelAlarms(outstanding, false);
}

void CAlarmReportView::CancelSelected()
{
    cancel(selectedSequences(), QStringLiteral("Really cancel the highlighted entries ?"));
}

// Takes the numbers from the document rather than from the rows, so the list is as current as the
// document when the command starts. An alarm raised after that is not cancelled.
void CAlarmReportView::CancelAll()
{
    QList<quint32> sequences;
    for (const shell::COutstandingAlarm& alarm : m_document.GetOutstandingAlarms())
        sequences.append(alarm.sequenceNumber);
    cancel(sequences, QStringLiteral("Really cancel ALL entries ?"));
}

bool CAlarmReportView::ActivateDisplay(int item)
{
    const reports::CReportCtrl& control = GetReportCtrl();
    if (item < 0 || item >= control.GetItemCount())
        return false;
    const shell::COutstandingAlarm* alarm = m_document.Find(quint32(control.GetItemData(item)));
    if (alarm == nullptr)
        return false;
    const quint32 displayId = alarm->displayId;
    for (const shell::OpenWindow& open : m_context.windows.Windows(shell::WindowKind::Display)) {
        // A window that is already gone, or one that is not a DisplayDocument, gives null here and
        // is passed over.
        const auto* display = dynamic_cast<const shell::DisplayDocument*>(open.window.data());
        if (display == nullptr || display->GetDisplayId() != displayId)
            continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(open.window->parentWidget());
        // A display outside an MDI area has no subwindow to activate, so it is shown and raised by
        // itself.
        if (sub == nullptr || sub->mdiArea() == nullptr) {
            open.window->show();
            open.window->raise();
            return true;
        }
        // The active window's state is read before the activation changes it: if that window is
        // maximized the display opens maximized too, otherwise at normal size.
        const QMdiSubWindow* active = sub->mdiArea()->activeSubWindow();
        if (active != nullptr && active->isMaximized())
            sub->showMaximized();
        else
            sub->showNormal();
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
        return true;
    }
    return false;
}

void CAlarmReportView::drawPreview(const reports::CReportPreviewInfo& preview)
{
    ItemTexts texts;
    // The row is matched to the copies of the last refresh. A number that is not among them leaves
    // both texts empty, and nothing is drawn.
    if (const auto found = m_shownIndex.find(quint32(preview.data)); found != m_shownIndex.end())
        texts = BuildItemTexts(m_shown[std::size_t(*found)]);
    QPainter& painter = *preview.painter;
    const reports::CReportCtrl& control = GetReportCtrl();
    // The highlighted text colour applies only while the control has the focus; a selected row
    // without it is painted like an unselected one.
    const bool selected = (preview.state & reports::RVIS_SELECTED) != 0 && control.HasFocus();
    QRect rect = previewRect(preview.rect);
    painter.save();
    painter.setPen(ui::SysColor(selected ? syscolors::HighlightText : syscolors::Highlight));
    painter.setFont(control.font());
    const int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop;
    const int height = measure(control.font(), texts.main, true, rect);
    painter.drawText(rect, flags, alarm_report_view::shownText(texts.main));
    if (!texts.second.isEmpty()) {
        // The entry texts start below the description, using the same measurement that reserved
        // the height. With the band's top at 10 and a description 30 high, the first entry line is
        // at 40, and each further one a font height lower.
        rect.setTop(rect.top() + height);
        rect.setRight(preview.rect.right());
        painter.setFont(m_entryFont);
        const QFontMetrics metrics(m_entryFont);
        // The entry lines are drawn one at a time because they do not wrap: each is cut with an
        // ellipsis at the row's right edge.
        for (const QString& line : alarm_report_view::shownText(texts.second).split(u'\n')) {
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextSingleLine,
                metrics.elidedText(line, Qt::ElideRight, rect.width()));
            rect.setTop(rect.top() + metrics.height());
        }
    }
    painter.restore();
}

// The code tells which derived record was sent, so each cast is valid only under its own case
// label. The answer is 0 in every case.
qint64 CAlarmReportView::Notify(reports::CReportNmhdr& record)
{
    switch (record.code) {
    case reports::RVN_LBUTTONDOWN:
        if (static_cast<reports::CReportNotify&>(record).item == reports::kNoItem)
            GetReportCtrl().ClearSelection();
        updateCommands();
        return 0;
    case reports::RVN_LBUTTONDBLCLK:
        ActivateDisplay(static_cast<reports::CReportNotify&>(record).item);
        return 0;
    case reports::RVN_PREVIEWPAINT:
        drawPreview(static_cast<reports::CReportPreviewInfo&>(record));
        return 0;
    case reports::RVN_ITEMSTATECHANGED:
        updateCommands();
        return 0;
    default:
        return 0;
    }
}

} // namespace tw::alarms
