// The display grid view's printing: the shown rows (or the selected ones),
// as many as fit on each page, under the frame's caption, with the date and
// "page / count" below; the print dialog offers the selection when there
// is one.

#include "console/display/ui/CDspGridView.h"

#include "console/display/DspBaseFormat.h"
#include "console/display/ui/DspCellDelegate.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace tw::display {

namespace cdsp_grid_view_print {

// The header and footer font: Arial, 10 points, bold.
QFont PageFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

} // namespace cdsp_grid_view_print

void CDspGridView::PreparePrintDialog(QPrintDialog& dialog) const
{
    const bool selected = selectionModel() != nullptr && selectionModel()->hasSelection();
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selected);
    dialog.setMinMax(1, 65535);
    if (selected)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
}

bool CDspGridView::PrintGrid(QPrinter& printer)
{
    using namespace cdsp_grid_view_print;
    // The painter's viewport on the printer: its page, from the top left.
    const QRect page(0, 0, printer.width(), printer.height());
    const QFont pageFont = PageFont();
    const int pageLine = QFontMetrics(pageFont, &printer).height();
    const QFont cellFont(font(), &printer);
    const int rowHeight = QFontMetrics(cellFont, &printer).height() + 4;
    const int columns = m_model.columnCount();
    // Column widths scaled from the screen to the page width.
    int screenWidth = 0;
    for (int column = 0; column < columns; ++column)
        screenWidth += columnWidth(column);
    const double scale = screenWidth > 0 ? double(page.width()) / screenWidth : 1.0;
    const int body = page.height() - 3 * pageLine - rowHeight;
    const int rowsPerPage = qMax(1, body / rowHeight);
    // The selected rows when the print dialog chose the selection.
    std::vector<int> printed;
    if (printer.printRange() == QPrinter::Selection && selectionModel() != nullptr) {
        for (const QModelIndex& selected : selectionModel()->selectedRows())
            printed.push_back(selected.row());
        std::sort(printed.begin(), printed.end());
    } else {
        for (int row = 0; row < m_model.rowCount(); ++row)
            printed.push_back(row);
    }
    const int rows = int(printed.size());
    const int pages = qMax(1, (rows + rowsPerPage - 1) / rowsPerPage);
    const QString caption = CaptionWindow()->windowTitle();
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // The pages of the range the user chose, numbered as in the whole print.
    int firstPage = 1;
    int lastPage = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        firstPage = printer.fromPage();
        lastPage = qMin(pages, printer.toPage());
    }
    // A range past the last page prints nothing, not a blank sheet.
    if (firstPage > lastPage)
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int number = firstPage; number <= lastPage; ++number) {
        if (number > firstPage)
            printer.newPage();
        painter.setFont(pageFont);
        painter.drawText(QRect(page.left(), page.top(), page.width(), pageLine), Qt::AlignLeft, caption);
        const QRect footer(page.left(), page.bottom() - pageLine, page.width(), pageLine);
        painter.drawText(footer, Qt::AlignLeft, date);
        painter.drawText(footer, Qt::AlignRight, QStringLiteral("%1 / %2").arg(number).arg(pages));
        painter.setFont(cellFont);
        int y = page.top() + 2 * pageLine;
        int x = page.left();
        for (int column = 0; column < columns; ++column) {
            const int width = int(columnWidth(column) * scale);
            const QString title = m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            painter.drawText(QRect(x + 2, y, width - 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                DspCellDelegate::FitText(painter.fontMetrics(), title, width - 4));
            x += width;
        }
        y += rowHeight;
        const int first = (number - 1) * rowsPerPage;
        for (int line = first; line < rows && line < first + rowsPerPage; ++line) {
            x = page.left();
            for (int column = 0; column < columns; ++column) {
                const int width = int(columnWidth(column) * scale);
                const QString text = m_format.GetRowCellText(printed[std::size_t(line)], column).toString();
                painter.drawText(QRect(x + 2, y, width - 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    DspCellDelegate::FitText(painter.fontMetrics(), text, width - 4));
                x += width;
            }
            y += rowHeight;
        }
    }
    return painter.end();
}

} // namespace tw::display
