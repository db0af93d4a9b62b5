#pragma once
// CColorListCtrl: the console's list of rows and columns, a view over a
// table model. The model gives the texts, the check states of column 0
// (Qt::CheckStateRole), the image indices of column 0 (ImageIndexRole)
// and, in RawValueRole (console/ui/core/ItemRoles.h), the values that
// sorting compares; the view sorts through a proxy of its own
// (ListSortProxy), so the model keeps its order and the rows stay sorted
// as it changes. Until the first sort the rows show in the model's order.
// A click on a column header sorts by that column, ascending, or
// descending when the rows already stand ascending by it.
//
// A list given no model shows one it owns (ListTableModel), which
// SetColumns and SetItemsFromArray fill; they work on a model handed in
// as far as that model takes new columns and rows.
//
// Rows in the operations below are the rows as shown; a row's text in a
// column is its display text. Operations that change rows (checks, swaps,
// texts) write through the model. A model handed in must outlive the view
// or be set anew. UI thread only.

#include "console/ui/ListColumn.h"

#include <QColor>
#include <QIcon>
#include <QTreeView>

namespace tw::ui {

class ListSortProxy;
class ListTableModel;

class CColorListCtrl final : public QTreeView {
    Q_OBJECT

public:
    static constexpr int kColumnPadding = 16; // added to every width the auto-sizes set
    static constexpr QRgb kDefaultBackground = 0xFFFFFFE1; // of EnableColors

    explicit CColorListCtrl(QWidget* parent = nullptr);

    // Null: back to the list's own model.
    void SetSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* SourceModel() const;

    // Replaces every column by the given ones; returns their count.
    int SetColumns(const QList<ListColumn>& columns);
    int GetColumnCount() const;

    // Selection of whole rows (on) or of single cells (off).
    void SetFullRowSelect(bool fullRow);

    // Sizes the column to its heading and the texts of all rows, or of the
    // first rowLimit (-1: all), column 0 with room for its check box and
    // image; at most maximum (-1: no limit); then SetColumnWidthPadded.
    // False, nothing changed, when the column does not exist.
    bool AutoSizeColumn(int column, bool onlyGrow = false, int maximum = -1, int rowLimit = -1);
    // AutoSizeColumn on every column.
    void AutoSizeColumns(bool onlyGrow = false, int rowLimit = -1);
    // AutoSizeColumn on every column, each at most percent of the list's
    // width (integer arithmetic) before the padding.
    void AutoSizeColumnsLimited(int percent);
    // Every column as wide as its widest text, heading included, and at
    // most percent of the list's width; no padding.
    void SetColumnWidthPercent(int percent);
    // The column width + kColumnPadding; with onlyGrow only where the
    // column is narrower than that.
    void SetColumnWidthPadded(int column, int width, bool onlyGrow);
    // Every column as wide as its contents or its heading, whichever is wider.
    void AutoSizeColumnsUseHeader();

    // Sorts by the column: ascending with noToggle, else ascending unless
    // the rows already stand ascending by the column, then descending. With
    // check boxes, sorting by column 0 puts the checked rows first. In the
    // image-order mode column 0 sorts by the place of each row's image in
    // the order of SortByImageOrder, and its texts become empty.
    void SortByColumn(int column, bool noToggle, bool imageOrder = false);
    void SortByFirstColumn() { SortByColumn(0, true); }
    // What a click on a column heading does.
    void OnColumnClick(int column) { SortByColumn(column, false); }
    // Whether a sort decides the order shown; ClearSort shows the model's
    // order again, without a sort indicator.
    bool IsSorted() const;
    void ClearSort();
    // Sorts in the image-order mode by the image indices in order; rows
    // whose image is not among them come last.
    void SortByImageOrder(int column, const QList<int>& order, bool noToggle);

    // Check boxes: the sort counts the check state of column 0.
    void EnableCheckBoxes();
    bool HasCheckBoxes() const { return m_checkBoxes; }
    void SetCheck(int row, bool checked);
    bool GetCheck(int row) const;
    void CheckAll(bool checked = true);
    void UncheckAll() { CheckAll(false); }
    bool HasCheckedItems() const { return GetCheckedCount() > 0; }
    int GetCheckedCount() const;

    // The image index of a row's column 0 (-1 none), and setting it. The
    // list's own model shows the image at that place of the image list.
    int GetItemImage(int row) const;
    void SetItemImage(int row, int image);
    void SetImageList(const QList<QIcon>& images);

    // Exchanges the texts, raw values, images and check states of every
    // column of the two rows, and their selection; other roles of the
    // model stay with their rows. Refused (false) on a sorted list, whose
    // order its keys decide, and for rows out of range.
    bool SwapItems(int rowA, int rowB);
    // Exactly one row selected and it is not the first / not the last.
    bool CanMoveUp() const;
    bool CanMoveDown() const;

    // The first selected row, or -1.
    int GetFirstSelected() const;
    // Selects or deselects a row; nothing for a row out of range.
    void SelectItem(int row, bool select);
    bool IsItemSelected(int row) const;
    void SelectAll();
    void DeselectAll();
    // Selects the first row whose text in the column is the text (case
    // matters) and scrolls it into view; other selections stay. False
    // when no row has it.
    bool SelectItemByText(const QString& text, int column);
    // The first row whose text in the column is the text, or -1.
    int FindItemByText(const QString& text, int column) const;
    // The column's text of the first selected row; empty without one.
    QString GetSelectedText(int column) const;
    // The column's texts of the selected rows, top to bottom.
    QStringList GetSelectedTexts(int column) const;
    // Selects exactly the rows whose text in the column is one of the titles.
    void SelectByColumnText(const QStringList& titles, int column);
    void SelectItemsByTexts(const QStringList& titles, int column) { SelectByColumnText(titles, column); }
    void SelectItemsInArray(const QStringList& titles, int column) { SelectByColumnText(titles, column); }
    // The column's text of every row, top to bottom.
    QStringList GetItemsToArray(int column) const;
    // Replaces every row by one per text: the text in the column, empty
    // texts in the others. False when the model refuses.
    bool SetItemsFromArray(const QStringList& texts, int column);
    // Removes the selected rows from the model.
    void DeleteSelectedItems();

    // The source model's row shown at a row of the list, or -1.
    int SourceRow(int row) const;

    // The list in its own background and text colours (RGB(255, 255, 225)
    // and black at first), or in the palette's.
    void EnableColors();
    void SetColors(const QColor& background, const QColor& text);
    void SetBkColor(const QColor& background) { SetColors(background, m_text); }
    void SetTextColor(const QColor& text) { SetColors(m_back, text); }
    bool HasColors() const { return m_colors; }

signals:
    // The pointer moved over the list, with or without a button down.
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int ContentWidth(int column) const;
    QString Text(int row, int column) const;

    ListTableModel* m_own;
    ListSortProxy* m_sorted;
    bool m_checkBoxes = false;
    QList<int> m_imageOrder;
    bool m_colors = false;
    QColor m_back { QColor::fromRgb(kDefaultBackground) };
    QColor m_text { Qt::black };
};

// Whether a view has at least one, or exactly one, selected row.
bool ListHasSelection(const QAbstractItemView& list);
bool ListHasSingleSelection(const QAbstractItemView& list);

} // namespace tw::ui
