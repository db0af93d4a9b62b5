/*
 * Paints a push button into an off-screen image and copies it to the widget in one go. paintEvent
 * fixes the order: BeforeDraw, the frame, the derived class's content, the disabled look, the
 * copy, AfterDraw and last the focus rectangle. The four colours are read once in the constructor;
 * the frame is drawn with them, and DrawDisabled later tells ink from background by comparing
 * pixels with two of them.
 */
#include "console/ui/CFlatButton.h"

#include "console/ui/SysColor.h"

#include <QPaintEvent>
#include <QPainter>

namespace tw::ui {

CFlatButton::CFlatButton(QWidget* parent)
    : CFlatButton(QString(), parent)
{
}

CFlatButton::CFlatButton(const QString& text, QWidget* parent)
    : CFlatButtonBase(text, parent)
    , m_face(SysColor(tw::syscolors::BtnFace))
    , m_highlight(SysColor(tw::syscolors::BtnHighlight))
    , m_shadow(SysColor(tw::syscolors::BtnShadow))
    , m_frame(SysColor(tw::syscolors::WindowFrame))
{
    // The picture covers the whole widget, so Qt need not erase the background first, which avoids
    // flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

void CFlatButton::paintEvent(QPaintEvent*)
{
    const bool pressed = isDown() || isChecked();
    QImage picture(size(), QImage::Format_RGB32);
    QPainter target(this);
    {
        // The inner block ends this painter before DrawDisabled changes the picture's pixels and
        // before the picture is copied.
        QPainter painter(&picture);
        painter.setFont(font());
        BeforeDraw(target, painter);
        QRect item = picture.rect();
        if (IsDefault())
            item.adjust(1, 1, -1, -1);
        const QRect content = DrawFrame(painter, item, pressed);
        if (IsDefault()) {
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width
            // and height, hence the -1: for a 50 x 20 button, 49 x 19 outlines its outermost
            // pixels.
            painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        }
        DrawContent(painter, content);
    }
    if (!isEnabled())
        DrawDisabled(picture);
    target.drawImage(0, 0, picture);
    {
        QPainter drawing(&picture);
        // The picture has already been copied, so only what is painted on target still shows.
        AfterDraw(target, drawing);
    }
    if (hasFocus()) {
        QPen dotted(Qt::black);
        dotted.setStyle(Qt::DotLine);
        target.setPen(dotted);
        target.setBrush(Qt::NoBrush);
        target.drawRect(FocusRect(rect(), pressed).adjusted(0, 0, -1, -1));
    }
}

QRect CFlatButton::DrawFrame(QPainter& painter, const QRect& rect, bool pressed)
{
    painter.fillRect(rect, m_face);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    // The second colour is drawn last and so takes the top right and bottom left corners, which
    // both pairs of lines share.
    const auto frame3d = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    if (!pressed) {
        frame3d(rect, m_highlight, m_frame);
        frame3d(inner, m_face, m_shadow);
        // For a 50 x 20 button the contents run from (1, 1) to (47, 17) here and from (2, 2) to
        // (48, 18) when pressed: the same size, moved by one pixel, which makes the button seem to
        // sink.
        return inner.adjusted(0, 0, -1, -1);
    }
    frame3d(rect, m_frame, m_highlight);
    frame3d(inner, m_shadow, m_face);
    return inner.adjusted(1, 1, 0, 0);
}

QRect CFlatButton::FocusRect(const QRect& rect, bool pressed) const
{
    const QRect smaller = rect.adjusted(1, 1, -1, -1);
    return pressed ? smaller.adjusted(1, 1, 0, 0) : smaller.adjusted(0, 0, -1, -1);
}

void CFlatButton::BeforeDraw(QPainter&, QPainter&) { }

void CFlatButton::AfterDraw(QPainter&, QPainter&) { }

void CFlatButton::OnClicked() { }

void CFlatButton::DrawDisabled(QImage& picture) const
{
    const int width = picture.width();
    const int height = picture.height();
    // The mask: pixels from (1, 1) on that are neither face nor highlight.
    QList<bool> ink(static_cast<qsizetype>(width) * height, false);
    // The whole mask is read before anything is written, since the embossing changes the same
    // picture. An ink pixel at (5, 5) becomes shadow at (5, 5) and highlight at (6, 6).
    for (int y = 0; y < height - 3; ++y) {
        for (int x = 0; x < width - 3; ++x) {
            const QRgb pixel = picture.pixel(x + 1, y + 1) & RGB_MASK;
            ink[y * width + x] = pixel != (m_face.rgb() & RGB_MASK) && pixel != (m_highlight.rgb() & RGB_MASK);
        }
    }
    for (int y = 0; y < height - 4; ++y) {
        for (int x = 0; x < width - 4; ++x) {
            if (ink[y * width + x])
                picture.setPixel(x + 2, y + 2, m_highlight.rgb());
        }
    }
    // Shadow is written second, so it wins where one pixel's highlight falls on another's ink.
    for (int y = 0; y < height - 3; ++y) {
        for (int x = 0; x < width - 3; ++x) {
            if (ink[y * width + x])
                picture.setPixel(x + 1, y + 1, m_shadow.rgb());
        }
    }
}

} // namespace tw::ui
