/*
 * Paints a grid cell in layers: the view's chosen background first, then either a kit-drawn bar or
 * plotter, or the cell's own text. A cell the kit declines falls through to the text path, where
 * FitText shortens the text to the width left inside the margins. The painter's state is saved on
 * entry and restored on both ways out.
 */
#include "console/display/ui/DspCellDelegate.h"

#include "console/core/WholeCharacters.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumn.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/DspGridKitCells.h"
#include "console/ui/ColorRef.h"

#include <QPainter>

namespace tw::display {

namespace dsp_cell_delegate {

constexpr int kTextMargin = 3;

} // namespace dsp_cell_delegate

DspCellDelegate::DspCellDelegate(const CDspGridView& view, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
{
}

// Searches by halving for the longest cut that still fits with the dots: `low` is the best count
// so far, `high` the largest still possible.
QString DspCellDelegate::FitText(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounds up so that the range always shrinks: low 4 and high 5 give 5, while rounding down
        // would give 4 and leave `low` unchanged for ever when that cut fits.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(LeftWholeCharacters(text, middle) + dots) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // When no character fits, `low` is still 0 and the dots come back alone, even if they are
    // wider than `width`.
    return LeftWholeCharacters(text, low) + dots;
}

void DspCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const DspCellColours colours = m_view.CellColours(index, selected);
    painter->save();
    QColor text = option.palette.color(QPalette::Text);
    if (colours.set) {
        if (colours.back != -1)
            painter->fillRect(option.rect, ui::FromColorRef(std::uint32_t(colours.back)));
        if (colours.text != -1)
            text = ui::FromColorRef(std::uint32_t(colours.text));
    }
    const DspGridKitCells* kit = m_view.KitCells();
    const CDspBaseFormat& format = m_view.GetFormat();
    if (kit != nullptr && index.column() < format.GetColumnCount()) {
        const CDspColumn& shown = format.GetColumn(index.column());
        if (kit->Paint(*painter, option, index.row(), index.column(), index.data().toString(), shown.GetCellControl(),
                shown.GetMinimum(), shown.GetMaximum())) {
            painter->restore();
            return;
        }
    }
    const QRect area = option.rect.adjusted(dsp_cell_delegate::kTextMargin, 0, -dsp_cell_delegate::kTextMargin, 0);
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter->setPen(text);
    painter->setFont(option.font);
    painter->drawText(
        area, int(alignment) | Qt::TextSingleLine, FitText(option.fontMetrics, index.data().toString(), area.width()));
    painter->restore();
}

} // namespace tw::display
