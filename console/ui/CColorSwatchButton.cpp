/*
 * Draws a push button whose face is a block of colour: the style paints the empty bevel, then the
 * swatch, its border and the focus frame go on top.
 */
#include "console/ui/CColorSwatchButton.h"

#include "console/ui/SysColor.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tw::ui {

CColorSwatchButton::CColorSwatchButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CColorSwatchButton::SetColor(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    repaint();
}

void CColorSwatchButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.state &= ~QStyle::State_HasFocus; // the focus frame is drawn below, around the swatch
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // A button of 40 x 20 has a swatch of 30 x 10, which shifts by one pixel while the button is
    // down or checked.
    QRect swatch = rect().adjusted(5, 5, -5, -5);
    if (isDown() || isChecked())
        swatch.translate(1, 1);
    const bool enabled = isEnabled();
    painter.fillRect(swatch, enabled ? m_colour : SysColor(tw::syscolors::BtnFace));
    painter.setPen(enabled ? QColor(Qt::black) : SysColor(tw::syscolors::BtnShadow));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more each way than its rectangle, so the
    // smaller rectangle keeps the border on the swatch's edge.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace tw::ui
