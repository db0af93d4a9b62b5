/*
 * Shows a display window's state in its status bar and turns clicks there into registered
 * messages. The message label takes the free space; the button strip, two progress bars and the
 * line count sit to its right, and each progress bar is made on first use. A strip button calls
 * onButton, a progress bar posts a message to the status bar itself, and apart from the options
 * button both lead to relay, which hands the message to the frame and its child widgets. Changes
 * to the strip pass through layOutStrip, which ends in UpdateEnabling, so flags that a button's
 * rule reads must be set first.
 */
#include "console/display/ui/CDspStatusBar.h"

#include "console/display/ui/DspStatusStrip.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace tw::display {

namespace cdsp_status_bar {

// The agents and interval bars' pictures, and the space they keep from the
// bar's left edge.
constexpr int kAgentsPicture = ui::IDB_STATUS_DISPLAY;
constexpr int kIntervalPicture = ui::IDB_STATUS_INTERVAL;
constexpr int kBarPictureMargin = 4;
// A bar's tip is cut to the length of the tooltip buffer.
constexpr qsizetype kTipLength = 79;

// The link-state pictures and the pictures they blink with.
constexpr int kConnected = ui::IDB_COMMS_CONNECTED;
constexpr int kFailed = ui::IDB_COMMS_FAILED;
constexpr int kFailedBlink = ui::IDB_COMMS_FAILED_BLINK;
constexpr int kConnecting = ui::IDB_COMMS_OTHER;
constexpr int kConnectingBlink = ui::IDB_COMMS_OTHER_BLINK;

// Converts to rich text so that markup characters in a name show literally and long tips can wrap.
// Empty text stays empty, because the conversion would wrap it in a paragraph and leave a tip that
// is not empty.
QString plainTip(const QString& text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// A number with a comma between every group of three digits.
QString grouped(int value)
{
    QString digits = QString::number(value);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

QSize pictureSize(int id)
{
    return QImage::fromData(ui::LoadBitmapResource(id)).size();
}

// Returns the table's size for an unknown id. Methods that take an id from outside test for that;
// those that pass a fixed id index with the result directly, so these ids must stay in kDspStrip.
std::size_t indexOf(int id)
{
    for (std::size_t i = 0; i < kDspStrip.size(); ++i)
        if (kDspStrip[i].id == id)
            return i;
    return kDspStrip.size();
}

} // namespace cdsp_status_bar

using namespace cdsp_status_bar;

const DspStripButton* CDspStatusBar::slotOf(int id)
{
    const std::size_t at = indexOf(id);
    return at < kDspStrip.size() ? &kDspStrip[at] : nullptr;
}

CDspStatusBar::CDspStatusBar(QWidget* frame, std::chrono::milliseconds blinkPeriod)
    : QStatusBar(frame)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("59402")); // 0xE80A
    setSizeGripEnabled(false);
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    // Lets the label shrink below its text's width, so that a long message does not force the
    // window wider.
    m_message->setMinimumWidth(1);
    m_panes[MessagePane] = m_message;
    addWidget(m_message, 1);
    // Permanent widgets keep to the right and are not covered by QStatusBar's temporary messages.
    for (int pane : { int(ButtonsPane), int(AgentsPane), int(IntervalPane) }) {
        m_panes[std::size_t(pane)] = new QWidget(this);
        m_panes[std::size_t(pane)]->setObjectName(QString::number(kPaneIds[std::size_t(pane)]));
        addPermanentWidget(m_panes[std::size_t(pane)]);
    }
    m_lines = new QLabel(this);
    m_lines->setTextFormat(Qt::PlainText);
    m_lines->setObjectName(QString::number(kPaneIds[LinesPane]));
    m_panes[LinesPane] = m_lines;
    addPermanentWidget(m_lines);
    SetPaneTip(LinesPane, QStringLiteral("Lines"));
    m_nProgressPaneWidth = fontMetrics().horizontalAdvance(QStringLiteral("Agents: 999")) + 8;
    // The panes must all exist by now: the buttons are children of one, and the layout at the end
    // of createButtons runs UpdateEnabling over every pane.
    createButtons();
    collapse(m_panes[AgentsPane]);
    collapse(m_panes[IntervalPane]);
    m_blinkTimer.setObjectName(QString::number(kBlinkTimer));
    m_blinkTimer.setInterval(blinkPeriod);
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] { onBlink(); });
    // The timer runs from the start, but onBlink leaves the picture alone unless it is one of a
    // blinking pair.
    m_blinkTimer.start();
    m_messages.On(shell::RegisteredMessage::DspServers, &CDspStatusBar::OnDspServers);
    m_messages.On(shell::RegisteredMessage::DspInterval, &CDspStatusBar::OnDspInterval);
    UpdateEnabling();
}

