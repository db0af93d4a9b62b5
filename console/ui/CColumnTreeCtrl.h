#pragma once
// The tree part of a column tree (CColumnTreeWnd): a tree view whose rows
// show the tab-separated fields of their items in the header's columns,
// with sunken grid lines between the columns and below every row. Columns 1
// and up are inset by the window's column indent. A click anywhere in a
// row's columns selects that row; a click right of the last column only
// takes the focus. A double click on an item's columns toggles it and is
// reported (doubleClicked). The widths are set by the owning window.
// UI thread only.

#include <QTreeView>

namespace tw::ui {

class CColumnTreeCtrl : public QTreeView {
    Q_OBJECT

public:
    explicit CColumnTreeCtrl(QWidget* parent = nullptr);

    // Written by the owning window: the width of column 0 and of all columns.
    int m_cxFirstColumn = 0;
    int m_cxAllColumns = 0;

    // The left inset of the texts of columns 1 and up, in pixels.
    void SetColumnIndent(int indent);
    int ColumnIndent() const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // True when the point, in viewport coordinates, lies right of every column.
    bool IsPastColumns(const QPoint& point) const;
};

} // namespace tw::ui
