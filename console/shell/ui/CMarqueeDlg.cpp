/*
 * Keeps a marquee filled with the outstanding alarm lines and as large as the window. News from
 * the alarm processor reaches OnNewData through the message map; it reads the current count and
 * hands fresh lines to the marquee, and OnInitDialog calls it directly for the first fill. The
 * show, hide and close events only start or stop scrolling, and only after CreateIn has made the
 * marquee a child.
 */
#include "console/shell/ui/CMarqueeDlg.h"

#include "console/shell/AlarmProcessor.h"
#include "console/ui/NumberedResources.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QResizeEvent>

#include <algorithm>

namespace tw::shell {

CMarqueeDlg::CMarqueeDlg(QWidget* mainWindow, CAlarmProcessor& alarms, const settings::CPrefs& prefs,
    const Clock& clock, SettingsStore* localStore)
    : CBaseDialog(IDD, mainWindow, localStore)
    , m_alarms(alarms)
    , m_marquee(prefs, clock)
{
    setWindowTitle(QStringLiteral("Marquee"));
    SetTemplateSize(92, 18);
    m_messages.On(RegisteredMessage::NewData, &CMarqueeDlg::OnNewData);
    m_alarms.AddListener(this);
    m_marquee.SetLogoBitmaps({ ui::IDB_STATUS_LOGO_SMALL, ui::IDB_STATUS_LOGO_MEDIUM, ui::IDB_STATUS_LOGO_LARGE });
    m_marquee.SetNotify(mainWindow, RegisteredMessage::ShowAlarmList);
    HideSizeGrip();
}

CMarqueeDlg::~CMarqueeDlg()
{
    // Runs before the members are destroyed, so no notice can reach a window whose marquee is
    // already gone.
    m_alarms.RemoveListener(this);
}

QRect CMarqueeDlg::DocumentAreaOnScreen() const
{
    const QWidget* owner = parentWidget();
    if (!owner)
        return QRect();
    const QWidget* area = owner->findChild<QMdiArea*>();
    if (!area)
        area = owner;
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

void CMarqueeDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowIcon(ui::LoadIconResource(ui::IDI_STATUS_WINDOW));
    setWindowTitle(QStringLiteral("Status"));
    const QRect client = DocumentAreaOnScreen();
    // Worked example: a document area 1000 wide at left 0 gives width 800 and x = 100, unless the
    // window is already wider. The outer max calls keep the left and top edges inside the area
    // when the window is larger than it.
    if (!IsGeometryRestored() && client.isValid()) {
        const int width = std::max(this->width(), client.width() * 4 / 5);
        const int height = this->height();
        const int x = std::max(client.left() + (client.width() - width) / 2, client.left());
        const int y = std::max(client.top() + client.height() - height, client.top());
        setGeometry(x, y, width, height);
        raise();
    }
    m_marquee.CreateIn(this);
    OnNewData(0, 0);
}

qint64 CMarqueeDlg::OnNewData(qint64, qint64 lParam)
{
    // Leaving the lines alone here spares a rebuild, which would restart the scrolling from
    // segment 0.
    if (lParam == 2)
        return 0;
    const MarqueeLines shown = OutstandingAlarmLines(m_alarms.GetOutstandingCount());
    m_marquee.SetLines(shown.lines, shown.clockLine, true);
    return 0;
}

void CMarqueeDlg::resizeEvent(QResizeEvent* event)
{
    CBaseDialog::resizeEvent(event);
    m_marquee.Resize(0, event->size().width(), event->size().height());
}

void CMarqueeDlg::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    if (MarqueeExists())
        m_marquee.StartTimer();
}

void CMarqueeDlg::hideEvent(QHideEvent* event)
{
    CBaseDialog::hideEvent(event);
    if (MarqueeExists())
        m_marquee.StopTimer();
}

void CMarqueeDlg::closeEvent(QCloseEvent* event)
{
    if (MarqueeExists())
        m_marquee.StopTimer();
    CBaseDialog::closeEvent(event);
}

} // namespace tw::shell
