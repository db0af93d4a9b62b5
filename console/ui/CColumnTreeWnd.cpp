/*
 * Joins the model, the tree and its header into one widget and keeps a copy of the column widths
 * in step with the header. A changed section width, from the user or from FitColumnToContent,
 * arrives as sectionResized and runs RecalcColumns, which also hands the total to the tree for its
 * hit test. WidestText walks the model to supply the width for a fit.
 */
#include "console/ui/CColumnTreeWnd.h"

#include "console/ui/CBaseDialog.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tw::ui {

CColumnTreeWnd::CColumnTreeWnd(QWidget* parent)
    : QWidget(parent)
    , m_tree(this)
    , m_header(m_tree.header())
{
    CBaseDialog::SetControlId(&m_tree, IDC_TREE);
    CBaseDialog::SetControlId(m_header, IDC_HEADER);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_tree);
    // Must come before the connection to selectionModel() below, because setting a model gives the
    // view a new selection model.
    m_tree.setModel(&m_model);
    m_tree.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tree.horizontalScrollBar()->setSingleStep(kLineStep);
    m_tree.SetColumnIndent(m_cxColumnIndent);
    m_cyHeader = m_tree.fontMetrics().height() + 7;
    m_header->setFixedHeight(m_cyHeader);

    // The divider double click fits the column to the items shown, in
    // place of the view's own fitting.
    disconnect(m_header, &QHeaderView::sectionHandleDoubleClicked, &m_tree, nullptr);
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this,
        [this](int column) { FitColumnToContent(column, true); });
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        RecalcColumns();
        m_tree.viewport()->update();
    });
    connect(m_tree.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int x) { m_xScrollPos = x; });
    connect(&m_tree, &QTreeView::doubleClicked, this, &CColumnTreeWnd::doubleClicked);
    connect(m_tree.selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { emit currentChanged(current); });
    RecalcColumns();
}

int CColumnTreeWnd::InsertColumn(int column, const QString& title, int width)
{
    const int at = m_model.InsertColumn(column, title);
    if (at >= 0)
        m_header->resizeSection(at, width);
    // Needed besides the sectionResized connection: a width equal to the section's present one
    // sends no signal.
    RecalcColumns();
    return at;
}

void CColumnTreeWnd::RecalcColumns()
{
    m_cxTotal = 0;
    // Clears the widths of columns that no longer exist.
    m_aColumnWidths.fill(0);
    for (int column = 0; column < std::min(m_header->count(), kMaxColumns); ++column) {
        m_aColumnWidths[column] = m_header->sectionSize(column);
        m_cxTotal += m_aColumnWidths[column];
    }
    m_tree.m_cxFirstColumn = m_aColumnWidths[0];
    m_tree.m_cxAllColumns = m_cxTotal;
    m_xScrollPos = m_tree.horizontalScrollBar()->value();
}

void CColumnTreeWnd::FitColumnToContent(int column, bool onlyExpanded)
{
    if (column < 0 || column >= std::min(m_header->count(), kMaxColumns))
        return;
    m_header->resizeSection(column, WidestText({}, column, 0, onlyExpanded) + kFitMargin);
}

// Measures the rows under parent and recurses into their children, one depth further down. Without
// rows it answers 0, so a fitted column gets just kFitMargin; the header title is not measured.
int CColumnTreeWnd::WidestText(const QModelIndex& parent, int column, int depth, bool onlyExpanded) const
{
    const QFontMetrics metrics(m_tree.font());
    const QAbstractItemModel& model = *m_tree.model();
    int widest = 0;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        // Skipping a hidden row skips its children too.
        if (m_tree.isRowHidden(row, parent))
            continue;
        // Children hang from the column 0 index, whichever column is being measured.
        const QModelIndex item = model.index(row, 0, parent);
        int width = metrics.horizontalAdvance(model.index(row, column, parent).data().toString());
        if (column == 0) {
            // With an indentation of 20, an item at depth 2 with an image in a tree with root
            // decorations counts 2 + 1 + 1 = 4 levels, which adds 80 pixels.
            const int levels
                = depth + (m_tree.rootIsDecorated() ? 1 : 0) + (item.data(Qt::DecorationRole).isValid() ? 1 : 0);
            width += m_tree.indentation() * levels;
        }
        widest = std::max(widest, width);
        if (!onlyExpanded || m_tree.isExpanded(item))
            widest = std::max(widest, WidestText(item, column, depth + 1, onlyExpanded));
    }
    return widest;
}

} // namespace tw::ui