CDspStatusBar::~CDspStatusBar() = default;

// The callbacks are asked again at each UpdateEnabling, so a change in their answers shows on the
// buttons only after such a call.
void CDspStatusBar::SetViewState(ViewState state)
{
    m_view = std::move(state);
    UpdateEnabling();
}

void CDspStatusBar::createButtons()
{
    int width = 0;
    int height = 0;
    // Every button gets the size of the widest and the highest picture plus 8, so pictures of up
    // to 16 by 15 give buttons of 24 by 23.
    for (const DspStripButton& slot : kDspStrip) {
        const QSize size = pictureSize(slot.picture);
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    m_nButtonWidth = width + 8;
    m_nButtonHeight = height + 8;
    setMinimumHeight(m_nButtonHeight + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    for (std::size_t i = 0; i < kDspStrip.size(); ++i) {
        auto* button = new ui::CMyXTButton(m_panes[ButtonsPane]);
        button->setObjectName(QString::number(kDspStrip[i].id));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->resize(m_nButtonWidth, m_nButtonHeight);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, id = kDspStrip[i].id] { onButton(id); });
        // Stored before setPicture, which reaches the button through this array.
        m_buttons[i] = button;
        m_shown[i] = kDspStrip[i].shown;
        m_tips[i] = QString::fromLatin1(kDspStrip[i].tip);
        button->setToolTip(plainTip(m_tips[i]));
        setPicture(kDspStrip[i].id, kDspStrip[i].picture);
    }
    layOutStrip();
}

void CDspStatusBar::layOutStrip()
{
    QList<ui::CMyXTButton*> shown;
    for (std::size_t i = 0; i < kDspStrip.size(); ++i) {
        // Playback only filters here; m_shown keeps each button's own setting.
        if (m_shown[i] && (!m_bPlayback || kDspStrip[i].kept))
            shown << m_buttons[i];
        else
            m_buttons[i]->hide();
    }
    QWidget* pane = m_panes[ButtonsPane];
    // Three buttons of 24 give a pane of 68. The lower bound matters when none is shown, as the
    // width would otherwise be -4.
    pane->setFixedSize(std::max(0, int(shown.size()) * m_nButtonWidth - 4), m_nButtonHeight);
    for (qsizetype slot = 0; slot < shown.size(); ++slot) {
        shown[slot]->setGeometry(int(slot) * m_nButtonWidth, 0, m_nButtonWidth, m_nButtonHeight);
        shown[slot]->show();
    }
    UpdateEnabling();
}

void CDspStatusBar::showButton(int id, bool show)
{
    const std::size_t at = indexOf(id);
    if (at >= kDspStrip.size())
        return;
    m_shown[at] = show;
    layOutStrip();
}

void CDspStatusBar::ShowEditButton(bool show)
{
    // Set before showButton, whose layout ends by applying the enabling rule that reads this flag.
    m_bEdit = show;
    showButton(kEdit, show);
}

void CDspStatusBar::ShowCustomizeButton(bool show)
{
    m_bCustomize = show;
    showButton(kCustomize, show);
}

void CDspStatusBar::SetEventsDisplay(bool on)
{
    // This flag and m_bCustomize each suffice to enable a button with the EventsOrCustomize rule.
    // For showing kCustomize, the later call of this method or ShowCustomizeButton decides.
    m_bEventsDisplay = on;
    for (const int id : { int(kCustomize), int(kAddEvent), int(kErase) })
        m_shown[indexOf(id)] = on;
    layOutStrip();
}

