/*
 * Replaces QLabel's painting with its own: paintEvent picks the colours, draws the text and then
 * fills the segments that LineSpans works out from the measured text width. LineSpans needs only
 * numbers, no widget, so the geometry stands apart from the drawing.
 */
#include "console/shell/ui/CEtchedLabel.h"

#include "console/ui/SysColor.h"

#include <QPainter>

namespace tw::shell {

CEtchedLabel::CEtchedLabel(QWidget* parent)
    : CEtchedLabel(QString(), parent)
{
}

CEtchedLabel::CEtchedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_theme(m_themes.OpenThemeData(this, u"BUTTON"))
{
}

// Centred text 60 wide in a width of 200 gives 0 to 64 and 136 to 200: the text covers 70 to 130,
// with 6 pixels free on each side.
QList<CEtchedLabel::Span> CEtchedLabel::LineSpans(Qt::Alignment alignment, int clientWidth, int textWidth)
{
    QList<Span> spans;
    if ((alignment & Qt::AlignLeft) != 0) {
        spans.append({ textWidth + kTextMargin, clientWidth });
    } else if ((alignment & Qt::AlignRight) != 0) {
        spans.append({ 0, clientWidth - textWidth - kTextMargin });
    } else {
        spans.append({ 0, (clientWidth - textWidth - 2 * kTextMargin) / 2 });
        spans.append({ (clientWidth + textWidth + 2 * kTextMargin) / 2, clientWidth });
    }
    // Text that fills the width turns a segment round: left-aligned, 100 in 100 gives 106 to 100,
    // which is dropped.
    spans.removeIf([](const Span& span) { return span.right <= span.left; });
    return spans;
}

void CEtchedLabel::paintEvent(QPaintEvent*)
{
    using Themes = ui::CXThemeHelper;
    QPainter painter(this);
    const QRect client = rect();

    QColor textColour = ui::SysColor(syscolors::BtnText);
    m_themes.GetThemeColor(m_theme, Themes::BP_GROUPBOX, 1, Themes::TMT_TEXTCOLOR, textColour);
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // An alignment that is neither left nor right, such as justified, counts as centred for both
    // text and lines, so the two agree.
    const Qt::Alignment textAlignment
        = (horizontal & (Qt::AlignLeft | Qt::AlignRight)) != 0 ? horizontal : Qt::AlignHCenter;
    painter.setFont(font());
    painter.setPen(textColour);
    painter.drawText(client, int(textAlignment | Qt::AlignVCenter | Qt::TextSingleLine), text());

    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int y = client.height() / 2;
    QColor border;
    const bool themed = m_themes.GetThemeColor(m_theme, Themes::BP_GROUPBOX, 1, Themes::TMT_BORDERCOLORHINT, border);
    for (const Span& span : LineSpans(textAlignment, client.width(), textWidth)) {
        if (themed) {
            painter.fillRect(QRect(span.left, y, span.right - span.left, 1), border);
        } else {
            painter.fillRect(QRect(span.left, y, span.right - span.left, 1), ui::SysColor(syscolors::BtnShadow));
            painter.fillRect(QRect(span.left, y + 1, span.right - span.left, 1), ui::SysColor(syscolors::BtnHighlight));
        }
    }
}

} // namespace tw::shell
