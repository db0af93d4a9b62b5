/*
 * Keeps a range, a position and four colours, and turns them into a painted bar. Setters store
 * state, and paintEvent sends the whole drawing through an offscreen painter to Paint, which picks
 * the gradient or the slim style. Both styles get their done part from ProgressFraction, and
 * PaintBitmap returns the offset that keeps the text clear of the bitmap. Mouse events are turned
 * into signals and then passed on to QWidget.
 */
#include "console/ui/CGradientProgressCtrl.h"

#include "console/ui/COffscreenDC.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"
#include "console/ui/core/GradientBands.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>

namespace tw::ui {

using namespace tw::syscolors;

namespace {

// Averages each channel with integer division, so 100 and 151 give 125.
QColor Mean(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent)
    : QWidget(parent)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Screens of 8 bits or less get at most 16 colour bands, others 256. Without a screen 256 is
    // assumed.
    m_maxBands = screen == nullptr || screen->depth() > 8 ? 256 : 16;
    // With this attribute Qt does not erase the background before a paint, so Paint has to fill
    // the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without mouse tracking, moves would arrive only with a button down and mouseMoved would miss
    // the rest.
    setMouseTracking(true);
    UseThemeColors(true);
}

// The position is reset with the range, so SetPos has to come after SetRange.
void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_pos = lower;
    update();
}

void CGradientProgressCtrl::SetPos(int position)
{
    m_pos = position;
    update();
}

void CGradientProgressCtrl::SetStep(int step)
{
    m_step = step;
}

void CGradientProgressCtrl::StepIt()
{
    m_pos += m_step;
    update();
}

void CGradientProgressCtrl::Redraw()
{
    repaint();
}

void CGradientProgressCtrl::SetBitmap(int id, const QColor& transparent, int margin)
{
    // The old bitmap is dropped first, so id 0 or an image that cannot be read leaves the bar
    // without one. The margin is stored all the same, but PaintBitmap ignores it when there is no
    // bitmap.
    m_bitmap = QPixmap();
    m_bitmapMargin = margin;
    if (id == 0)
        return;
    const QImage image = QImage::fromData(LoadBitmapResource(id), "BMP");
    if (image.isNull())
        return;
    m_bitmap = QPixmap::fromImage(image);
    m_bitmap.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent.rgb(), Qt::MaskInColor)));
}

// The system colours are read at the moment of the call and stored, so a later change of theme
// shows only after another call.
void CGradientProgressCtrl::SetColorScheme(int scheme, bool flag)
{
    switch (scheme) {
    // The flag has no effect in this scheme.
    case ThemeScheme:
        m_start = SysColor(ActiveCaption);
        m_end = SysColor(GradientActiveCaption);
        m_text = SysColor(CaptionText);
        m_background = SysColor(Window);
        break;
    case CaptionScheme:
        m_start = m_end = Mean(SysColor(InactiveCaption), SysColor(GradientInactiveCaption));
        m_text = SysColor(InactiveCaptionText);
        m_background = flag ? m_text : SysColor(BtnFace);
        break;
    case FaceScheme: {
        const QColor face = SysColor(BtnFace);
        const QColor light = SysColor(BtnHighlight);
        m_start = m_end = face;
        m_text = SysColor(BtnText);
        // Without the flag the background lies two thirds of the way from the face to the
        // highlight colour: face 192 and highlight 255 give (510 + 192) / 3 = 234.
        m_background = flag ? m_text
                            : QColor((2 * light.red() + face.red()) / 3, (2 * light.green() + face.green()) / 3,
                                (2 * light.blue() + face.blue()) / 3);
        break;
    }
    case RedScheme:
        m_start = QColor(128, 64, 64);
        m_end = QColor(192, 64, 64);
        m_text = SysColor(HighlightText);
        m_background = flag ? m_text : SysColor(BtnFace);
        break;
    default:
        break;
    }
}

void CGradientProgressCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    COffscreenDC offscreen(painter, event->rect());
    Paint(offscreen.painter());
}

// Works from the outside in: bar is the widget less the inset, inner is bar less the border. The
// bitmap and text go over the fill, and the border comes last because the gradient fill starts at
// the bar's edge and would cover it.
void CGradientProgressCtrl::Paint(QPainter& painter)
{
    const QRect bar = rect().adjusted(m_inset, m_inset, -m_inset, -m_inset);
    if (m_inset > 0)
        painter.fillRect(rect(), m_background);
    const QRect inner = bar.adjusted(m_border, m_border, -m_border, -m_border);
    if (m_slim) {
        painter.fillRect(inner, m_background);
        // The bitmap is drawn while the arguments are evaluated, so it is in place before the
        // track and its width is known.
        PaintSlim(painter, inner, PaintBitmap(painter, inner));
    } else {
        const GradientLayout layout = LayoutGradient(
            ProgressFraction(m_pos, m_lower, m_upper), bar.width(), ToRgb(m_start), ToRgb(m_end), m_maxBands);
        for (const GradientBand& band : layout.bands) {
            // Layout positions count from the bar's left edge and band.right is exclusive, while a
            // QRect made of two points includes both. With the bar at 2, a band from 10 to 20
            // fills pixels 12 to 21.
            painter.fillRect(QRect(QPoint(bar.left() + band.left, bar.top()),
                                 QPoint(bar.left() + band.right - 1, inner.bottom() + 1)),
                QColor(band.colour.red, band.colour.green, band.colour.blue));
        }
        const int backgroundLeft = bar.left() + layout.backgroundLeft;
        if (backgroundLeft <= inner.right())
            painter.fillRect(QRect(QPoint(backgroundLeft, bar.top()), inner.bottomRight()), m_background);
        const int textOffset = PaintBitmap(painter, inner);
        PaintText(painter, bar, inner, textOffset, bar.left() + layout.doneEdge);
    }
    if (m_border != 0)
        PaintBorder(painter, bar);
}

