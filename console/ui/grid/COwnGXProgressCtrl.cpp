/*
 * Paints a value as a partly filled bar with a caption over it. Value and bounds are read as
 * numbers from the cell's style; they give the bar's rectangle and, unless the display source has
 * colours of its own for the cell, the bar and caption colours. Printing replaces all four colours
 * with plain black and white.
 */
#include "console/ui/grid/COwnGXProgressCtrl.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/DisplayCellSource.h"
#include "console/ui/grid/GridServices.h"
#include "console/ui/grid/core/CellGeometry.h"
#include "console/ui/grid/core/GridAppearance.h"

#include "console/scripts/LineValues.h"

#include "platform/syscolors/SysColors.h"

#include <QPainter>

namespace tw::grid {

namespace COwnGXProgressCtrlDetail {

std::int64_t Number(const QString& text)
{
    // The number passes through a signed 32-bit integer before it is widened, so the results stay
    // within that range.
    return std::int32_t(scripts::LeadingDecimal(text));
}

std::int64_t Upper(const GridStyle& style)
{
    return ProgressUpper(Number(style.UserAttribute(kAttrUpperBound)));
}

} // namespace COwnGXProgressCtrlDetail

using namespace COwnGXProgressCtrlDetail;

QString COwnGXProgressCtrl::GetCaption(const GridStyle& style)
{
    return ProgressCaption(Number(style.value.value_or(QString())));
}

std::uint32_t COwnGXProgressCtrl::GetBarColour(const GridCellPaint& cell, bool bar) const
{
    if (!bar)
        return SysColorRef(syscolors::Window);
    if (const DisplayCellSource* source = Host().Services().displayCells)
        if (const auto own = source->Colours(cell.row - 1, cell.column - 1))
            return own->background;
    return ProgressTableColours(Number(cell.style.value.value_or(QString())), Upper(cell.style)).bar;
}

std::uint32_t COwnGXProgressCtrl::GetCaptionColour(const GridCellPaint& cell, bool bar) const
{
    if (!bar)
        return SysColorRef(syscolors::WindowText);
    if (const DisplayCellSource* source = Host().Services().displayCells)
        if (const auto own = source->Colours(cell.row - 1, cell.column - 1))
            return own->text;
    return ProgressTableColours(Number(cell.style.value.value_or(QString())), Upper(cell.style)).caption;
}

void COwnGXProgressCtrl::Paint(QPainter& painter, const QStyleOptionViewItem&, const GridCellPaint& cell) const
{
    const bool mono = Host().IsPrinting();
    const QColor barColour = mono ? QColor(Qt::black) : ui::FromColorRef(GetBarColour(cell, true));
    const QColor background = mono ? QColor(Qt::white) : ui::FromColorRef(GetBarColour(cell, false));
    const QColor onBar = mono ? QColor(Qt::white) : ui::FromColorRef(GetCaptionColour(cell, true));
    const QColor offBar = mono ? QColor(Qt::black) : ui::FromColorRef(GetCaptionColour(cell, false));
    const QRect bar = ProgressBarRect(cell.rect, Number(cell.style.value.value_or(QString())),
        Number(cell.style.UserAttribute(kAttrLowerBound)), Upper(cell.style));
    painter.fillRect(cell.rect, background);
    painter.fillRect(bar, barColour);
    const QString caption = GetCaption(cell.style);
    const int width = painter.fontMetrics().horizontalAdvance(caption);
    // A caption at least as wide as the cell is left out, and only the bar shows.
    if (width >= cell.rect.width())
        return;
    // Centres the caption: with the cell's edges at 0 and 99 and a width of 20, it starts at 39.
    const QRect text((cell.rect.left() + cell.rect.right() - width) / 2, cell.rect.top(), width, cell.rect.height());
    painter.save();
    // A caption across the bar's end is drawn twice. The first pass draws it whole in the off-bar
    // colour; the second, clipped to the bar, draws over the covered part, so the order matters. A
    // caption wholly on one side needs one pass.
    if (text.right() > bar.right()) {
        painter.setPen(offBar);
        painter.drawText(text, Qt::AlignCenter, caption);
    }
    if (text.left() < bar.right()) {
        painter.setClipRect(bar);
        painter.setPen(onBar);
        painter.drawText(text, Qt::AlignCenter, caption);
    }
    painter.restore();
}

} // namespace tw::grid