QList<int> CDspStatusBar::StripButtons() const
{
    QList<int> ids;
    // isHidden reports the button's own state, so the list is right even while the window itself
    // is not yet on screen.
    for (std::size_t i = 0; i < kDspStrip.size(); ++i)
        if (!m_buttons[i]->isHidden())
            ids << kDspStrip[i].id;
    return ids;
}

ui::CMyXTButton* CDspStatusBar::GetButton(int id) const
{
    const std::size_t at = indexOf(id);
    return at < kDspStrip.size() ? m_buttons[at] : nullptr;
}

int CDspStatusBar::GetButtonPicture(int id) const
{
    const std::size_t at = indexOf(id);
    return at < kDspStrip.size() ? m_pictures[at] : 0;
}

QString CDspStatusBar::GetButtonTip(int id) const
{
    const std::size_t at = indexOf(id);
    return at < kDspStrip.size() ? m_tips[at] : QString();
}

void CDspStatusBar::setPicture(int id, int picture)
{
    const std::size_t at = indexOf(id);
    if (at >= kDspStrip.size())
        return;
    m_pictures[at] = picture;
    m_buttons[at]->SetButtonIcon(picture, QColor(255, 0, 255));
    m_buttons[at]->update();
}

void CDspStatusBar::onButton(int id)
{
    const DspStripButton* slot = slotOf(id);
    if (slot == nullptr)
        return;
    // The options message goes to the top-level window alone and is posted, so the click handler
    // finishes first. Without a frame, the status bar's own window takes it.
    if (slot->id == kOptions) {
        if (QWidget* main = m_frame ? m_frame->window() : window())
            QCoreApplication::postEvent(
                main, new shell::RegisteredMessageEvent(shell::MessageRegistry::type(slot->message), 0, 0));
        return;
    }
    relay(slot->message, 0);
}

// The frame's copy is posted and carries lParam 0 whatever was passed; the child widgets get
// theirs at once, with the given lParam.
void CDspStatusBar::relay(shell::RegisteredMessage message, qint64 lParam)
{
    if (!m_frame)
        return;
    const QEvent::Type type = shell::MessageRegistry::type(message);
    QCoreApplication::postEvent(m_frame, new shell::RegisteredMessageEvent(type, 0, 0));
    // The loop works on locals alone, so it still runs correctly if a handler destroys this status
    // bar along with other widgets.
    const QPointer<QWidget> frame = m_frame;
    for (const QPointer<QWidget> child : frame->findChildren<QWidget*>()) {
        // A handler may close windows: the ones gone are passed over.
        if (!child || !frame)
            continue;
        shell::RegisteredMessageEvent sent(type, 0, lParam);
        QCoreApplication::sendEvent(child, &sent);
    }
}

qint64 CDspStatusBar::OnDspServers(qint64, qint64 lParam)
{
    // 0 marks a click on the agents bar. The relayed 1 also comes back here, since this status bar
    // is a child of the frame, and the test keeps it from being relayed again without end.
    if (lParam == 0)
        relay(shell::RegisteredMessage::DspServers, 1);
    return 0;
}

qint64 CDspStatusBar::OnDspInterval(qint64, qint64 lParam)
{
    // The same guard as in OnDspServers: only 0 is passed on, as 1.
    if (lParam == 0)
        relay(shell::RegisteredMessage::DspInterval, 1);
    return 0;
}

ui::CGradientProgressCtrl* CDspStatusBar::makeBar(int id, int bitmap, shell::RegisteredMessage click, QWidget* pane)
{
    auto* bar = new ui::CGradientProgressCtrl(pane);
    // eventFilter reads the id back from this name to choose the tip, so it must stay a plain
    // number.
    bar->setObjectName(QString::number(id));
    bar->SetInset(0);
    bar->SetBitmap(bitmap, QColor(255, 255, 0), kBarPictureMargin);
    bar->ShowText(true);
    bar->SetRange(0, 100);
    bar->SetPos(0);
    bar->installEventFilter(this);
    applyActiveLook(bar);
    // Posting lets the bar finish its mouse handling before any receiver runs; the message then
    // arrives in OnDspServers or OnDspInterval.
    connect(bar, &ui::CGradientProgressCtrl::leftButtonUp, this, [this, click] {
        QCoreApplication::postEvent(this, new shell::RegisteredMessageEvent(shell::MessageRegistry::type(click), 0, 0));
    });
    return bar;
}

