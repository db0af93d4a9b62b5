// CReportCtrl: layout, scrolling, geometry and painting.
#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include "console/reports/reportctrl/ui/CReportTipWnd.h"
#include "console/ui/CFlatHeaderCtrl.h"
#include "console/ui/COffscreenDC.h"
#include "console/ui/SysColor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace tw::reports {

namespace report_ctrl_paint {

// The raised strip under the template row is two dialog frames high.
int TemplateFrame()
{
    return 2 * tw::syscolors::systemMetric(tw::syscolors::CyFixedFrame);
}

} // namespace report_ctrl_paint

using report_ctrl_paint::TemplateFrame;

// Cuts the viewport from top to bottom: header, optional template row, then the rows, with
// m_rectTop covering the first two. The order matters, because the template row starts at the
// report top left by the header, and both scroll bars take their page from the final m_rectReport.
void CReportCtrl::Layout()
{
    const QSize size = viewport()->size();
    m_rectReport = QRect(0, 0, size.width(), size.height());
    if ((m_style & RVS_NOHEADER) != 0) {
        m_rectHeader = QRect(0, 0, size.width(), 0);
    } else {
        m_rectHeader = QRect(0, 0, size.width(), m_header->sizeHint().height());
        // QRect::bottom() is the last line inside the rectangle, so a header 20 pixels high ends
        // at 19 and the report starts at 20.
        m_rectReport.setTop(m_rectHeader.bottom() + 1);
    }
    m_rectTop = m_rectHeader;
    m_rectTemplate = QRect();
    if ((m_style & RVS_TEMPLATEROW) != 0) {
        m_rectTemplate = QRect(0, m_rectReport.top(), size.width(), m_rowHeight + TemplateFrame());
        m_rectReport.setTop(m_rectTemplate.bottom() + 1);
        m_rectTop = m_rectTop.united(m_rectTemplate);
    }
    m_tip->Hide();
    UpdateScrollBar(0);
    UpdateScrollBar(1);
}

void CReportCtrl::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    Layout();
}

void CReportCtrl::resizeEvent(QResizeEvent* event)
{
    // Any cell edit ends before the rectangles move beneath it.
    EndEdit(true);
    QAbstractItemView::resizeEvent(event);
    Layout();
}

void CReportCtrl::UpdateScrollBar(int bar)
{
    // With no room for rows the bar keeps its last range and the header its last geometry, until a
    // later layout finds space.
    if (m_rectReport.width() <= 0 || m_rectReport.height() <= 0)
        return;
    m_tip->Hide();
    if (bar == 0) {
        const int page = m_rectReport.width();
        const int total = TotalWidth();
        QScrollBar* scroll = horizontalScrollBar();
        scroll->setPageStep(page);
        // A step is an eighth of the page, so 800 pixels scroll by 100. The lower bound keeps the
        // step from becoming zero when the page is under 8 pixels.
        scroll->setSingleStep(std::max(page / 8, 1));
        // Columns 1000 pixels wide in an 800 pixel page give a range of 0 to 200. Columns that fit
        // give 0 to 0, which leaves nothing to scroll.
        scroll->setRange(0, std::max(total - page, 0));
        m_header->setGeometry(0, m_rectHeader.top(), m_rectReport.width(), m_rectHeader.height());
        // The header takes the same pixel offset as the cells, so its sections stay above their
        // columns.
        m_header->setOffset(scroll->value());
        m_header->setVisible((m_style & RVS_NOHEADER) == 0);
    } else {
        // The vertical bar counts rows, not pixels. Its page is the number of fully visible rows
        // from the current first row, which can vary because previews make rows differ in height.
        // With 100 items and rows 10 to 29 in view, the page is 20 and the range 0 to 80.
        const int first = FirstRow();
        const RowsInView view = GetRowsInView(true, first, false);
        const int page = std::max(view.last - first + 1, 1);
        QScrollBar* scroll = verticalScrollBar();
        scroll->setPageStep(page);
        scroll->setSingleStep(1);
        scroll->setRange(0, std::max(GetItemCount() - page, 0));
    }
    viewport()->update();
}

// The scroll bar's value is the one place where the first visible row is kept, so painting, hit
// geometry and scrolling agree on it.
int CReportCtrl::FirstRow() const
{
    return verticalScrollBar()->value();
}

// A negative row becomes 0 here, and QScrollBar limits the value to its maximum, so callers may
// pass a row near the end.
void CReportCtrl::SetFirstRow(int row)
{
    verticalScrollBar()->setValue(std::max(row, 0));
}

