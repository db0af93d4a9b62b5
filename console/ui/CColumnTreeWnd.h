#pragma once
// A tree with columns: a header over a tree whose items carry their column
// texts in one tab-separated string (ColumnTreeModel). The window keeps the
// column widths of the header (at most 16 columns count), and the header
// and the tree scroll sideways together. Owners add columns with
// InsertColumn (or through the model and m_header, then RecalcColumns) and
// items through Model(). A double click on a header divider fits that
// column to the widest text of the items shown. UI thread only.

#include "console/ui/CColumnTreeCtrl.h"

#include "console/ui/core/ColumnTreeModel.h"

#include <QWidget>

#include <array>

class QHeaderView;

namespace tw::ui {

class CColumnTreeWnd : public QWidget {
    Q_OBJECT

    // Before the tree, which shows it.
    ColumnTreeModel m_model;

public:
    enum { IDC_HEADER = 1, IDC_TREE = 2 };
    static constexpr int kMaxColumns = ColumnTreeModel::kMaxColumns;
    // Pixels added to the widest text when a column is fitted.
    static constexpr int kFitMargin = 20;
    // Pixels a scroll-bar arrow moves the columns.
    static constexpr int kLineStep = 15;

    explicit CColumnTreeWnd(QWidget* parent = nullptr);

    ColumnTreeModel& Model() { return m_model; }
    // Inserts a column of that title and width; answers its index, or -1
    // when there are 16 columns already.
    int InsertColumn(int column, const QString& title, int width);
    // Re-reads the header's widths into the column widths and the tree.
    void RecalcColumns();
    // Sets the column's width to its widest text plus 20 pixels: the text
    // of every item under every root item (root items included), the
    // children of collapsed items only when onlyExpanded is false. Column 0
    // adds the tree's indent for each level of depth, one more when the
    // tree shows root decorations and one more for an item with an image.
    void FitColumnToContent(int column, bool onlyExpanded);

    int ColumnWidth(int column) const { return column >= 0 && column < kMaxColumns ? m_aColumnWidths[column] : 0; }
    int TotalWidth() const { return m_cxTotal; }
    int ScrollPosition() const { return m_xScrollPos; }

    CColumnTreeCtrl m_tree;
    QHeaderView* const m_header;

signals:
    // The tree's notifications, sent on as the window's own.
    void doubleClicked(const QModelIndex& index);
    void currentChanged(const QModelIndex& current);

private:
    int WidestText(const QModelIndex& parent, int column, int depth, bool onlyExpanded) const;

    int m_cyHeader = 0;
    int m_cxTotal = 0;
    int m_xScrollPos = 0;
    std::array<int, kMaxColumns> m_aColumnWidths {};
    int m_cxColumnIndent = 9;
};

} // namespace tw::ui