void CGradientProgressCtrl::PaintSlim(QPainter& painter, const QRect& inner, int textOffset)
{
    const QColor face = SysColor(BtnFace);
    const QColor track((face.red() + 255) / 2, (face.green() + 255) / 2, (face.blue() + 255) / 2);
    // Leaves 6 pixels free at both ends. An inner width of 200 without a bitmap gives a track from
    // 6 to 194, 188 wide, of which 94 are filled at half way. If no width remains, the text is
    // left out too.
    const int left = inner.left() + textOffset + 6;
    const int right = inner.right() + 1 - 6;
    const int bottom = inner.bottom() + 1;
    if (right <= left)
        return;
    painter.fillRect(QRect(left, bottom - 5, right - left, 2), track);
    const int done = static_cast<int>((right - left) * ProgressFraction(m_pos, m_lower, m_upper));
    painter.fillRect(QRect(left, bottom - 5, done, 2), m_start);
    // The inner left edge is passed as the done edge, so text starting at or right of it is all
    // black.
    if (m_showText)
        PaintText(painter, inner, inner, textOffset, inner.left());
}

// Returns the space taken at the left, for example 20 for a 16-pixel bitmap with margin 4, or 0
// without a bitmap.
int CGradientProgressCtrl::PaintBitmap(QPainter& painter, const QRect& inner)
{
    if (m_bitmap.isNull())
        return 0;
    painter.drawPixmap(inner.left() + m_bitmapMargin, inner.top() + (inner.height() - m_bitmap.height()) / 2, m_bitmap);
    return m_bitmap.width() + m_bitmapMargin;
}

void CGradientProgressCtrl::PaintText(
    QPainter& painter, const QRect& bar, const QRect& inner, int textOffset, int doneEdge)
{
    if (!m_showText)
        return;
    const QString text = m_fixedText.isEmpty() ? ProgressPercentText(m_pos, m_lower, m_upper) : m_fixedText;
    painter.save();
    painter.setFont(m_textFont.value_or(font()));
    const QFontMetrics metrics = painter.fontMetrics();
    const int height = metrics.height();
    const int width = metrics.horizontalAdvance(text);
    // Centred text uses the space right of the bitmap: inner width 200, offset 20 and text width
    // 30 give 20 + 150 / 2 = 95. Left-aligned text starts half a line height after the offset.
    const int left
        = m_textAlign == TextLeft ? height / 2 + textOffset : textOffset + (inner.width() - textOffset - width) / 2;
    const QRect box(bar.left() + left, bar.top() + (inner.height() - height) / 2, width, height);
    const QPoint baseline(box.left(), box.top() + metrics.ascent());
    // Over the done part in the text colour, beyond it in black.
    const QRect done(QPoint(box.left(), box.top()), QPoint(std::min(box.right(), doneEdge - 1), box.bottom()));
    // The two parts meet at doneEdge without overlap: a box from 95 to 124 with the edge at 110
    // splits into 95 to 109 and 110 to 124. If the edge lies outside the box, one part is invalid
    // and is skipped. Both draw the whole text at the same baseline, so the letters join at the
    // cut.
    const QRect rest(QPoint(std::max(box.left(), doneEdge), box.top()), box.bottomRight());
    if (done.isValid()) {
        painter.setClipRect(done);
        painter.setPen(m_text);
        painter.drawText(baseline, text);
    }
    if (rest.isValid()) {
        painter.setClipRect(rest);
        painter.setPen(Qt::black);
        painter.drawText(baseline, text);
    }
    // Removes the text's clip, which would otherwise cut off the border painted next.
    painter.restore();
}

// Draws one-pixel lines whatever m_border is; the width only shrinks the inner area. The order
// settles shared corners: black goes last and covers the ends of the highlight line.
void CGradientProgressCtrl::PaintBorder(QPainter& painter, const QRect& bar)
{
    const int left = bar.left();
    const int top = bar.top();
    const int right = bar.right() + 1;
    const int bottom = bar.bottom() + 1;
    painter.setPen(SysColor(BtnHighlight));
    painter.drawPolyline(QList<QPoint> { { left, bottom - 1 }, { left, top }, { right - 1, top } });
    painter.setPen(SysColor(BtnShadow));
    painter.drawPolyline(QList<QPoint> { { left + 1, bottom - 2 }, { right - 2, bottom - 2 }, { right - 2, top } });
    painter.setPen(Qt::black);
    painter.drawPolyline(QList<QPoint> { { left, bottom - 1 }, { right - 1, bottom - 1 }, { right - 1, top } });
}

void CGradientProgressCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftButtonDown();
    QWidget::mousePressEvent(event);
}

void CGradientProgressCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftButtonDoubleClicked();
    // QWidget's default handler calls mousePressEvent, so a left double click emits
    // leftButtonDoubleClicked and then leftButtonDown.
    QWidget::mouseDoubleClickEvent(event);
}

void CGradientProgressCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftButtonUp();
    QWidget::mouseReleaseEvent(event);
}

void CGradientProgressCtrl::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QWidget::mouseMoveEvent(event);
}

} // namespace tw::ui
