// The display grid view's printing: the shown rows, as many as fit on each
// page, under the frame's caption, with the date and "page / count" below.

#include "console/display/ui/CDspGridView.h"

#include "console/display/DspBaseFormat.h"
#include "console/display/ui/DspCellDelegate.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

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

void CDspGridView::PrintGrid(QPrinter& printer)
{
    using namespace cdsp_grid_view_print;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRect page = painter.viewport();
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
    const int rows = m_model.rowCount();
    const int pages = qMax(1, (rows + rowsPerPage - 1) / rowsPerPage);
    const QString caption = CaptionWindow()->windowTitle();
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    for (int number = 1; number <= pages; ++number) {
        if (number > 1)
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
            painter.drawText(QRect(x + 2, y, width - 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
            x += width;
        }
        y += rowHeight;
        const int first = (number - 1) * rowsPerPage;
        for (int row = first; row < rows && row < first + rowsPerPage; ++row) {
            x = page.left();
            for (int column = 0; column < columns; ++column) {
                const int width = int(columnWidth(column) * scale);
                const QString text = m_format.GetRowCellText(row, column).toString();
                painter.drawText(QRect(x + 2, y, width - 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    DspCellDelegate::FitText(painter.fontMetrics(), text, width - 4));
                x += width;
            }
            y += rowHeight;
        }
    }
    painter.end();
}

} // namespace tw::display
