/*
 * Paints a caption strip and works out its size. The setters store text, icon, margins and colours
 * and ask for a repaint; paintEvent then draws background, text and icon in that order. Once
 * SetMargins has been called, the size hints and the painting both work from the same margins, so
 * a change to one layout rule has to be made in both.
 */
#include "console/ui/CMyXTCaption.h"

#include "console/ui/KitColors.h"
#include "console/ui/SysColor.h"

#include <QPainter>

#include <algorithm>

namespace tw::ui {

CMyXTCaption::CMyXTCaption(const KitColors& colours, QWidget* parent)
    : QWidget(parent)
    , m_colours(colours)
    , m_border(colours.GetColor(tw::syscolors::BtnShadow))
    , m_face(colours.GetColor(tw::syscolors::BtnFace))
    , m_textColour(colours.GetColor(tw::syscolors::BtnText))
{
}

void CMyXTCaption::SetupCaption(int, bool transparent)
{
    m_border = QColor(64, 64, 64);
    m_face = QColor(255, 255, 255);
    m_textColour = QColor(0, 0, 0);
    m_transparent = transparent;
    update();
}

void CMyXTCaption::SetCaptionText(const QString& text)
{
    m_text = text;
    update();
}

void CMyXTCaption::SetCaptionIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void CMyXTCaption::SetMargins(int left, int right, int vertical)
{
    m_hasMargins = true;
    m_left = left;
    m_right = right;
    m_vertical = vertical;
    // The size hints depend on the margins, so the layout has to ask for them again before the
    // repaint.
    updateGeometry();
    update();
}

QSize CMyXTCaption::sizeHint() const
{
    if (!m_hasMargins)
        return QWidget::sizeHint();
    const QFontMetrics metrics(font());
    // An icon takes its 16 pixels plus a gap of 8, so with a left margin of 4 the text starts at
    // 28; paintEvent uses the same sum.
    const int icon = m_icon.isNull() ? 0 : kIconSize + kIconSize / 2;
    return { m_left + icon + metrics.horizontalAdvance(m_text) + m_right,
        std::max(metrics.height(), icon == 0 ? 0 : kIconSize) + 2 * m_vertical };
}

QSize CMyXTCaption::minimumSizeHint() const
{
    // The width may shrink to the bare margins because the text is elided when painted, but the
    // height never goes below the hint.
    return m_hasMargins ? QSize(m_left + m_right, sizeHint().height()) : QWidget::minimumSizeHint();
}

void CMyXTCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    if (m_button != nullptr && m_button->isVisible()) {
        QRegion clip(client);
        clip -= m_button->geometry();
        painter.setClipRegion(clip);
    }
    if (!m_transparent) {
        // The flat caption theme's background, then the frame and the white inside.
        painter.fillRect(client, m_colours.GetColor(tw::syscolors::BtnFace));
        painter.setPen(m_colours.GetColor(tw::syscolors::BtnShadow));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence the
        // -1 to keep the right and bottom edges inside.
        painter.drawRect(client.adjusted(0, 0, -1, -1));
        painter.fillRect(client.adjusted(1, 1, -1, -1), Qt::white);
    }
    if (!m_text.isEmpty()) {
        QRect textRect = client;
        if (m_hasMargins) {
            textRect.setLeft(m_left + (m_icon.isNull() ? 0 : kIconSize + kIconSize / 2));
            textRect.setRight(client.right() - m_right);
        } else {
            textRect.setLeft(kBorder + 2 * kIconSize);
        }
        painter.setFont(font());
        painter.setPen(m_textColour);
        const QString shown = painter.fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    if (!m_icon.isNull()) {
        const int left = m_hasMargins ? m_left : kBorder + kIconSize / 2;
        const int top = (client.height() - kIconSize) / 2;
        // The icon is left out when it would reach the right border: without margins it spans 9 to
        // 25, so the strip must be at least 27 wide.
        if (left + kIconSize < client.left() + client.width() - kBorder)
            m_icon.paint(&painter, QRect(left, top, kIconSize, kIconSize));
    }
}

} // namespace tw::ui