int CReportCtrl::GetScrollPos(int bar, bool track) const
{
    const QScrollBar* scroll = bar == 0 ? horizontalScrollBar() : verticalScrollBar();
    // While the user drags the thumb, sliderPosition() can run ahead of value() if the bar does
    // not track.
    return track ? scroll->sliderPosition() : scroll->value();
}

void CReportCtrl::SetScrollPos(int bar, int position, bool redraw)
{
    (bar == 0 ? horizontalScrollBar() : verticalScrollBar())->setValue(position);
    // A changed value already repaints through scrollContentsBy. The flag also forces a repaint
    // when the position stays the same.
    if (redraw)
        viewport()->update();
}

void CReportCtrl::Scroll(int bar, int code, int position)
{
    // Unknown codes are dropped before the edit is ended, so they have no side effect.
    if (code < ReportLineUp || code > ReportBottom)
        return;
    EndEdit(true);
    // Horizontal positions are pixels measured against the total column width, vertical ones are
    // row numbers. That is why the two directions use different step functions.
    if (bar == 0) {
        horizontalScrollBar()->setValue(
            HorizontalScrollStep(code, horizontalScrollBar()->value(), m_rectReport.width(), TotalWidth(), position));
        return;
    }
    SetFirstRow(VerticalScrollStep(RowGeometry(), code, FirstRow(), position));
}

