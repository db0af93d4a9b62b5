/*
 * Scrolls lines of text and bitmaps from right to left through an off-screen picture that
 * paintEvent copies to the widget. Rebuild renders each line, with an optional logo, into its own
 * image, a segment, and fills the picture from the first one on. Each timer tick then shifts the
 * picture left and copies the next columns in at the right edge; m_current and m_offset say which
 * segment and column come next. Font, colours and logo are drawn into the segments, so changing
 * them calls for a Rebuild, which works only once CreateIn has set the parent.
 */
#include "console/shell/ui/CMarqueeBar.h"

#include "console/base/Clock.h"
#include "console/core/VersionInfo.h"
#include "console/settings/CPrefs.h"
#include "console/ui/ColorRef.h"
#include "console/ui/DrawingHelpers.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::shell {

namespace {

const QString kBitmapPrefix = QStringLiteral("#BMP ");
// The one mask value that switches colour replacement off. A line without a mask, or with one that
// isn't valid hex, keeps mask 0, and colour 0 is then replaced.
constexpr quint32 kNoMask = 0xFFFFFFFFu;

struct BitmapLine {
    int id = 0;
    quint32 mask = 0;
};

// "%s %d %x": a word, the resource id and the optional colour mask.
BitmapLine ParseBitmapLine(const QString& line)
{
    // For "#BMP 12 FF" the words are "#BMP", "12" and "FF", giving id 12 and mask 0xFF. Runs of
    // spaces count as one, and an id that isn't a number becomes 0.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    BitmapLine parsed;
    if (words.size() > 1)
        parsed.id = words[1].toInt();
    if (words.size() > 2) {
        bool ok = false;
        const quint32 mask = words[2].toUInt(&ok, 16);
        if (ok)
            parsed.mask = mask;
    }
    return parsed;
}

QImage LoadBitmap(int id)
{
    // With 32-bit pixels, RenderSegment can go through the rows as QRgb values and compare whole
    // pixels. A bitmap that can't be decoded comes back as a null image, which the callers check
    // for.
    return QImage::fromData(ui::LoadBitmapResource(id)).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The number paired with the lines is the index of the empty last entry: 1 with no alarms, 2
// otherwise. A count of 1 reads "There is 1 outstanding alarm", a count of 3 "There are 3
// outstanding alarms".
MarqueeLines OutstandingAlarmLines(qsizetype count)
{
    if (count == 0)
        return { { QStringLiteral("There are no outstanding alarms"), QString() }, 1 };
    const QString first = QStringLiteral("There %1 %2 outstanding alarm%3")
                              .arg(count == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                              .arg(count)
                              .arg(count == 1 ? QString() : QStringLiteral("s"));
    return { { first, QStringLiteral("Double-click for more information"), QString() }, 2 };
}

CMarqueeBar::CMarqueeBar(const settings::CPrefs& prefs, const Clock& clock)
    : m_prefs(prefs)
    , m_clock(clock)
    , m_messages(this)
    , m_logoIds { ui::IDB_MARQUEE_LOGO_SMALL, ui::IDB_MARQUEE_LOGO_MEDIUM, ui::IDB_MARQUEE_LOGO_LARGE }
    , m_lines { CVersionInfo().GetLongVersionText(), QString() }
{
    m_messages.On(RegisteredMessage::Appearance, &CMarqueeBar::OnAppearance);
    m_timer.setObjectName(QString::number(kScrollTimer));
    connect(&m_timer, &QTimer::timeout, this, &CMarqueeBar::ScrollStep);
    TakePreferenceColours(false);
    // An interval of 0 in the preferences keeps the default. The clamp works on the unsigned
    // value, so a huge setting cannot turn negative in the cast to int.
    if (m_prefs.GetMarqueeInterval() != 0)
        m_interval = int(std::clamp<quint32>(m_prefs.GetMarqueeInterval(), 1, kMaxInterval));
    // Blit covers the widget with the picture, so Qt need not erase the background before each
    // paint, which would flicker while scrolling.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CMarqueeBar::~CMarqueeBar() = default;

// Text in the colour of its background would be invisible, so equal colours fall back to white on
// black. Colours set in the preferences are always checked; system colours only when the caller
// asks, as OnAppearance does and the constructor does not.
void CMarqueeBar::TakePreferenceColours(bool blackAndWhiteForSystemColours)
{
    if (m_prefs.GetMarqueeDefaultColours() != 0) {
        m_background = ui::SysColor(syscolors::Highlight);
        m_foreground = ui::SysColor(syscolors::HighlightText);
    } else {
        m_background = ui::FromColorRef(m_prefs.GetMarqueeBackground());
        m_foreground = ui::FromColorRef(m_prefs.GetMarqueeForeground());
        blackAndWhiteForSystemColours = true;
    }
    if (blackAndWhiteForSystemColours && m_background.rgb() == m_foreground.rgb()) {
        m_background = Qt::black;
        m_foreground = Qt::white;
    }
}

void CMarqueeBar::CreateIn(QWidget* parent)
{
    // Must come before Rebuild, which returns at once without a parent. The geometry must be set
    // before it too, as the picture takes the widget's size. The parent must not be null.
    m_parent = parent;
    setParent(parent);
    setObjectName(QString::number(kControlId));
    setWindowTitle(QStringLiteral("Marquee"));
    setGeometry(parent->rect());
    Rebuild();
    show();
}

// With rebuild false the lines are only stored, and a later Rebuild renders them; this lets a
// caller change lines and colours and pay for one Rebuild.
void CMarqueeBar::SetLines(const QStringList& lines, int clockLine, bool rebuild)
{
    // Every segment index is taken modulo the count, so there is always one.
    m_lines = lines.isEmpty() ? QStringList { QString() } : lines;
    m_clockLine = clockLine;
    if (rebuild)
        Rebuild();
}

void CMarqueeBar::SetText(const QString& text, bool rebuild)
{
    SetLines({ text }, kNoClockLine, rebuild);
}

void CMarqueeBar::SetLineArray(const QStringList& lines, bool rebuild)
{
    SetLines(lines, kNoClockLine, rebuild);
}

void CMarqueeBar::SetBackground(int red, int green, int blue, bool rebuild)
{
    m_background = QColor(red, green, blue);
    if (rebuild)
        Rebuild();
}

void CMarqueeBar::SetForeground(int red, int green, int blue, bool rebuild)
{
    m_foreground = QColor(red, green, blue);
    if (rebuild)
        Rebuild();
}

void CMarqueeBar::UseSystemColours(bool rebuild)
{
    m_background = ui::SysColor(syscolors::Highlight);
    m_foreground = ui::SysColor(syscolors::HighlightText);
    if (rebuild)
        Rebuild();
}

// Restarts the timer with the new period, even after StopTimer, provided there is a parent.
void CMarqueeBar::SetInterval(int milliseconds)
{
    m_interval = std::clamp(milliseconds, 1, kMaxInterval);
    StartTimer();
}

void CMarqueeBar::SetSpeedDivisor(double divisor)
{
    // A zero or negative divisor has no period; NaN fails the test too.
    if (divisor > 0)
        m_divisor = divisor;
}

// List the ids from the smallest bitmap to the largest, because ChooseLogo searches from the end.
// The choice is made again at the next Rebuild.
void CMarqueeBar::SetLogoBitmaps(const QList<int>& ids)
{
    m_logoIds = ids;
}

void CMarqueeBar::SetNotify(QObject* window, RegisteredMessage message)
{
    m_notifyWindow = window;
    m_notifyMessage = message;
    m_notify = true;
}

int CMarqueeBar::TimerPeriod() const
{
    // An interval of 50 with divisor 2 gives 25 ms, while 1 with divisor 4 gives 0.25, which is
    // cut to 0 and raised to 1. Taking the minimum as a double keeps a tiny divisor from
    // overflowing the int.
    return std::max(1, int(std::min(double(kMaxInterval), m_interval / m_divisor)));
}

void CMarqueeBar::StartTimer()
{
    if (!m_parent)
        return;
    m_timer.stop();
    m_timer.start(TimerPeriod());
}

// A later Rebuild does not start the timer again, as it does so only for the first build.
void CMarqueeBar::StopTimer()
{
    if (m_parent)
        m_timer.stop();
}

void CMarqueeBar::Resize(int, int width, int height)
{
    if (!m_built)
        return;
    // The new size must be in place before Rebuild, which reads it for the picture and the font.
    // Scrolling starts over from the first line.
    setGeometry(0, 0, width, height);
    Rebuild();
}

void CMarqueeBar::MoveTo(const QRect& rect, bool rebuild)
{
    if (!m_built)
        return;
    setGeometry(rect);
    if (rebuild)
        Rebuild();
}

void CMarqueeBar::Blit(QPainter& painter) const
{
    painter.drawImage(0, 0, m_picture);
}

int CMarqueeBar::FontHeightFor(int pictureHeight)
{
    // Three quarters of the height, rounded down, up to the limit: 30 gives 22, if kMaxFontHeight
    // allows it.
    return std::min(pictureHeight * 3 / 4, kMaxFontHeight);
}

QString CMarqueeBar::GetClockText() const
{
    return QLocale().toString(m_clock.now(), QLocale::LongFormat);
}

void CMarqueeBar::Rebuild()
{
    if (!m_parent)
        return;
    const QSize size = this->size();
    m_picture = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);

    // The order matters from here on: the font gives the gap and the text height, ChooseLogo needs
    // the font, RenderSegment needs the gap and the logo, and PaintInitial needs the finished
    // segments.
    m_fontHeight = FontHeightFor(size.height());
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPixelSize(std::max(1, m_fontHeight));
    m_gap = QFontMetrics(m_font).size(Qt::TextSingleLine, QStringLiteral("AA"));

    ChooseLogo();

    m_segments.clear();
    m_segments.resize(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i)
        RenderSegment(i, i == m_clockLine ? GetClockText() : m_lines[i]);

    m_current = 0;
    m_offset = 0;
    m_picture.fill(m_background);
    PaintInitial();

    // Only the first build starts the timer, so a rebuild after a resize or a new text neither
    // restarts a stopped marquee nor disturbs a running one.
    if (!m_built)
        StartTimer();
    m_built = true;
}

void CMarqueeBar::ChooseLogo()
{
    m_logoChosen = false;
    m_logo = QImage();
    const int textHeight = QFontMetrics(m_font).size(Qt::TextSingleLine, m_lines.value(0)).height();
    // Going backwards picks the last logo in the list that is no taller than a line of text. If
    // none fits, the segments are drawn without a logo.
    for (qsizetype i = m_logoIds.size() - 1; i >= 0; --i) {
        QImage logo = LoadBitmap(m_logoIds[i]);
        if (!logo.isNull() && logo.height() <= textHeight) {
            m_logo = std::move(logo);
            m_logoChosen = true;
            return;
        }
    }
}

// A segment consists of a gap, the logo with another gap if one was chosen, and then the text or
// bitmap. The leading gap keeps it apart from the segment before it.
void CMarqueeBar::RenderSegment(int index, const QString& line)
{
    const bool bitmapEntry = line.startsWith(kBitmapPrefix);
    const int logoWidth = m_logoChosen ? m_logo.width() + m_gap.width() : 0;
    const int logoHeight = m_logoChosen ? m_logo.height() : 0;

    QImage bitmap;
    QSize drawn;
    QSize textSize;
    QSize segmentSize;
    const int parentHeight = m_parent->height();
    if (bitmapEntry) {
        const BitmapLine parsed = ParseBitmapLine(line);
        bitmap = LoadBitmap(parsed.id);
        // Both colours and the RGB32 pixels have full alpha, so comparing whole pixel values finds
        // exactly the mask colour.
        if (!bitmap.isNull() && parsed.mask != kNoMask) {
            // The mask colour becomes the background, as a mapped bitmap.
            const QRgb from = ui::FromColorRef(parsed.mask).rgb();
            const QRgb to = m_background.rgb();
            for (int y = 0; y < bitmap.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
                std::replace(row, row + bitmap.width(), from, to);
            }
        }
        drawn = bitmap.size().expandedTo(QSize(0, 0));
        const int limit = parentHeight * 90 / 100;
        // A bitmap taller than 90 percent of the parent is scaled down in proportion. With a
        // parent height of 30 the limit is 27, so a 100 by 54 bitmap is drawn 51 by 27; the added
        // 1 keeps a very narrow one from vanishing.
        if (limit < drawn.height()) {
            const double factor = double(limit) / bitmap.height();
            drawn = QSize(int(bitmap.width() * factor) + 1, limit);
        }
        segmentSize = QSize(m_gap.width() + logoWidth + drawn.width(), parentHeight);
    } else {
        const QFontMetrics metrics(m_font);
        textSize = QSize(metrics.horizontalAdvance(line), metrics.height());
        segmentSize = QSize(m_gap.width() + logoWidth + textSize.width(), std::max(textSize.height(), logoHeight));
    }

    QImage& image = m_segments[index];
    image = QImage(segmentSize, QImage::Format_RGB32);
    image.fill(m_background);
    QPainter painter(&image);
    int x = m_gap.width();
    if (m_logoChosen) {
        const int contentHeight = bitmapEntry ? drawn.height() : textSize.height();
        ui::DrawTransparentBitmap(painter, m_logo, m_gap.width(), (contentHeight - m_logo.height()) / 2, Qt::white);
        x += logoWidth;
    }
    if (bitmapEntry) {
        if (!bitmap.isNull())
            painter.drawImage(QRect(QPoint(x, (parentHeight - drawn.height()) / 2), drawn), bitmap);
    } else {
        painter.setFont(m_font);
        painter.setPen(m_foreground);
        painter.drawText(QRect(x, 0, textSize.width(), textSize.height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, line);
    }
}

// Copies columns of a segment into the picture, centred vertically. sourceX and targetX must not
// be negative; the column count is cut to what both images still hold, as memcpy would otherwise
// run past the end of a row.
void CMarqueeBar::CopySegment(int index, int sourceX, int targetX, int columns)
{
    const QImage& segment = m_segments[index];
    const int top = (m_picture.height() - segment.height()) / 2;
    columns = std::min({ columns, segment.width() - sourceX, m_picture.width() - targetX });
    if (columns <= 0)
        return;
    // A segment taller than the picture loses rows at both ends: 30 rows in a picture of 28 give a
    // top of -1, so rows 1 to 28 are copied.
    for (int row = std::max(0, -top); row < segment.height() && top + row < m_picture.height(); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(segment.constScanLine(row)) + sourceX;
        auto* to = reinterpret_cast<QRgb*>(m_picture.scanLine(top + row)) + targetX;
        std::memcpy(to, from, std::size_t(columns) * sizeof(QRgb));
    }
}

// Fills the picture from the left, going round the segments as often as needed, and leaves
// m_current and m_offset at the next column to scroll in. With a width of 100 and segments of 60
// and 70, the second is cut after 40 columns, so scrolling goes on at segment 1, offset 40.
void CMarqueeBar::PaintInitial()
{
    const int count = SegmentCount();
    const int width = m_picture.width();
    int x = 0;
    for (int k = 0; x < width; ++k) {
        const int index = k % count;
        const int segmentWidth = m_segments[index].width();
        if (segmentWidth <= 0) {
            // Only a picture without any visible segment can get here.
            if (k >= count)
                break;
            continue;
        }
        const int copied = std::min(segmentWidth, width - x);
        CopySegment(index, 0, x, copied);
        x += copied;
        m_current = index;
        m_offset = copied;
        if (copied == segmentWidth) {
            m_current = (index + 1) % count;
            m_offset = 0;
        }
    }
    update();
}

void CMarqueeBar::ScrollStep()
{
    if (m_segments.isEmpty() || !m_parent)
        return;
    // While nothing can be seen the timer keeps running but the position stands still, so the text
    // later goes on where it stopped.
    if (m_parent->window()->isMinimized() || !m_parent->isVisible())
        return;

    const int width = m_picture.width();
    const int step = std::min(m_step, width);
    const QImage& segment = m_segments[m_current];
    const int top = (m_picture.height() - segment.height()) / 2;
    for (int y = std::max(0, top); y < top + segment.height() && y < m_picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        // Source and target overlap within the row, which memmove allows and memcpy does not.
        std::memmove(row, row + step, std::size_t(width - step) * sizeof(QRgb));
    }
    CopySegment(m_current, m_offset, width - step, step);
    update();

    if (m_offset + step < segment.width()) {
        m_offset += step;
        return;
    }
    m_current = (m_current + 1) % SegmentCount();
    m_offset = 0;
    // The clock is drawn afresh just before its first column enters, so it shows the time of entry
    // and stays the same while it passes. The new text may change the segment's width, which does
    // no harm while m_offset is 0.
    if (m_current == m_clockLine)
        RenderSegment(m_current, GetClockText());
}

qint64 CMarqueeBar::OnAppearance(qint64, qint64)
{
    // The colours must be taken before Rebuild, which draws them into the segments. An interval of
    // 0 leaves the current period alone.
    TakePreferenceColours(true);
    if (m_prefs.GetMarqueeInterval() != 0)
        SetInterval(int(std::min<quint32>(m_prefs.GetMarqueeInterval(), kMaxInterval)));
    Rebuild();
    return 0;
}

bool CMarqueeBar::event(QEvent* event)
{
    return m_messages.Dispatch(event) || QWidget::event(event);
}

void CMarqueeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Blit(painter);
}

void CMarqueeBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // CreateIn has already built the picture by the time it calls show. Without a parent from
    // CreateIn, Rebuild returns without doing anything.
    if (!m_built)
        Rebuild();
}

void CMarqueeBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_notify && m_notifyWindow) {
        // Posted rather than sent, so the receiver handles it later from the event loop and not
        // inside this mouse event. Qt takes ownership of the event object and deletes it.
        QCoreApplication::postEvent(
            m_notifyWindow, new RegisteredMessageEvent(MessageRegistry::type(m_notifyMessage), 0, 0));
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace tw::shell
