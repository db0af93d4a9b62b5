// What the display's scripts and replies change on the grid view: the
// caption's addition, the column codes, the input parameters, and the
// selected entry's fields that integration classes and menu options read.

#include "console/display/ui/CDspGridView.h"

#include "console/display/DspBaseFormat.h"
#include "console/display/DspTagHashes.h"
#include "console/display/ui/CDspFrame.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace tw::display {

// Carries what scripts and replies ask for into the grid view, and reads the selected row back out
// for them. Column codes reorder the format and rebuild the grid's columns, while parameters
// change the lists that PrepareScripts turns into script fields. Reading a row first carries out a
// pending repaint, so the texts belong to the rows as they now stand.
CDspFrame* CDspGridView::GetFrame() const
{
    return dynamic_cast<CDspFrame*>(CaptionWindow());
}

void CDspGridView::SetTitleAddition(const QString& text)
{
    m_strTitleSuffix = text;
    UpdateTitle();
}

void CDspGridView::ApplyColumnCodes(const QStringList& codes)
{
    const bool known = std::any_of(m_format.GetColumns().cbegin(), m_format.GetColumns().cend(),
        [&codes](const CDspColumn& column) { return codes.contains(column.GetCodeText()); });
    // Codes that match no column leave the order as it is.
    if (!known)
        return;
    // SetupColumns sets the widths from the format again, so those on screen are stored there
    // before the reorder.
    for (int column = 0; column < m_format.GetColumnCount() && column < m_model.columnCount(); ++column)
        m_format.GetColumn(column).SetWidth(columnWidth(column));
    m_format.SetColumnOrderByCode(codes);
    SetupColumns();
    viewport()->update();
    ApplyColumnSizing();
}

void CDspGridView::SetInputParam(const QString& name, const QString& value)
{
    display::SetInputParam(m_astrParamNames, m_astrParamValues, name, value);
}

bool CDspGridView::GetSelectedRowFields(QStringList& codes, QStringList& titles, QStringList& values)
{
    codes.clear();
    titles.clear();
    values.clear();
    if (m_bRepaintPending) {
        m_repaintTimer.stop();
        m_bRepaintPending = false;
        RefreshGrid();
    }
    const QModelIndexList rows = selectionModel() != nullptr ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return false;
    // The selection comes in no promised order, so the topmost row is taken: rows 5, 2 and 7 give
    // 2.
    const int row = std::min_element(rows.cbegin(), rows.cend(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() < b.row();
    })->row();
    for (int column = 0; column < m_format.GetColumnCount(); ++column) {
        const CDspColumn& format = m_format.GetColumn(column);
        // An untitled column is left out of all three lists, which keeps their indexes in step.
        if (format.GetTitle().isEmpty())
            continue;
        codes << format.GetCodeText();
        titles << format.GetTitle();
        values << m_format.GetRowCellText(row, column).toString();
    }
    return true;
}

} // namespace tw::display
