/*
 * Turns registered messages into pictures on a row of labels and takes them away again when a
 * timer runs out. An event goes first to the message map, which calls the handler bound in the
 * constructor; the handler updates its flag and sets the picture through SetPaneState. Activity
 * panes go idle from OnTimer, while Compress, Secure and Web hold their state until the next
 * message. The icon number kept for each pane also decides whether a tooltip appears. Create has
 * to run before a picture can show, because it builds the labels.
 */
#include "console/shell/ui/CMainStatusBar.h"

#include "console/shell/ui/MainStatusBarHost.h"
#include "console/ui/NumberedResources.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

namespace tw::shell {

namespace {

// An icon number of 0 leaves the pane blank. Web has 0 for both states, while the Tx and Rx rows
// also have an off icon and so still show a picture when idle.
struct PaneRow {
    int commandId;
    const char* toolTip;
    int iconOn;
    int iconOff;
};

// By pane index; the message pane first.
constexpr PaneRow kPanes[CMainStatusBar::kPaneCount] = {
    { 0, "", 0, 0 },
    { 59219, "Web publishing is enabled", 0, 0 },
    { 59213, "An error has occurred - see logfile", ui::IDI_ERROR, 0 },
    { 59218, "Data is being archived", ui::IDI_ARCHIVE, 0 },
    { 59216, "A message is being written to the logfile", ui::IDI_LOGFILE, 0 },
    { 59214, "A script is being processed on this system", ui::IDI_SCRIPT, 0 },
    { 59222, "Network data is compressed", ui::IDI_COMPRESS, 0 },
    { 59212, "Secure communications selected (F8)", ui::IDI_SECURE, 0 },
    { 59207, "Data is being sent", ui::IDI_TX_ON, ui::IDI_TX_OFF },
    { 59208, "Data is being received", ui::IDI_RX_ON, ui::IDI_RX_OFF },
};

// The order in which Create sets the indicators idle.
constexpr int kIdleOrder[] = { 3, 6, 2, 4, 9, 7, 5, 8, 1 };

} // namespace

CMainStatusBar::CMainStatusBar(MainStatusBarHost& host, const Periods& periods)
    : m_host(host)
    , m_periods(periods)
    , m_messages(this)
{
    m_messages.On(RegisteredMessage::Rx, &CMainStatusBar::OnReceive);
    m_messages.On(RegisteredMessage::Tx, &CMainStatusBar::OnSend);
    m_messages.On(RegisteredMessage::Archive, &CMainStatusBar::OnArchive);
    m_messages.On(RegisteredMessage::Logfile, &CMainStatusBar::OnLogfile);
    m_messages.On(RegisteredMessage::Script, &CMainStatusBar::OnScript);
    m_messages.On(RegisteredMessage::Error, &CMainStatusBar::OnError);
    m_messages.On(RegisteredMessage::Compress, &CMainStatusBar::OnCompress);
    m_messages.On(RegisteredMessage::Secure, &CMainStatusBar::OnSecure);
    m_messages.On(RegisteredMessage::Web, &CMainStatusBar::OnWeb);
    m_messages.On(RegisteredMessage::DoubleClick, &CMainStatusBar::OnDoubleClickMessage);
    // The loop relies on the timer ids running without a gap from 100 to 106, since TimerOf uses
    // id - 100 as the array index. Only the blink timer repeats; the others fire once per start.
    for (int id = ReceiveTimer; id <= ScriptTimer; ++id) {
        QTimer& timer = TimerOf(id);
        timer.setObjectName(QString::number(id));
        timer.setSingleShot(id != BlinkTimer);
        connect(&timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
}

CMainStatusBar::~CMainStatusBar() = default;

// The index is not checked here, so it must lie between 0 and kPaneCount - 1. ToolTipAt passes on
// only indexes above 0 that came from PaneAt.
QString CMainStatusBar::PaneToolTip(int index)
{
    return QString::fromLatin1(kPanes[index].toolTip);
}

QLabel* CMainStatusBar::PaneWidget(int index) const
{
    return m_panes[std::size_t(index)];
}

bool CMainStatusBar::Create(QWidget* parent, int id)
{
    setParent(parent);
    setObjectName(QString::number(id));
    // The labels must exist before the idle loop, because SetPaneState records the icon number in
    // any case but can set a picture only on an existing label.
    InitPanes();
    for (const int index : kIdleOrder)
        SetPaneState(index, false);
    setMinimumHeight(kMinHeight);
    show();
    return true;
}

void CMainStatusBar::InitPanes()
{
    if (m_panesReady)
        return;
    // Index 0 gets no label, so its entry in m_panes stays null; the message area belongs to
    // QStatusBar itself. The labels are children of the bar, and Qt deletes them with it.
    for (int index = 1; index < kPaneCount; ++index) {
        auto* pane = new QLabel(this);
        pane->setObjectName(QString::number(kPanes[index].commandId));
        pane->setFixedWidth(kPaneWidth);
        pane->setAlignment(Qt::AlignCenter);
        addPermanentWidget(pane);
        m_panes[std::size_t(index)] = pane;
    }
    m_panesReady = true;
}

void CMainStatusBar::SetPaneState(int index, bool on)
{
    // The message pane and indexes out of range are ignored, which also keeps the array accesses
    // below within bounds.
    if (index <= 0 || index >= kPaneCount)
        return;
    const int icon = on ? kPanes[index].iconOn : kPanes[index].iconOff;
    m_icons[std::size_t(index)] = icon;
    if (QLabel* pane = PaneWidget(index)) {
        if (icon != 0)
            pane->setPixmap(ui::LoadIconResource(icon).pixmap(16, 16));
        else
            pane->clear();
    }
    update();
}

void CMainStatusBar::Restart(int timer, int period)
{
    TimerOf(timer).stop();
    TimerOf(timer).start(period);
}

// Only the first message of a burst changes the picture, and repaint shows it at once instead of
// waiting for the event loop. Later ones just push the end back: with a period of 500 ms, messages
// at 0 and 300 ms leave the pane lit until 800 ms.
void CMainStatusBar::Activity(bool& active, int pane, int timer, int period)
{
    if (!active) {
        active = true;
        SetPaneState(pane, true);
        repaint();
    }
    Restart(timer, period);
}

qint64 CMainStatusBar::OnReceive(qint64, qint64)
{
    Activity(m_receive, Receive, ReceiveTimer, m_periods.receive);
    return 0;
}

qint64 CMainStatusBar::OnSend(qint64, qint64)
{
    Activity(m_send, Send, SendTimer, m_periods.send);
    return 0;
}

qint64 CMainStatusBar::OnArchive(qint64, qint64)
{
    Activity(m_archive, Archive, ArchiveTimer, m_periods.archive);
    return 0;
}

qint64 CMainStatusBar::OnLogfile(qint64, qint64)
{
    Activity(m_logfile, Logfile, LogfileTimer, m_periods.logfile);
    return 0;
}

qint64 CMainStatusBar::OnScript(qint64, qint64 lParam)
{
    // A message with 0 only extends a script already shown.
    if (!m_script) {
        // A nonzero message lights the pane; one with 0 that arrives while it is idle leaves it
        // idle. The timer restarts either way, and its expiry then just sets the idle picture
        // again.
        m_script = lParam != 0;
        SetPaneState(Script, m_script);
        repaint();
    }
    Restart(ScriptTimer, m_periods.script);
    return 0;
}

// The value in lParam identifies the pending error. A changed value resets the blinking and
// redraws the icon, 0 clears it, and a repeat of the same value only gives the blinking a new full
// period.
qint64 CMainStatusBar::OnError(qint64, qint64 lParam)
{
    TimerOf(BlinkEndTimer).stop();
    if (lParam != m_errorPending) {
        TimerOf(BlinkTimer).stop();
        m_blinkPhase = false;
        m_errorPending = lParam;
        SetPaneState(Error, lParam != 0);
        repaint();
    }
    if (m_errorPending != 0) {
        // A blink under way keeps its beat: errors closer together than it
        // would otherwise never let the icon change.
        if (!TimerOf(BlinkTimer).isActive())
            TimerOf(BlinkTimer).start(m_periods.blink);
        // Restarted by each nonzero message, so the blinking ends one blinkEnd period after the
        // last error, not after the first.
        TimerOf(BlinkEndTimer).start(m_periods.blinkEnd);
    }
    return 0;
}

qint64 CMainStatusBar::OnCompress(qint64, qint64 lParam)
{
    m_compress = lParam;
    SetPaneState(Compress, m_compress != 0);
    repaint();
    return 0;
}

qint64 CMainStatusBar::OnSecure(qint64, qint64 lParam)
{
    m_secure = lParam != 0;
    SetPaneState(Secure, m_secure);
    repaint();
    return 0;
}

qint64 CMainStatusBar::OnWeb(qint64, qint64 lParam)
{
    m_web = lParam != 0;
    SetPaneState(Web, m_web);
    repaint();
    return 0;
}

qint64 CMainStatusBar::OnDoubleClickMessage(qint64, qint64 lParam)
{
    // Compared as 64-bit values before the cast, so a large lParam cannot be cut down to a valid
    // pane index.
    if (lParam == Error || lParam == Secure)
        OnDoubleClick(int(lParam));
    return 0;
}

void CMainStatusBar::OnTimer(int id)
{
    // The blink timer has to keep running between its ticks. A single-shot timer has already
    // stopped when it fires, so the stop matters when OnTimer is called directly.
    if (id != BlinkTimer)
        TimerOf(id).stop();
    switch (id) {
    case ReceiveTimer:
        m_receive = false;
        SetPaneState(Receive, false);
        break;
    case SendTimer:
        m_send = false;
        SetPaneState(Send, false);
        break;
    case ArchiveTimer:
        m_archive = false;
        SetPaneState(Archive, false);
        break;
    case LogfileTimer:
        m_logfile = false;
        SetPaneState(Logfile, false);
        break;
    case ScriptTimer:
        m_script = false;
        SetPaneState(Script, false);
        break;
    case BlinkTimer:
        // OnError lights the icon with the phase still false. At 500 ms per tick, the first tick
        // therefore leaves it lit and the second, at 1000 ms, turns it off.
        m_blinkPhase = !m_blinkPhase;
        SetPaneState(Error, m_blinkPhase);
        break;
    case BlinkEndTimer:
        // The blinking stops but the error stays pending, so the icon remains lit without blinking
        // until a message with 0 clears it.
        TimerOf(BlinkTimer).stop();
        m_blinkPhase = false;
        SetPaneState(Error, m_errorPending != 0);
        break;
    default:
        break;
    }
}

void CMainStatusBar::OnDoubleClick(int index)
{
    if (index == Error && m_errorPending != 0)
        m_host.ShowLogErrors();
    else if (index == Secure && m_host.ManagesOwnSettings())
        m_host.ShowSettings(kSettingsPage);
}

int CMainStatusBar::PaneAt(const QPoint& point) const
{
    // Starts at 1 because the message pane has no label; a point inside the bar but on no visible
    // indicator counts as the message pane.
    for (int index = 1; index < kPaneCount; ++index) {
        const QLabel* pane = PaneWidget(index);
        if (pane && pane->isVisible() && pane->geometry().contains(point))
            return index;
    }
    return rect().contains(point) ? Message : -1;
}

QString CMainStatusBar::ToolTipAt(const QPoint& point) const
{
    const int index = PaneAt(point);
    if (index <= 0 || IconIndex(index) <= 0)
        return QString();
    return PaneToolTip(index);
}

bool CMainStatusBar::event(QEvent* event)
{
    if (m_messages.Dispatch(event))
        return true;
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // A tip that isn't empty means PaneAt found an indicator with a label, so PaneWidget
            // is not null here. The pane's rectangle lets Qt hide the tip once the mouse leaves
            // that pane.
            QToolTip::showText(help->globalPos(), tip, this, PaneWidget(PaneAt(help->pos()))->geometry());
        }
        return true;
    }
    return QStatusBar::event(event);
}

void CMainStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    OnDoubleClick(PaneAt(event->position().toPoint()));
    QStatusBar::mouseDoubleClickEvent(event);
}

} // namespace tw::shell
