/*
 * Two timers and the paint handler meet in m_text: OnTimer decides what it says and asks for a
 * repaint, and paintEvent draws it into the memory image and copies that to the window. The
 * refresh timer is started by Rebuild, which the first paint calls. A mouse move only sets the
 * date mode; the next refresh tick brings the date to the screen.
 */
#include "console/tools/ui/ClockWnd.h"

#include "console/tools/ui/ClockTheme.h"

#include "console/base/Clock.h"
#include "console/settings/CFontDescription.h"
#include "console/ui/PointFonts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace tw::tools {
namespace {

constexpr int kLargestPoints = 255;
constexpr int kSmallestPoints = 5;

} // namespace

CClockWnd::CClockWnd(QWidget* parent, const Clock& clock, const ClockTheme& theme)
    : QWidget(parent)
    , m_clock(clock)
    , m_theme(theme)
{
    setObjectName(QString::number(kControlId));
    setMouseTracking(true);
    m_refreshTimer.setInterval(kRefreshMs);
    m_dateTimer.setInterval(kDateMs);
    m_dateTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { OnTimer(kRefreshTimer); });
    connect(&m_dateTimer, &QTimer::timeout, this, [this] { OnTimer(kDateTimer); });
}

QFont CClockWnd::ThemeFont() const
{
    return m_theme.Font().value_or(QApplication::font());
}

QString CClockWnd::FontKey() const
{
    const QFont font = ThemeFont();
    return settings::CFontDescription(font.family(), 0, font.weight() >= QFont::Bold ? 1 : 0, font.italic() ? 1 : 0)
        .Format();
}

void CClockWnd::Rebuild()
{
    m_refreshTimer.start();
    const QSize client = size();
    if (m_memory.isNull() || client.width() > m_memorySize.width() || client.height() > m_memorySize.height()) {
        // At least 1 by 1: an image of no size would be null and make each paint rebuild.
        m_memory = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_memorySize = client;
    }
    const QFont theme = ThemeFont();
    m_fontKey = FontKey();
    const bool bold = theme.weight() >= QFont::Bold;
    m_points = kSmallestPoints;
    // Tries sizes downwards and takes the first whose text fills at most 95% of the width and 96%
    // of the height: a client of 100 by 20 admits a text of 95 by 19. When nothing down to 6 fits,
    // 5 is used unmeasured.
    for (int points = kLargestPoints; points > kSmallestPoints; --points) {
        const QFontMetrics metrics(ui::CreatePointFont(theme.family(), points, bold, theme.italic()));
        const QSize extent(metrics.horizontalAdvance(QStringLiteral("00:00:00")), metrics.height());
        if (extent.width() * 100 <= client.width() * 95 && extent.height() * 100 <= client.height() * 96) {
            m_points = points;
            break;
        }
    }
    m_font = ui::CreatePointFont(theme.family(), m_points, bold, theme.italic());
    // An empty text differs from whatever OnTimer forms next, which forces a repaint in the new
    // font; the paint that called Rebuild shows the background alone.
    m_text.clear();
}

void CClockWnd::paintEvent(QPaintEvent*)
{
    if (m_memory.isNull())
        Rebuild();
    QPainter memory(&m_memory);
    const QRect area(QPoint(0, 0), size());
    memory.fillRect(area, m_theme.Colour(ClockTheme::kClockBackground));
    memory.setFont(m_font);
    memory.setPen(m_theme.Colour(ClockTheme::kClockText));
    memory.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, m_text);
    memory.end();
    QPainter window(this);
    window.drawImage(0, 0, m_memory);
}

void CClockWnd::OnTimer(int id)
{
    // The date mode ends before the visibility test, so it ends in a hidden window too; a visible
    // one goes on to show the time without waiting for a refresh tick.
    if (id == kDateTimer)
        m_dateMode = false;
    else if (id != kRefreshTimer)
        return;
    if (!isVisible())
        return;
    if (FontKey() != m_fontKey)
        Rebuild();
    const QDateTime now = m_clock.now();
    const QString text = m_dateMode ? QLocale().toString(now.date(), QStringLiteral("MMM dd"))
                                    : now.time().toString(QStringLiteral("HH:mm:ss"));
    if (text != m_text) {
        m_text = text;
        update();
    }
}

void CClockWnd::mouseMoveEvent(QMouseEvent* event)
{
    m_dateMode = true;
    // Restarts a second already running, so that it counts from the last move.
    m_dateTimer.start();
    QWidget::mouseMoveEvent(event);
}

void CClockWnd::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

} // namespace tw::tools
