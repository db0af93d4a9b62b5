/*
 * Narrows a point down in stages: outside the control's rows, then the row, the header section and
 * finally the part of the cell. Each stage fills more of the record and may return early, so later
 * fields keep their reset values. Row heights, items and cells come from the geometry's callbacks,
 * which must be set.
 */
#include "console/reports/reportctrl/ReportHitTest.h"

namespace tw::reports {

int ReportHitTestPoint(const ReportHitGeometry& g, CReportHitTest& hit)
{
    hit.flags = 0;
    hit.item = kNoItem;
    hit.subItem = -1;
    hit.row = kNoItem;
    hit.headerPosition = -1;
    hit.rect = QRect();
    const QPoint& p = hit.point;
    const QRect templateSpan(g.report.left() - g.scroll, g.templateRow.top(), g.totalWidth, g.templateRow.height());
    const bool onTemplate = !g.templateRow.isEmpty() && g.templateRow.contains(p);
    // Outside, two flags can combine, such as RVHT_ABOVE with RVHT_TOLEFT at a corner.
    if (!onTemplate && !g.report.contains(p)) {
        if (p.y() < g.report.top())
            hit.flags |= RVHT_ABOVE;
        if (p.y() > g.report.bottom())
            hit.flags |= RVHT_BELOW;
        if (p.x() < g.report.left())
            hit.flags |= RVHT_TOLEFT;
        if (p.x() > g.report.right())
            hit.flags |= RVHT_TORIGHT;
        return kNoItem;
    }
    int rowTop = 0;
    if (onTemplate && templateSpan.contains(p)) {
        hit.item = kTemplateItem;
        hit.row = kTemplateItem;
        hit.flags = RVHT_ONTEMPLATEROW;
        rowTop = g.templateRow.top();
    } else if (!onTemplate) {
        int top = g.report.top();
        // Row tops have to be summed from the first visible row because each preview adds its own
        // height.
        for (int row = g.firstRow; row < g.rowCount && top <= g.report.bottom(); ++row) {
            const int item = g.itemOf(row);
            const int preview = g.previewOf(item);
            const int bottom = top + g.rowHeight + preview;
            if (p.y() >= top && p.y() < bottom && p.x() >= g.report.left() - g.scroll
                && p.x() < g.report.left() - g.scroll + g.totalWidth) {
                hit.item = item;
                hit.row = row;
                rowTop = top;
                // The preview belongs to no column, so subItem, headerPosition and rect stay
                // reset.
                if (preview > 0 && p.y() >= top + g.rowHeight) {
                    hit.flags |= RVHT_ONITEMPREVIEW;
                    return hit.item;
                }
                break;
            }
            top = bottom;
        }
    }
    if (hit.row == kNoItem) {
        hit.flags = RVHT_NOWHERE;
        return hit.item;
    }
    // Sections are stored unscrolled: with the report at 10 and scroll 30, client x 50 becomes 70.
    const int x = p.x() - g.report.left() + g.scroll;
    for (int position = 0; position < g.sections.size(); ++position) {
        const ReportHitGeometry::Section& section = g.sections.at(position);
        if (x >= section.left && x < section.left + section.width) {
            hit.subItem = section.column;
            hit.headerPosition = position;
            hit.rect = QRect(g.report.left() + section.left - g.scroll, rowTop, section.width, g.rowHeight);
            break;
        }
    }
    // Past the sections the flags are replaced, but item and row stay set.
    if (hit.headerPosition < 0) {
        hit.flags = RVHT_NOWHERE;
        return hit.item;
    }
    const CReportCell cell = g.cellOf(hit.item, hit.subItem);
    int x0 = hit.rect.left() + g.spacing;
    quint32 part = RVHT_ONITEMTEXT;
    if (cell.image >= 0) {
        // The spacing on both sides counts as image: cell left 100, spacing 4 and width 16 give x0
        // = 124, so x 123 is still on it.
        x0 += g.imageWidth + g.spacing;
        if (p.x() < x0)
            part = RVHT_ONITEMIMAGE;
    } else if (cell.check >= 0) {
        x0 += g.checkWidth + g.spacing;
        if (p.x() < x0)
            part = RVHT_ONITEMCHECK;
    }
    hit.flags |= part;
    return hit.item;
}

} // namespace tw::reports