void CDspStatusBar::fitToProgressBar(QWidget* pane)
{
    // Taking the wider of the two pictures gives both panes the same width.
    const int picture = std::max(pictureSize(kIntervalPicture).width(), pictureSize(kAgentsPicture).width());
    pane->setFixedSize(m_nProgressPaneWidth + picture + 18, m_nButtonHeight);
    pane->show();
}

void CDspStatusBar::collapse(QWidget* pane)
{
    pane->setFixedWidth(0);
    pane->hide();
}

// The panes have no layout of their own, so each bar is fitted to its pane by hand. This has to
// run again after a pane changes size.
void CDspStatusBar::PositionProgressBars()
{
    layOutStrip();
    for (ui::CGradientProgressCtrl* bar : { m_intervalBar, m_agentsBar })
        if (bar != nullptr)
            bar->setGeometry(QRect(QPoint(0, 0), bar->parentWidget()->size()));
}

void CDspStatusBar::SetAgentsSelected(int count)
{
    if (m_bPlayback)
        return;
    m_nAgentsSelected = count;
    const QString text = QStringLiteral("Agents: %1").arg(count);
    fitToProgressBar(m_panes[AgentsPane]);
    SetAgentCount(count, text);
}

void CDspStatusBar::SetAgentCount(int count, const QString& text)
{
    if (m_bPlayback) {
        collapse(m_panes[AgentsPane]);
        return;
    }
    if (m_agentsBar == nullptr)
        m_agentsBar = makeBar(kAgentsBarId, kAgentsPicture, shell::RegisteredMessage::DspServers, m_panes[AgentsPane]);
    m_agentsBar->SetText(text);
    m_agentsBar->show();
    // The range has one step more than there are agents, because position 0 means that no reply
    // count has been set yet. With 5 agents it is 0 to 6: no replies is position 1, all five is 6.
    // A count of 0 leaves the earlier range in place.
    if (count != 0)
        m_agentsBar->SetRange(0, count + 1);
    m_agentsBar->SetPos(0);
    PositionProgressBars();
}

void CDspStatusBar::SetRepliesReceived(int count)
{
    if (m_agentsBar != nullptr && m_agentsBar->GetPos() != count + 1)
        m_agentsBar->SetPos(count + 1);
}

int CDspStatusBar::GetRepliesReceived() const
{
    // Undoes the extra step of SetRepliesReceived; positions 0 and 1 both read as no replies.
    return m_agentsBar == nullptr || m_agentsBar->GetPos() == 0 ? 0 : m_agentsBar->GetPos() - 1;
}

void CDspStatusBar::SetRefreshInterval(int seconds, int ticksPerSecond)
{
    QWidget* pane = m_panes[IntervalPane];
    if (m_bPlayback) {
        collapse(pane);
        return;
    }
    m_nInterval = seconds;
    if (m_intervalBar == nullptr)
        m_intervalBar = makeBar(kIntervalBarId, kIntervalPicture, shell::RegisteredMessage::DspInterval, pane);
    // An interval of 0 means no automatic refresh: the pane gives up its space, but the bar is
    // kept for a later interval.
    if (seconds == 0) {
        m_intervalBar->hide();
        collapse(pane);
        PositionProgressBars();
        return;
    }
    fitToProgressBar(pane);
    m_intervalBar->show();
    m_intervalBar->SetText(QStringLiteral("Int: %1s").arg(grouped(seconds)));
    // The range counts ticks, not seconds: 60 seconds at 2 ticks each make 120 steps.
    // SetRefreshProgress takes its position in the same unit.
    m_intervalBar->SetRange(0, seconds * ticksPerSecond);
    m_intervalBar->SetPos(0);
    PositionProgressBars();
}

void CDspStatusBar::SetRefreshProgress(int position)
{
    m_nRefreshProgress = position;
    if (m_intervalBar != nullptr)
        m_intervalBar->SetPos(position);
}