// The deltas are ignored because a vertical step is a row of varying height, so the old pixels
// cannot be shifted by that amount. The whole viewport is painted anew from the scroll bar values.
void CReportCtrl::scrollContentsBy(int, int)
{
    m_tip->Hide();
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

// Bundles the row count, the view height and a height callback for the paging functions. A row of
// 20 pixels with a 30 pixel preview reports 50. The callback captures this, so the result must not
// outlive the control.
ReportRowGeometry CReportCtrl::RowGeometry() const
{
    return { m_rows.rowCount(), m_rectReport.height(), [this](int row) {
                const int item = m_rows.ItemFromRow(row);
                return m_rowHeight + m_items.GetItemEntry(item, -1, 0).previewHeight;
            } };
}

RowsInView CReportCtrl::GetRowsInView(bool fullyVisible, int start, bool backwards) const
{
    // The namespace is needed because the member of the same name hides the free function.
    return reports::GetRowsInView(RowGeometry(), fullyVisible, start, backwards);
}

int CReportCtrl::GetVisibleRowCount(bool fullyVisible) const
{
    return GetRowsInView(fullyVisible, FirstRow(), false).count;
}

bool CReportCtrl::IsItemVisible(int item, bool fullyVisible) const
{
    const int row = m_rows.RowFromItem(item);
    const RowsInView view = GetRowsInView(fullyVisible, FirstRow(), false);
    // The count is tested before view.last is used, so an empty view never reports an item as
    // visible.
    return row >= FirstRow() && view.count > 0 && row <= view.last;
}

// Scrolls no further than needed. A row above the view becomes the first row, while a row below it
// becomes the last. Returns false when the item has no row.
bool CReportCtrl::EnsureVisible(int item, bool fullyVisible)
{
    const int row = m_rows.RowFromItem(item);
    if (row < 0)
        return false;
    const int first = FirstRow();
    if (row < first) {
        SetFirstRow(row);
    } else {
        const RowsInView view = GetRowsInView(fullyVisible, first, false);
        // Counting backwards from the target gives the first row that still leaves the target in
        // view. With 20 pixel rows in a 100 pixel area, row 9 gives first row 5.
        if (row > view.last)
            SetFirstRow(GetRowsInView(fullyVisible, row, true).first);
    }
    return true;
}

// Takes a position in header order, not a column index. A column cut off at either side is
// scrolled so that its left edge meets the view's, as far as the bar's range allows.
void CReportCtrl::EnsureColumnVisible(int position)
{
    const int column = GetColumnFromIndex(position);
    if (column < 0)
        return;
    const int left = m_header->sectionPosition(column);
    const int right = left + m_header->sectionSize(column);
    const int h = horizontalScrollBar()->value();
    if (left < h || right > h + m_rectReport.width())
        horizontalScrollBar()->setValue(left);
}

// Gives a rectangle in viewport coordinates for a whole row, or for one cell when position is not
// negative. It fails for rows that are out of view and then leaves rect alone. The height leaves
// out the preview, so callers that want it must add it.
bool CReportCtrl::GetRowRect(int row, int position, QRect& rect, bool needCell) const
{
    if (needCell && position < 0)
        return false;
    const int h = horizontalScrollBar()->value();
    int top = 0;
    // The template row lies above the scrolled area, so its top comes from Layout and does not
    // depend on the first row.
    if (row == kTemplateItem) {
        if (m_rectTemplate.isEmpty())
            return false;
        top = m_rectTemplate.top();
    } else {
        const int first = FirstRow();
        const RowsInView view = GetRowsInView(false, first, false);
        if (row < first || view.count == 0 || row > view.last)
            return false;
        top = m_rectReport.top();
        // Row heights differ with their previews, so the top is found by adding up the rows from
        // the first visible one.
        for (int above = first; above < row; ++above)
            top += m_rowHeight + m_items.GetItemEntry(m_rows.ItemFromRow(above), -1, 0).previewHeight;
    }
    // A whole row spans the visible width and ignores the horizontal scroll. A cell moves with it:
    // a section at 100 with a scroll of 40 lands at 60.
    if (position < 0) {
        rect = QRect(m_rectReport.left(), top, m_rectReport.width(), m_rowHeight);
        return true;
    }
    const int column = GetColumnFromIndex(position);
    if (column < 0)
        return false;
    rect = QRect(
        m_rectReport.left() - h + m_header->sectionPosition(column), top, m_header->sectionSize(column), m_rowHeight);
    return true;
}

// Lays out image, check box and text from left to right with m_spacing between them, and must
// match the steps in DrawSubItem. For a cell at 100 with spacing 4, a 16 pixel image and a 12
// pixel check box, they start at 104, 124 and 140. On a false result rect may already have been
// changed.
bool CReportCtrl::GetSubItemRect(int item, int column, QRect& rect, int part) const
{
    QRect cell;
    if (!GetRowRect(m_rows.RowFromItem(item), GetIndexFromColumn(column), cell, true))
        return false;
    rect = cell;
    if (part == RVIR_BOUNDS)
        return true;
    const CReportCell values = m_items.GetItemEntry(item, column, RVIM_TEXT).Cell(column);
    const quint32 format = m_items.GetColumn(column).format;
    // One past the last usable pixel, since QRect::right() is itself inside the cell.
    const int right = cell.right() + 1 - m_spacing;
    int left = cell.left() + m_spacing;
    // A column can reserve image space for cells without one. The text still moves right, but
    // asking for the image part fails.
    if (values.image >= 0 || (format & RVCF_IMAGESPACE) != 0) {
        if (part == RVIR_IMAGE) {
            rect = QRect(left, cell.top(), m_imageSize.width(), cell.height());
            return values.image >= 0 && left + m_imageSize.width() <= right;
        }
        left += m_imageSize.width() + m_spacing;
    } else if (part == RVIR_IMAGE) {
        return false;
    }
    if (values.check >= 0 || (format & RVCF_CHECKSPACE) != 0) {
        if (part == RVIR_CHECK) {
            rect = QRect(left, cell.top(), m_checkSize.width(), cell.height());
            return values.check >= 0 && left + m_checkSize.width() <= right;
        }
        left += m_checkSize.width() + m_spacing;
    } else if (part == RVIR_CHECK) {
        return false;
    }
    rect = QRect(left, cell.top(), right - left, cell.height());
    return left < right;
}

// Measures the width the cell needs to show its content in full. Spacing 4, a 16 pixel image and
// 50 pixels of text need 4 + 20 + 54 = 78. An unknown column gets the default width.
bool CReportCtrl::GetSubItemExtent(int item, int column, QRect& rect) const
{
    if (column < 0 || column >= m_items.GetColumnCount()) {
        rect = QRect(0, 0, CReportItemModel::kDefaultWidth, m_rowHeight);
        return true;
    }
    const CReportItemEntry& entry = m_items.GetItemEntry(item, column, RVIM_TEXT);
    const CReportCell cell = entry.Cell(column);
    int width = m_spacing;
    if (cell.image >= 0)
        width += m_imageSize.width() + m_spacing;
    if (cell.check >= 0)
        width += m_checkSize.width() + m_spacing;
    // Bold text is usually wider, so it has to be measured in the font DrawRow will use.
    const QFontMetrics metrics((entry.state & RVIS_BOLD) != 0 ? m_fontBold : m_font);
    width += metrics.horizontalAdvance(cell.text) + m_spacing;
    rect = QRect(0, 0, width, m_rowHeight);
    return true;
}

void CReportCtrl::RedrawRows(int first, int last, bool update)
{
    // One row is invalidated on its own together with its preview. A longer range repaints the
    // whole report area, which avoids working out each row's place.
    if (first == last || last == kNoItem) {
        QRect rect;
        // A row out of view needs no painting, so the immediate repaint below is skipped too.
        if (!GetRowRect(first, -1, rect))
            return;
        const int item = m_rows.ItemFromRow(first);
        rect.setHeight(m_rowHeight + (item >= kTemplateItem ? m_items.GetItemEntry(item, -1, 0).previewHeight : 0));
        viewport()->update(rect);
    } else {
        viewport()->update(m_rectReport);
    }
    // repaint() paints at once, while update() waits for the event loop.
    if (update)
        viewport()->repaint();
}

void CReportCtrl::RedrawItems(int first, int last)
{
    // kNoItem is passed on as it is, because RedrawRows reads it as a single row.
    RedrawRows(m_rows.RowFromItem(first), last == kNoItem ? kNoItem : m_rows.RowFromItem(last));
}

void CReportCtrl::RepaintRow(int row)
{
    if (row == kNoItem)
        viewport()->update(m_rectReport);
    else
        RedrawRows(row);
}

int CReportCtrl::GetTextHeight(const QFont& font, int lines) const
{
    const QFontMetrics metrics(font);
    // Leading is counted for the last line too: two lines of height 15 with leading 1 take 32
    // pixels.
    return lines * (metrics.height() + metrics.leading());
}

int CReportCtrl::MeasureText(const QFont& font, const QString& text, bool wordBreak, QRect rect) const
{
    // A null rectangle means the text may use the width of all columns, as a preview does.
    if (rect.isNull())
        rect = QRect(0, 0, TotalWidth(), 0);
    const QFontMetrics metrics(font);
    const int flags = Qt::TextExpandTabs | (wordBreak ? int(Qt::TextWordWrap) : 0);
    // The box is made very tall so that the text's own height is what comes back, and at least one
    // pixel wide so that wrapping has a width to work with.
    return metrics.boundingRect(QRect(rect.left(), rect.top(), std::max(rect.width(), 1), 1 << 20), flags, text)
        .height();
}

QColor CReportCtrl::BaseBack() const
{
    return isEnabled() ? m_crBack : m_crBackDisabled;
}

// Reads a whole row when subItem is -1, or one cell. A failed read gives a default record, so the
// painting code can go on without checking.
CReportItem CReportCtrl::ReadRowItem(int item, int subItem) const
{
    CReportItem record;
    record.item = item;
    record.subItem = subItem;
    record.textSize = CReportItemModel::kTextLimit + 1;
    record.mask = RVIM_TEXT;
    if (!m_items.GetItem(record))
        record = CReportItem();
    return record;
}

void CReportCtrl::paintEvent(QPaintEvent* event)
{
    QPainter target(viewport());
    ui::COffscreenDC offscreen(target, event->rect());
    Paint(offscreen.painter(), event->rect());
}

void CReportCtrl::DrawFocusRect(QPainter& painter, QRect rect, const QColor& back, const QColor& text) const
{
    // Grid lines use the last pixel column and row, so the frame moves inward to leave them
    // visible.
    if ((m_style & (RVS_HGRID | RVS_VGRID)) != 0)
        rect.adjust(1, 0, -1, -1);
    painter.save();
    // A solid frame in the back colour goes first, so the gaps between the dots show that colour
    // and not what lies beneath. Each drawRect is one pixel smaller because a one-pixel pen draws
    // on the far edge as well.
    painter.setPen(QPen(back, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(text, 1, Qt::DotLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

// Paints from back to front: background, template row, data rows with their previews, then the
// grid over them. Rows are walked from the first visible one until they pass the clip, and the
// position reached decides where the grid ends.
void CReportCtrl::Paint(QPainter& painter, const QRect& clip)
{
    if (clip.isEmpty())
        return;
    const int h = horizontalScrollBar()->value();
    const QColor base = BaseBack();
    DrawBackground(painter, clip, base);
    painter.setPen(QPen(m_crGrid, 1, m_gridStyle));
    painter.setFont(m_font);
    // The row starts left of the view by the scroll offset and spans all columns. Its height is
    // set per row in the loop.
    QRect row(m_rectReport.left() - h, m_rectReport.top(), TotalWidth(), 0);
    // DrawRow and the vertical grid lines both walk m_headerOrder, so it has to be current before
    // either runs.
    if (m_headerOrderDirty)
        SyncHeaderOrder();
    const bool caret = m_focus && !IsEditing();
    if ((m_style & RVS_TEMPLATEROW) != 0) {
        const QRect strip(0, m_rectTemplate.bottom() + 1 - TemplateFrame(), viewport()->width(), TemplateFrame());
        painter.fillRect(strip, m_crBackDisabled);
        // Light lines at the top and left and dark ones at the bottom and right make the strip
        // look raised. The grid pen is put back afterwards.
        painter.setPen(m_crHighlight3D);
        painter.drawLine(strip.topLeft(), strip.topRight());
        painter.drawLine(strip.topLeft(), strip.bottomLeft());
        painter.setPen(m_crShadow3D);
        painter.drawLine(strip.bottomLeft(), strip.bottomRight());
        painter.drawLine(strip.topRight(), strip.bottomRight());
        painter.setPen(QPen(m_crGrid, 1, m_gridStyle));
        const QRect band(m_rectTemplate.left() - h, m_rectTemplate.top(), TotalWidth(), m_rowHeight);
        DrawRow(painter, band, clip, kTemplateItem, ReadRowItem(kTemplateItem, -1), false);
        if (caret && m_rows.FocusRow() == kTemplateItem && m_focusColumn < 0)
            DrawFocusRect(painter, band, base, m_crText);
    }
    const int count = m_rows.rowCount();
    if (count == 0) {
        QRect text(row.left(), row.top() + 2, row.width(), m_rowHeight);
        // The message is centred over the columns, or over the viewport when the columns are wider
        // than it or have no width.
        if (text.width() >= viewport()->width() || text.width() <= 0)
            text = QRect(0, text.top(), viewport()->width(), m_rowHeight);
        painter.setPen(m_crText);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(m_noItems, Qt::ElideRight, text.width()));
        return;
    }
    int last = FirstRow();
    // Rows above the clip are not drawn but still add their height, since later rows depend on it.
    for (int number = FirstRow(); number < count && row.top() <= clip.bottom(); ++number) {
        const int item = m_rows.ItemFromRow(number);
        const CReportItem record = ReadRowItem(item, -1);
        row.setHeight(m_rowHeight + record.previewHeight);
        // An empty rectangle intersects nothing, so the width test lets rows through when the
        // columns have no width, and previews are still announced.
        if (row.intersects(clip) || row.width() <= 0) {
            DrawRow(painter, QRect(row.left(), row.top(), row.width(), m_rowHeight), clip, number, record,
                (number % 2) != 0);
            if (record.previewHeight > 0) {
                CReportPreviewInfo preview;
                preview.item = item;
                preview.state = record.state;
                preview.painter = &painter;
                preview.rect = QRect(row.left(), row.top() + m_rowHeight, row.width(), record.previewHeight);
                preview.data = record.data;
                // The handler paints the preview itself with the same painter, inside the band
                // below the cells.
                Notify(RVN_PREVIEWPAINT, preview);
            }
            // DrawRow and the preview handler may leave another pen behind, so the grid pen is set
            // again.
            painter.setPen(QPen(m_crGrid, 1, m_gridStyle));
            if ((m_style & RVS_HGRID) != 0)
                painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
            // With RVS_CELLFOCUS and a focused column, DrawRow frames the cell instead. The row
            // frame takes in the preview.
            if (caret && number == m_rows.FocusRow() && ((m_style & RVS_CELLFOCUS) == 0 || m_focusColumn < 0))
                DrawFocusRect(painter, row, base, m_crText);
        }
        last = number;
        // After the loop row.top() is the first free line below the rows, which the grid code
        // relies on.
        row.moveTop(row.bottom() + 1);
    }
    // The grid frame down to the last row or, with RVS_FILLGRID, the bottom.
    QRect grid(row.left(), m_rectReport.top(), row.width(), 0);
    // Rows ending with the next top at 120 give a grid bottom of 119, limited to the report area.
    grid.setBottom(std::min(m_rectReport.bottom(), row.top() - 1));
    painter.setPen(QPen(m_crGrid, 1, m_gridStyle));
    if ((m_style & (RVS_HGRID | RVS_VGRID)) != 0) {
        const int bottom = (m_style & RVS_FILLGRID) != 0 ? m_rectReport.bottom() : grid.bottom();
        painter.drawLine(grid.left(), grid.top(), grid.left(), bottom);
        painter.drawLine(grid.right(), grid.top(), grid.right(), bottom);
    }
    // Filler lines are drawn when the last row has been walked. From a bottom of 119 with 20 pixel
    // rows they fall at 139, 159 and so on down to the clip.
    if ((m_style & RVS_HGRID) != 0 && (m_style & RVS_FILLGRID) != 0 && last >= count - 1) {
        for (int y = grid.bottom() + m_rowHeight; y <= clip.bottom(); y += m_rowHeight)
            painter.drawLine(grid.left(), y, grid.right(), y);
        // Stretching the grid lets the vertical lines below run through the filler rows.
        grid.setBottom(std::max(grid.bottom(), clip.bottom()));
    }
    if ((m_style & RVS_VGRID) != 0) {
        int x = grid.left();
        for (const int column : std::as_const(m_headerOrder)) {
            if (x > clip.right())
                break;
            x += m_header->sectionSize(column);
            // The line sits on the last pixel of its column, leaving the next column's first pixel
            // free.
            painter.drawLine(x - 1, grid.top(), x - 1, grid.bottom());
        }
    }
}

// Returns whether a background picture is set. The colour is filled first even then, so it shows
// outside the report area and through transparent pixels.
bool CReportCtrl::DrawBackground(QPainter& painter, const QRect& rect, const QColor& colour)
{
    if (m_background.isNull()) {
        painter.fillRect(rect, colour);
        return false;
    }
    const QRect area = rect.intersected(m_rectReport);
    painter.fillRect(rect, colour);
    if (area.isEmpty())
        return true;
    const int h = horizontalScrollBar()->value();
    const int w = m_background.width();
    const int hh = m_background.height();
    // Tiles scroll sideways with the columns but stay fixed vertically. With a 64 pixel tile, a
    // left edge of 0 and a scroll of 100, the remainder is 36 and the first tile starts at -36.
    const int x0 = area.left() - ((area.left() + h) % w);
    const int y0 = area.top() - (area.top() % hh);
    painter.save();
    painter.setClipRect(area);
    for (int y = y0; y <= area.bottom(); y += hh) {
        for (int x = x0; x <= area.right(); x += w)
            painter.drawPixmap(x, y, m_background);
    }
    painter.restore();
    return true;
}

void CReportCtrl::DrawRow(
    QPainter& painter, const QRect& row, const QRect& clip, int rowNumber, const CReportItem& item, bool odd)
{
    const QColor base = BaseBack();
    // The back colour is chosen in rising priority: stripe, the item's own colour, then selection.
    // Without focus the selection shows only under RVS_SHOWSELALWAYS. Colour numbers outside the
    // table are ignored.
    QColor back = odd && (m_style & RVS_STRIPED) != 0 && m_items.GetColorCount() > 0 ? GetColor(0) : base;
    if (item.bkColor >= 0 && item.bkColor < m_items.GetColorCount())
        back = GetColor(item.bkColor);
    const bool selected = (item.state & RVIS_SELECTED) != 0;
    if (selected && m_focus)
        back = m_crBackSel;
    else if (selected && (m_style & RVS_SHOWSELALWAYS) != 0)
        back = m_crBackSelNoFocus;
    // Over a picture, a row in the plain base colour is left unfilled so that the picture shows
    // through. The template row is filled in any case, because the picture covers just the report
    // area.
    if (m_background.isNull() || back != base || rowNumber == kTemplateItem)
        painter.fillRect(row, back);
    painter.setFont((item.state & RVIS_BOLD) != 0 ? m_fontBold : m_font);
    QRect cell(row.left(), row.top(), 0, m_rowHeight);
    // Cells follow header order, so position is the place on screen and column the index into the
    // data. Cells beyond the right of the clip end the loop.
    for (int position = 0; position < m_headerOrder.size() && cell.left() <= clip.right(); ++position) {
        const int column = m_headerOrder.at(position);
        cell.setWidth(m_header->sectionSize(column));
        if (cell.intersects(clip)) {
            CReportItem values = ReadRowItem(item.item, column);
            QColor text
                = values.color >= 0 && values.color < m_items.GetColorCount() ? GetColor(values.color) : m_crText;
            // With RVS_SHOWCOLORALWAYS a cell that names its own colour keeps it when selected.
            const bool keepsColour = (m_style & RVS_SHOWCOLORALWAYS) != 0 && values.color >= 0;
            if (selected && !keepsColour) {
                if (m_focus)
                    text = m_crTextSel;
                else if ((m_style & RVS_SHOWSELALWAYS) != 0)
                    text = m_crTextSelNoFocus;
            }
            // m_focusColumn is a header position, not a column index. The template row shows cell
            // focus under any style, other rows need RVS_CELLFOCUS.
            const bool focusedCell = rowNumber == m_rows.FocusRow() && position == m_focusColumn
                && (rowNumber == kTemplateItem || (m_style & RVS_CELLFOCUS) != 0);
            if (focusedCell) {
                // The focused cell goes back to the base colours, so it stands out within a
                // selected row.
                painter.fillRect(cell, base);
                text = m_crText;
            }
            painter.setPen(text);
            DrawSubItem(painter, cell.adjusted(m_spacing, 0, -m_spacing, 0), values);
            if (focusedCell && m_focus && !IsEditing())
                DrawFocusRect(painter, cell, base, m_crText);
        }
        cell.moveLeft(cell.right() + 1);
    }
    // A bold row must not pass its font on to what Paint draws next, such as the text for an empty
    // list.
    painter.setFont(m_font);
}

// Draws image, check box and text in turn, each helper returning the width it used so that the
// next part starts after it. A part that is set but returns 0 could not be drawn, and the parts
// after it are dropped.
void CReportCtrl::DrawSubItem(QPainter& painter, const QRect& cell, const CReportItem& item)
{
    if ((item.state & RVIS_OWNERDRAW) != 0) {
        CReportDrawInfo draw;
        draw.item = &item;
        draw.painter = &painter;
        draw.rect = cell;
        // A non-zero answer means the handler has drawn the cell. Otherwise the normal drawing
        // goes on.
        if (Notify(RVN_CUSTOMDRAW, draw) != 0)
            return;
    }
    QRect rest = cell;
    int used = DrawImage(painter, rest, item);
    if (used > 0)
        rest.setLeft(rest.left() + used + m_spacing);
    else if (item.image >= 0)
        return;
    used = DrawCheck(painter, rest, item);
    if (used > 0)
        rest.setLeft(rest.left() + used + m_spacing);
    else if (item.check >= 0)
        return;
    DrawText(painter, rest, item);
}

int CReportCtrl::DrawImage(QPainter& painter, const QRect& cell, const CReportItem& item)
{
    if (item.image < 0) {
        // An empty cell in a column with RVCF_IMAGESPACE still reports the image width, which
        // keeps its text in line with the rows that have images.
        const bool space = item.subItem >= 0 && item.subItem < m_items.GetColumnCount()
            && (m_items.GetColumn(item.subItem).format & RVCF_IMAGESPACE) != 0;
        return space ? m_imageSize.width() : 0;
    }
    if (item.image >= m_images.size() || cell.width() <= 0)
        return 0;
    // A narrow cell cuts the image off through the clip and does not shrink it, as the icon is
    // painted at full size.
    const QRect place(cell.left(), cell.center().y() - m_imageSize.height() / 2,
        std::min(cell.width(), m_imageSize.width()), m_imageSize.height());
    painter.save();
    painter.setClipRect(place, Qt::IntersectClip);
    m_images.at(item.image).paint(&painter, QRect(place.topLeft(), m_imageSize));
    painter.restore();
    return m_imageSize.width();
}

int CReportCtrl::DrawCheck(QPainter& painter, const QRect& cell, const CReportItem& item)
{
    if (item.check < 0) {
        const bool space = item.subItem >= 0 && item.subItem < m_items.GetColumnCount()
            && (m_items.GetColumn(item.subItem).format & RVCF_CHECKSPACE) != 0;
        return space ? m_checkSize.width() : 0;
    }
    // Unlike an image, a check box is not cut off: unless the cell is wider than the box, nothing
    // is drawn.
    if (cell.width() <= m_checkSize.width())
        return 0;
    const QRect box(
        cell.left(), cell.center().y() - m_checkSize.height() / 2, m_checkSize.width(), m_checkSize.height());
    painter.save();
    painter.fillRect(box, BaseBack());
    // A flat check box: a one-pixel frame and, when checked, the tick.
    painter.setPen(ui::SysColor(tw::syscolors::BtnShadow));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (item.check != 0) {
        painter.setPen(QPen(m_crText, 2));
        // The tick keeps three pixels from the edge. In a 13 pixel box at the origin its points
        // are (3,6), (5,9) and (9,3).
        const QRect in = box.adjusted(3, 3, -3, -3);
        painter.drawPolyline(QList<QPoint> {
            { in.left(), in.center().y() }, { in.left() + in.width() / 3, in.bottom() }, { in.right(), in.top() } });
    }
    painter.restore();
    return m_checkSize.width();
}

// Draws one line of text, shortened with an ellipsis if needed, and returns the width taken. Text
// of 120 pixels in an 80 pixel cell returns 80. An alignment that is not left, right or centre
// draws nothing and returns 0.
int CReportCtrl::DrawText(QPainter& painter, const QRect& cell, const CReportItem& item)
{
    if ((item.mask & RVIM_TEXT) == 0 || cell.width() <= 0)
        return 0;
    const quint32 format = item.subItem >= 0 && item.subItem < m_items.GetColumnCount()
        ? m_items.GetColumn(item.subItem).format & RVCF_ALIGNMASK
        : RVCF_LEFT;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (format == RVCF_RIGHT)
        alignment = Qt::AlignRight;
    else if (format == RVCF_CENTER)
        alignment = Qt::AlignHCenter;
    else if (format != RVCF_LEFT)
        return 0;
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(cell, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
        metrics.elidedText(item.text, Qt::ElideRight, cell.width()));
    const int width = std::min(metrics.horizontalAdvance(item.text), cell.width());
    return width < 1 ? 0 : width;
}

// QAbstractItemView's geometry, in rows and cells.

QRect CReportCtrl::visualRect(const QModelIndex& index) const
{
    QRect rect;
    // Cells scrolled out of the row range give an empty rectangle, because GetRowRect refuses
    // them.
    if (!index.isValid() || !GetRowRect(index.row(), GetIndexFromColumn(index.column()), rect, true))
        return {};
    return rect;
}

void CReportCtrl::scrollTo(const QModelIndex& index, ScrollHint)
{
    // Scrolls vertically only. The hint and the column are not used.
    if (index.isValid())
        EnsureVisible(m_rows.ItemFromRow(index.row()), true);
}

QModelIndex CReportCtrl::indexAt(const QPoint& point) const
{
    CReportHitTest hit;
    hit.point = point;
    HitTest(hit);
    // A point must hit both a row and a cell to give a valid index.
    if (hit.row < 0 || hit.subItem < 0)
        return {};
    return m_rows.index(hit.row, hit.subItem);
}

QModelIndex CReportCtrl::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // Keys move the focus row themselves (keyPressEvent).
    return m_rows.index(std::max(m_rows.FocusRow(), 0), 0);
}

int CReportCtrl::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

// Counted in rows, whereas horizontalOffset is in pixels.
int CReportCtrl::verticalOffset() const
{
    return FirstRow();
}

bool CReportCtrl::isIndexHidden(const QModelIndex& index) const
{
    return !IsColumnVisible(index.column());
}

void CReportCtrl::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags)
{
    CReportHitTest top;
    top.point = rect.topLeft();
    CReportHitTest bottom;
    bottom.point = rect.bottomRight();
    HitTest(top);
    HitTest(bottom);
    // Both corners must land on rows, otherwise the selection stays as it is.
    if (top.row < 0 || bottom.row < 0)
        return;
    SelectRows(top.row, bottom.row, true, (flags & QItemSelectionModel::Clear) == 0,
        (flags & QItemSelectionModel::Toggle) != 0, true);
}

QRegion CReportCtrl::visualRegionForSelection(const QItemSelection&) const
{
    QRegion region;
    for (const int item : m_items.SelectionList()) {
        QRect rect;
        // Selected rows out of view add nothing, and the region leaves out previews.
        if (GetRowRect(m_rows.RowFromItem(item), -1, rect))
            region += rect;
    }
    return region;
}

void CReportCtrl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&)
{
    // A change within one row repaints that row alone. The changed columns and roles do not narrow
    // it further.
    if (topLeft.row() == bottomRight.row())
        RedrawRows(topLeft.row());
    else
        viewport()->update();
}

void CReportCtrl::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // The row count has grown, so the vertical range is worked out again after the base class has
    // handled the insertion.
    UpdateScrollBar(1);
}

void CReportCtrl::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    m_tip->Hide();
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The rows still exist at this point. update() only queues the painting, so it runs later from
    // the event loop.
    viewport()->update();
}

} // namespace tw::reports
