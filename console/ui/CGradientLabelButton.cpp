/*
 * Paints a push button as a text label on colour columns running from a start to an end colour.
 * The setters only store a value and schedule a repaint; paintEvent reads them all and does not
 * call QPushButton's own painting, so no pressed or focus look is drawn.
 */
#include "console/ui/CGradientLabelButton.h"

#include "console/ui/KitColors.h"
#include "console/ui/SysColor.h"
#include "console/ui/core/GradientLabelColours.h"

#include <QPainter>

namespace tw::ui {

CGradientLabelButton::CGradientLabelButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CGradientLabelButton::SetStartColor(const QColor& colour)
{
    m_start = colour;
    update();
}

void CGradientLabelButton::SetEndColor(const QColor& colour)
{
    m_end = colour;
    update();
}

void CGradientLabelButton::SetTextColor(const QColor& colour)
{
    m_text = colour;
    update();
}

void CGradientLabelButton::UseDefaultColors(const KitColors& colours)
{
    m_start = colours.GetColor(tw::syscolors::BtnShadow);
    // Equal start and end colours make the strip one flat colour. The colours are copied, so a
    // later change in the kit needs another call.
    m_end = m_start;
    m_text = colours.GetColor(tw::syscolors::Window);
    update();
}

void CGradientLabelButton::SetWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    update();
}

void CGradientLabelButton::SetLabelFont(const QFont& font)
{
    m_font = font;
    update();
}

void CGradientLabelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    if (text().isEmpty()) {
        painter.fillRect(area, SysColor(tw::syscolors::BtnFace));
        return;
    }
    const QList<tw::syscolors::Rgb> columns = GradientLabelColumns(area.width(), ToRgb(m_start), ToRgb(m_end));
    for (int x = 0; x < columns.size(); ++x) {
        const tw::syscolors::Rgb& colour = columns[x];
        painter.fillRect(
            QRect(area.left() + x, area.top(), 1, area.height()), QColor(colour.red, colour.green, colour.blue));
    }
    painter.setFont(m_font.value_or(font()));
    painter.setPen(m_text);
    if (m_wordWrap) {
        painter.drawText(area.adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
    } else {
        // Drawing at a point places the baseline there, so the ascent is added to the centred top:
        // height 30, font height 16 and ascent 12 give 7 + 12 = 19.
        const QFontMetrics metrics = painter.fontMetrics();
        painter.drawText(
            QPoint(area.left() + 6, area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent()), text());
    }
}

} // namespace tw::ui