void CDspStatusBar::SetLineCount(int count)
{
    if (count == m_nLastLineCount)
        return;
    const QString text = QStringLiteral("Ln %1").arg(count);
    QString widest = text;
    // Measuring with every digit as 9 keeps the width steady while the count changes: 11 and 57
    // are both measured as 99.
    for (QChar& c : widest)
        if (c.isDigit())
            c = u'9';
    const int width = fontMetrics().horizontalAdvance(widest) + 2 * m_lines->margin() + 8;
    // The pane only grows. After 1000 lines a count of 5 keeps the wider pane, so its neighbours
    // do not shift back and forth.
    if (m_nLastLineCount == -1 || width > m_nLinesWidth) {
        m_nLinesWidth = width;
        m_lines->setFixedWidth(width);
    }
    m_lines->setText(text);
    SetPaneTip(LinesPane,
        QStringLiteral("Displaying %1 line%2")
            .arg(count)
            .arg(count == 1 ? QLatin1StringView() : QLatin1StringView("s")));
    PositionProgressBars();
    // Paints at once, without waiting for the event loop, so the count shows even while the caller
    // is still busy.
    m_lines->repaint();
    m_nLastLineCount = count;
}

// The button strip, an unknown pane and a progress bar not made yet all give an empty text.
QString CDspStatusBar::GetPaneText(int pane) const
{
    switch (pane) {
    case MessagePane:
        return m_message->text();
    case LinesPane:
        return m_lines->text();
    case AgentsPane:
        return m_agentsBar != nullptr ? m_agentsBar->Text() : QString();
    case IntervalPane:
        return m_intervalBar != nullptr ? m_intervalBar->Text() : QString();
    default:
        return {};
    }
}

void CDspStatusBar::SetStatusText(const QString& text)
{
    m_message->setText(text);
    m_message->repaint();
}

QString CDspStatusBar::GetStatusText() const
{
    return m_message->text();
}

// Takes a pane's index, not its id. The progress bars cover their panes and answer with GetBarTip
// instead.
bool CDspStatusBar::SetPaneTip(int pane, const QString& text)
{
    if (pane < 0 || pane >= kPaneCount)
        return false;
    m_panes[std::size_t(pane)]->setToolTip(plainTip(text));
    return true;
}

// Built anew on each request, so the counts are current; 3 agents with 1 reply read "3 agents
// selected, 1 reply received".
QString CDspStatusBar::GetBarTip(int id) const
{
    QString tip;
    if (id == kAgentsBarId) {
        const int replies = GetRepliesReceived();
        tip = QStringLiteral("%1 agent%2 selected, %3 %4 received")
                  .arg(m_nAgentsSelected)
                  .arg(m_nAgentsSelected == 1 ? QLatin1StringView() : QLatin1StringView("s"))
                  .arg(replies)
                  .arg(replies == 1 ? QLatin1StringView("reply") : QLatin1StringView("replies"));
    } else if (id == kIntervalBarId) {
        tip = m_nInterval != 0
            ? QStringLiteral("The display is automatically refreshed every %1 seconds").arg(m_nInterval)
            : QStringLiteral("The display is NOT automatically refreshed.");
    }
    return tip.left(kTipLength);
}

void CDspStatusBar::SetAlarmState(int state)
{
    m_nAlarmState = state;
    const std::size_t at = indexOf(kSelectAlarm);
    const bool set = state == kAlarmSet;
    setPicture(kSelectAlarm, set ? ui::IDB_STRIP_ALARM_SET : ui::IDB_STRIP_ALARM);
    // The name is read here, so it has to be in place before the state is set.
    m_tips[at] = set ? QStringLiteral("Alarm: ") + m_strAlarmName : QStringLiteral("Select an alarm");
    m_buttons[at]->setToolTip(plainTip(m_tips[at]));
}

void CDspStatusBar::SetFilterState(int state)
{
    m_nFilterState = state;
    const std::size_t at = indexOf(kSelectFilter);
    const bool set = state == kFilterSet;
    setPicture(kSelectFilter, set ? ui::IDB_STRIP_FILTER_SET : ui::IDB_STRIP_FILTER);
    // As with the alarm, the filter's name must be stored before this call.
    m_tips[at] = set ? QStringLiteral("Filter: ") + m_strFilterName : QStringLiteral("Select a filter");
    m_buttons[at]->setToolTip(plainTip(m_tips[at]));
}

