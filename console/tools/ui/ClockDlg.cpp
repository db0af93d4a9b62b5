/*
 * Shows the time as a row of digit bitmaps. OnInitDialog loads the bitmaps, sizes the window from
 * them and starts the timer; each tick UpdateDigits paints the changed positions into m_face,
 * which paintEvent only copies to the screen.
 */
#include "console/tools/ui/ClockDlg.h"

#include "console/base/Clock.h"
#include "console/ui/NumberedResources.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace tw::tools {
namespace {

// Data that cannot be decoded gives a null image, which UpdateDigits passes over.
QImage loadBitmap(int id)
{
    return QImage::fromData(ui::LoadBitmapResource(id), "BMP").convertToFormat(QImage::Format_RGB32);
}

} // namespace

CClockDlg::CClockDlg(QWidget* parent, const Clock& clock, bool lcdLook)
    : CBaseDialog(IDD, parent, nullptr)
    , m_clock(clock)
    , m_lcdLook(lcdLook)
{
    // No digit or colon has the index -1, so the first pass draws each position.
    m_drawn.fill(-1);
    EnableCornerMenu(true);
    FollowMainFrame();
    SetResizable(false);
    HideSizeGrip();
    setWindowTitle(QStringLiteral("Time"));
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CClockDlg::UpdateDigits);
}

void CClockDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_bitmaps[0] = loadBitmap(ui::IDB_CLOCK_0);
    for (int digit = 1; digit <= 9; ++digit)
        m_bitmaps[digit] = loadBitmap(ui::IDB_CLOCK_1 + digit - 1);
    m_bitmaps[kColon] = loadBitmap(ui::IDB_CLOCK_COLON);
    m_digitSize = m_bitmaps[0].size();
    m_colonWidth = m_bitmaps[kColon].width();

    // Room for six digits and two colons.
    const QSize client(6 * m_digitSize.width() + 2 * m_colonWidth + 2 * kMargin, m_digitSize.height() + 2 * kMargin);
    setFixedSize(client);
    m_face = QImage(client, QImage::Format_RGB32);
    m_face.fill(m_lcdLook ? QColor::fromRgb(kLcdBackground) : QColor(Qt::black));
    SetDefaultPosition(4, false);
    UpdateDigits();
    m_timer.start();
}

void CClockDlg::UpdateDigits()
{
    // There is no face to paint on before OnInitDialog.
    if (m_face.isNull())
        return;
    const QDateTime now = m_clock.now();
    const std::array<int, kClockPositions> values = ClockPositions(now.time());
    m_lastDrawn = 0;
    int x = kMargin;
    for (int position = 0; position < kClockPositions; ++position) {
        const QImage& bitmap = m_bitmaps[values[position]];
        if (values[position] != m_drawn[position] && !bitmap.isNull()) {
            QPainter painter(&m_face);
            painter.drawImage(x, kMargin, bitmap);
            painter.end();
            // Recolours just the cell drawn now, because the rest of the face has been through
            // LcdColour already.
            if (m_lcdLook) {
                for (int y = kMargin; y < m_face.height() - kMargin; ++y) {
                    auto* line = reinterpret_cast<QRgb*>(m_face.scanLine(y));
                    for (int column = x; column < x + bitmap.width(); ++column)
                        line[column] = LcdColour(line[column]);
                }
            }
            m_drawn[position] = values[position];
            // One bit for each position drawn: positions 3 and 4 give 8 + 16 = 24.
            m_lastDrawn |= 1u << position;
        }
        // Moves on for unchanged positions too, or later ones would land in the wrong place.
        x += values[position] == kColon ? m_colonWidth : m_digitSize.width();
    }
    update();

    const int weekday = now.date().dayOfWeek();
    if (weekday != m_weekdayShown) {
        m_weekdayShown = weekday;
        const QLocale locale;
        const QString caption = m_dateCaption ? locale.toString(now.date(), QStringLiteral("MMM dd, yyyy"))
                                              : locale.dayName(weekday, QLocale::LongFormat);
        setWindowTitle(caption.left(255));
    }
}

void CClockDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_face);
}

void CClockDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dateCaption = !m_dateCaption;
        // Matches no weekday (1 to 7), so UpdateDigits sets the caption anew although the day is
        // the same.
        m_weekdayShown = -1;
        UpdateDigits();
    }
    CBaseDialog::mousePressEvent(event);
}

} // namespace tw::tools
