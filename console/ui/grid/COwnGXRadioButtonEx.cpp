/*
 * Draws a cell's choices as radio buttons and lets a mouse release pick one. Painting and hit
 * testing both take their boxes from Layout with the same cell font, so a click lands on the
 * choice drawn there. A pick is stored in the model as the choice's index, which the next painting
 * reads back as the selected button.
 */
#include "console/ui/grid/COwnGXRadioButtonEx.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/GridTableModel.h"
#include "console/ui/grid/core/CellGeometry.h"

#include <QMouseEvent>
#include <QPainter>

namespace tw::grid {

QList<RadioChoiceBox> COwnGXRadioButtonEx::Layout(const GridCellPaint& cell, const QFontMetrics& metrics) const
{
    QList<int> widths;
    for (const QString& choice : RadioChoices(cell.style.choiceList.value_or(QString())))
        widths.append(metrics.horizontalAdvance(choice));
    return RadioLayout(cell.rect, widths, RadioRowHeight(metrics.height() + metrics.leading()),
        cell.style.UserAttribute(kAttrRadioAlignment) == QLatin1String("1"));
}

void COwnGXRadioButtonEx::Paint(QPainter& painter, const QStyleOptionViewItem&, const GridCellPaint& cell) const
{
    const QFont font = Host().Model().CellFont(cell.style);
    const QFontMetrics metrics(font);
    const QStringList choices = RadioChoices(cell.style.choiceList.value_or(QString()));
    const QString value = cell.style.value.value_or(QString());
    // No index equals -1, so an empty value leaves all buttons clear.
    const int selected = value.isEmpty() ? -1 : value.toInt();
    const QList<RadioChoiceBox> boxes = Layout(cell, metrics);
    painter.save();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor text = Host().IsPrinting() ? QColor(Qt::black) : ui::FromColorRef(cell.style.textColour.value_or(0));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRect glyph = boxes[i].glyph;
        painter.setPen(m_threeD ? QColor(128, 128, 128) : QColor(Qt::black));
        painter.setBrush(Qt::white);
        // Without antialiasing, a one-pixel outline reaches one pixel further right and down than
        // its rectangle, hence the trim.
        painter.drawEllipse(glyph.adjusted(0, 0, -1, -1));
        if (i == selected) {
            painter.setPen(Qt::black);
            painter.setBrush(Qt::black);
            // The dot is inset on all sides: a glyph 13 wide leaves a rectangle of 6, drawn 7 wide
            // with its outline.
            painter.drawEllipse(glyph.adjusted(3, 3, -4, -4));
        }
        painter.setPen(text);
        painter.drawText(boxes[i].text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, choices[i]);
    }
    painter.restore();
}

bool COwnGXRadioButtonEx::MouseEvent(QEvent* event, const GridCellPaint& cell)
{
    if (event->type() != QEvent::MouseButtonRelease || IsReadOnly(cell))
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const QList<RadioChoiceBox> boxes = Layout(cell, QFontMetrics(Host().Model().CellFont(cell.style)));
    // Uniting glyph and text makes the gap between them clickable too. A release that hits no
    // choice is left unhandled.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        if (boxes[i].glyph.united(boxes[i].text).contains(at)) {
            // The model takes the new index before the host is told, so the host finds the changed
            // value when it reacts.
            Host().Model().EditValue(cell.row, cell.column, QString::number(i));
            Host().CellModified(cell.row, cell.column);
            return true;
        }
    return false;
}

QSize COwnGXRadioButtonEx::SizeHint(const QStyleOptionViewItem&, const GridCellPaint& cell) const
{
    const QFontMetrics metrics(Host().Model().CellFont(cell.style));
    QList<int> widths;
    for (const QString& choice : RadioChoices(cell.style.choiceList.value_or(QString())))
        widths.append(metrics.horizontalAdvance(choice));
    return RadioSize(widths, RadioRowHeight(metrics.height() + metrics.leading()));
}

} // namespace tw::grid