// A failure is remembered until all links are connected. Connecting therefore shows a steady
// picture at first but blinks after a failure. Using the current phase keeps the rhythm: a failure
// followed by connecting in the blink phase goes straight to kConnectingBlink.
void CDspStatusBar::SetLinkState(int state)
{
    int picture = kConnecting;
    if (state == kAllConnected) {
        m_bFailureSeen = false;
        picture = kConnected;
    } else if (state == kLinkFailed) {
        m_bFailureSeen = true;
        picture = m_bBlinkPhase ? kFailedBlink : kFailed;
    } else if (m_bFailureSeen) {
        picture = m_bBlinkPhase ? kConnectingBlink : kConnecting;
    }
    setPicture(kLinkStatus, picture);
    m_buttons[indexOf(kLinkStatus)]->repaint();
    // Restarting gives the new picture a full period before it first changes; a connected link
    // needs no timer.
    m_blinkTimer.stop();
    if (picture != kConnected)
        m_blinkTimer.start();
}

void CDspStatusBar::onBlink()
{
    m_bBlinkPhase = !m_bBlinkPhase;
    // The next picture follows from the one now shown, so no separate link state is kept.
    const int picture = GetButtonPicture(kLinkStatus);
    int next = picture;
    if (picture == kFailed)
        next = kFailedBlink;
    else if (picture == kFailedBlink)
        next = kFailed;
    else if (picture == kConnecting && m_bFailureSeen)
        next = kConnectingBlink;
    else if (picture == kConnectingBlink)
        next = kConnecting;
    if (next != picture)
        setPicture(kLinkStatus, next);
}

void CDspStatusBar::applyActiveLook(ui::CGradientProgressCtrl* bar) const
{
    if (m_bActive)
        bar->UseThemeColors(true);
    else
        bar->UseCaptionColors(true);
}

void CDspStatusBar::SetActive(bool active)
{
    // Stored as well as applied, since a bar made later takes its look from this flag in makeBar.
    m_bActive = active;
    for (ui::CGradientProgressCtrl* bar : { m_agentsBar, m_intervalBar }) {
        if (bar != nullptr) {
            applyActiveLook(bar);
            bar->Redraw();
        }
    }
    UpdateEnabling();
}

void CDspStatusBar::SetPlayback()
{
    // Bars already on show stay until the next SetAgentCount or SetRefreshInterval, which then
    // collapse their panes.
    m_bPlayback = true;
    layOutStrip();
}

void CDspStatusBar::UpdateEnabling()
{
    for (int pane = 0; pane < kPaneCount; ++pane)
        if (pane != ButtonsPane)
            m_panes[std::size_t(pane)]->setEnabled(m_bActive || pane == LinesPane);
    for (std::size_t i = 0; i < kDspStrip.size(); ++i) {
        bool enabled = m_bActive;
        if (enabled) {
            switch (kDspStrip[i].rule) {
            case DspStripRule::Always:
                break;
            case DspStripRule::MenuOptions:
                // A callback that was not supplied counts as a no, as it does for WholeRows.
                enabled = m_view.hasMenuOptions && m_view.hasMenuOptions();
                break;
            case DspStripRule::EditFlag:
                enabled = m_bEdit;
                break;
            case DspStripRule::EventsOrCustomize:
                enabled = m_bEventsDisplay || m_bCustomize;
                break;
            case DspStripRule::WholeRows:
                enabled = m_view.wholeRowsSelected && m_view.wholeRowsSelected();
                break;
            }
        }
        m_buttons[i]->setEnabled(enabled);
    }
}

bool CDspStatusBar::event(QEvent* event)
{
    return m_messages.Dispatch(event) || QStatusBar::event(event);
}

bool CDspStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Tips are answered here because their text depends on counts that change between requests.
    // Returning true keeps the bar from handling the event as well.
    if (event->type() == QEvent::ToolTip && (watched == m_agentsBar || watched == m_intervalBar)) {
        const int id = watched->objectName().toInt();
        QToolTip::showText(
            static_cast<QHelpEvent*>(event)->globalPos(), plainTip(GetBarTip(id)), static_cast<QWidget*>(watched));
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}

void CDspStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    // Runs after the base class has placed the panes, so that the bars follow their final sizes.
    PositionProgressBars();
}

} // namespace tw::display
