#pragma once
// CReportCtrl: the console's report list control, a view over its own
// CReportItemModel through the row order ReportRowOrder, under the flat
// header (CFlatHeaderCtrl). Rows scroll one at a time (the vertical bar
// counts rows, the horizontal one pixels); each row is the row height
// high plus its item's preview band, which the owner paints. The control
// keeps its own selection in the items' states, a focus row and cell, an
// anchor for ranges, in-place editors, a tip window for cut texts and an
// optional column list of the hidden columns.
//
// Everything of interest goes to the owner (SetOwner) as a notification,
// synchronously, only while its bit of the notify mask is set; the owner's
// answer decides where the table in ReportCtrlConstants.h says so. The
// operations keep their classic names and forward to the model, the row
// order or the view; refused ones give false, -1 or -2.
//
// Client coordinates are the viewport's: the header at the top, the
// template band (RVS_TEMPLATEROW) under it, then the report area. Colours
// come from the classic table; the wheel scrolls the application's lines.
// UI thread only.

#include "console/reports/reportctrl/CReportColumn.h"
#include "console/reports/reportctrl/CReportItem.h"
#include "console/reports/reportctrl/CReportItemModel.h"
#include "console/reports/reportctrl/ReportFind.h"
#include "console/reports/reportctrl/ReportHitTest.h"
#include "console/reports/reportctrl/ReportRowOrder.h"
#include "console/reports/reportctrl/ReportScrolling.h"

#include <QAbstractItemView>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>

namespace tw {
class SettingsStore;
}
namespace tw::ui {
class CFlatHeaderCtrl;
}

namespace tw::reports {

class CReportColumnList;
class CReportTipWnd;
class ReportHeaderModel;

class CReportCtrl : public QAbstractItemView {
    Q_OBJECT

public:
    // The sort callback: column, two item indexes -> negative, zero, positive.
    using SortCallback = int (*)(int column, int itemA, int itemB);

    static constexpr const char* kNoItemsText = "There are no items to show in this view.";
    static constexpr const char* kSortTipFormat = "Sort by: %s";

    explicit CReportCtrl(QWidget* parent = nullptr);
    ~CReportCtrl() override;

    // Parent, place, style and id at once, then shown.
    bool Create(quint32 style, const QRect& rect, QWidget* parent, int id);
    void SetOwner(ReportNotifyOwner* owner) { m_items.Notifier().SetOwner(owner); }
    int GetId() const { return m_items.Notifier().Id(); }

    CReportItemModel& Items() { return m_items; }
    const CReportItemModel& Items() const { return m_items; }
    ReportRowOrder& Rows() { return m_rows; }

    // Settings (RVP_*); false for an unknown id or a bad value.
    bool SetProperty(int id, const QVariant& value);
    quint32 GetStyle() const { return m_style; }
    // Ends a running edit, then changes the style; RVS_HGRID adds or takes
    // the grid pixel of the row height.
    bool ModifyStyle(quint32 remove, quint32 add);

    // Columns.
    int InsertColumn(int column, const CReportColumn& entry, bool refreshList = false);
    bool SetColumn(int column, const CReportColumn& entry, bool refreshList = false);
    bool DeleteColumn(int column);
    void DeleteAllColumns();
    int ShowColumn(int column, int position);
    bool HideColumn(int column);
    bool HideAllColumns();
    bool IsColumnVisible(int column) const;
    int GetVisibleColumnCount() const;
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    int GetColumnFromIndex(int position) const;
    int GetIndexFromColumn(int column) const;
    ui::CFlatHeaderCtrl* GetHeader() const { return m_header; }

    // Items and cells.
    bool GetItem(CReportItem& item) const { return m_items.GetItem(item); }
    bool SetItem(const CReportItem& item);
    QString GetItemText(int item, int subItem) const { return m_items.GetItemText(item, subItem); }
    bool SetItemText(int item, int subItem, const QString& text);
    int GetItemImage(int item, int subItem) const;
    bool SetItemImage(int item, int subItem, int image);
    int GetItemCheck(int item, int subItem) const;
    bool SetItemCheck(int item, int subItem, int check);
    qint32 GetItemData(int item) const;
    bool SetItemData(int item, qint32 data);
    int GetItemCount() const { return m_items.GetItemCount(); }
    void SetItemCount(int count);
    int InsertItem(const CReportItem* item);
    int InsertItem(int index, const QString& text, int image = -1, int check = -1, int color = -1);
    int AddItem(const QString& text, int image = -1, int check = -1, int color = -1);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetRowFromItem(int item) const { return m_rows.RowFromItem(item); }
    int GetItemFromRow(int row) const { return m_rows.ItemFromRow(row); }
    QList<int> GetRowOrder() const { return m_rows.GetRowOrder(); }
    bool SetRowOrder(const QList<int>& items);
    bool MoveRowUp(int row);
    bool MoveRowDown(int row);

    // Images, background and colours.
    bool SetImageList(const QList<QIcon>& images);
    const QList<QIcon>& GetImageList() const { return m_images; }
    bool SetBackgroundImage(const QString& name);
    int InsertColor(int index, const QColor& colour);
    bool DeleteColor(int index);
    void DeleteAllColors();
    QColor GetColor(int index) const;
    bool SetColor(int index, const QColor& colour);

    int GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height);
    bool HasFocus() const { return m_focus; }
    void SetColumnList(CReportColumnList* list);
    CReportColumnList* GetColumnList() const;
    void SetSortCallback(SortCallback callback) { m_compare = callback; }
    SortCallback GetSortCallback() const { return m_compare; }
    void SetEmptyText(const QString& text);
    void SetNoItemsText(const QString& text) { SetEmptyText(text); }
    const QString& GetEmptyText() const { return m_noItems; }

    // Geometry.
    int GetScrollPos(int bar, bool track = false) const;
    void SetScrollPos(int bar, int position, bool redraw = true);
    RowsInView GetRowsInView(bool fullyVisible, int start, bool backwards) const;
    int GetVisibleRowCount(bool fullyVisible) const;
    bool IsItemVisible(int item, bool fullyVisible) const;
    bool EnsureVisible(int item, bool fullyVisible);
    void EnsureColumnVisible(int position);
    bool GetRowRect(int row, int position, QRect& rect, bool needCell = false) const;
    bool GetSubItemRect(int item, int column, QRect& rect, int part = RVIR_BOUNDS) const;
    bool GetSubItemExtent(int item, int column, QRect& rect) const;
    void RedrawRows(int first, int last = kNoItem, bool update = false);
    void RedrawItems(int first, int last = kNoItem);
    int GetTextHeight(const QFont& font, int lines = 1) const;
    int MeasureText(const QFont& font, const QString& text, bool wordBreak, QRect rect = QRect()) const;
    const QRect& ReportRect() const { return m_rectReport; }
    const QRect& TemplateRect() const { return m_rectTemplate; }
    const QRect& HeaderRect() const { return m_rectHeader; }
    int TotalWidth() const;
    QSize CheckSize() const { return m_checkSize; }
    int Spacing() const { return m_spacing; }
    // One scroll step of a bar (0 horizontal, 1 vertical) by its classic code.
    void Scroll(int bar, int code, int position = 0);

    // Selection, focus, order, searching and the layout string.
    void SelectRows(
        int first, int last, bool select = true, bool keep = false, bool toggle = false, bool notify = true);
    void SelectItem(int item, bool keep);
    void SelectItems(const QList<int>& items, bool keep);
    void ClearSelection();
    void InvertSelection();
    void SelectAll();
    void SelectItemsByText(int column, const QString& pattern, bool keep);
    void SelectItemsByData(int column, qint32 limit, bool keep);
    int GetFirstSelectedItem() const { return GetNextSelectedItem(kNoItem); }
    int GetNextSelectedItem(int item) const;
    void SetRowState(int row, quint32 state, quint32 mask);
    quint32 GetRowState(int row) const;
    void GetFocusedCell(int& row, int& position) const;
    bool SetFocusedCell(int row, int position);
    bool SortItems(int column, bool ascending);
    bool Resort();
    bool SortAllColumns(bool ascending);
    int FindItem(const CReportFindInfo& find, int column, int start) const;
    void SyncHeaderOrder();
    bool WriteLayout(SettingsStore& store, const QString& section, const QString& entry);
    bool ReadLayout(const SettingsStore& store, const QString& section, const QString& entry);

    // Input.
    int HitTest(CReportHitTest& hit) const;

    // In-place editing: by a click (key 1), a typed character or a caller.
    virtual bool BeginEdit(int row, int position, int key);
    virtual void EndEdit(bool save, const CReportEditInfo* info = nullptr);
    bool IsEditing() const { return m_editor != nullptr; }
    QWidget* Editor() const { return m_editor; }
    // What an editor sends when it closes (RVN_ENDEDIT); the owner's
    // non-zero answer drops the edit, Escape keeps the old text.
    qint64 OnEditorEnd(const CReportEditInfo& info);
    // RVN_BUTTONCLICK of an editor's browse button; 1 takes the record's text.
    qint64 OnEditorButton(CReportEditInfo& info);
    CReportTipWnd* TipWindow() const { return m_tip; }

    // The wheel's lines per notch (-1: a page).
    int WheelLines() const { return m_wheelLines; }
    void SetWheelLines(int lines) { m_wheelLines = lines; }

    // QAbstractItemView.
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = QAbstractItemView::EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    // Replaceable steps (the classic virtual operations).
    virtual bool DrawBackground(QPainter& painter, const QRect& rect, const QColor& colour);
    virtual void DrawRow(
        QPainter& painter, const QRect& row, const QRect& clip, int rowNumber, const CReportItem& item, bool odd);
    virtual void DrawSubItem(QPainter& painter, const QRect& cell, const CReportItem& item);
    virtual int DrawImage(QPainter& painter, const QRect& cell, const CReportItem& item);
    virtual int DrawCheck(QPainter& painter, const QRect& cell, const CReportItem& item);
    virtual int DrawText(QPainter& painter, const QRect& cell, const CReportItem& item);
    virtual int CompareSubItems(int column, int itemA, int itemB) const;
    virtual int CompareItems(const CReportItem& a, const CReportItem& b) const;
    virtual qint64 Notify(int code, CReportNmhdr& record) const;
    virtual void InitSysColors();
    virtual int GetWheelScrollLines() const;
    virtual void QuickSort(int column, int first, int last, bool ascending);

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void scrollContentsBy(int dx, int dy) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class CReportColumnList;

    void Initialize();
    void ApplyFont();
    void Layout();
    void UpdateScrollBar(int bar);
    void Paint(QPainter& painter, const QRect& clip);
    void DrawFocusRect(QPainter& painter, QRect rect, const QColor& back, const QColor& text) const;
    QColor BaseBack() const;
    CReportItem ReadRowItem(int item, int subItem) const;
    static CReportItem CellRecord(int item, int subItem, quint32 mask);
    CReportNotify MouseNotify(const QMouseEvent& event, CReportHitTest& hit) const;
    ReportRowGeometry RowGeometry() const;
    ReportHitGeometry HitGeometry() const;
    int FirstRow() const;
    void SetFirstRow(int row);
    QList<int> HeaderOrder();
    QString SortTip(const QString& title) const;
    void RepaintRow(int row);
    void AfterSort(int focusItem);

    void OnSectionResized(int section, int oldSize, int newSize);
    void OnSectionClicked(int section);
    void OnSectionHandleDoubleClicked(int section);
    void OnHeaderBeginDrag(int section, bool* refuse);
    void OnHeaderEndDrag(int section, bool* refuse);
    void OnLeftButtonDown(QMouseEvent* event);
    void OnKeyDown(QKeyEvent* event);
    bool TypeToEdit(const QString& text);
    void ShowTip(const QPoint& point);

    CReportItemModel m_items;
    ReportRowOrder m_rows { m_items };
    ReportHeaderModel* m_headerModel;
    ui::CFlatHeaderCtrl* m_header;
    CReportTipWnd* m_tip;
    QPointer<CReportColumnList> m_columnList;
    QPointer<QWidget> m_editor;

    quint32 m_style = 0;
    int m_spacing = 6;
    int m_wheelLines = 3;
    QFont m_font;
    QFont m_fontBold;
    QList<QIcon> m_images;
    QSize m_imageSize { 0, 0 };
    QSize m_checkSize { 8, 8 };
    QColor m_crBack;
    QColor m_crBackSel;
    QColor m_crBackSelNoFocus;
    QColor m_crText;
    QColor m_crTextSel;
    QColor m_crTextSelNoFocus;
    QColor m_crGrid;
    QColor m_crBackDisabled;
    QColor m_crHighlight3D;
    QColor m_crShadow3D;
    Qt::PenStyle m_gridStyle = Qt::SolidLine;
    QString m_noItems;
    QString m_sortTip;
    QRect m_rectTop;
    QRect m_rectHeader;
    QRect m_rectTemplate;
    QRect m_rectReport;
    int m_rowHeight = 10;
    bool m_quietHeader = false; // the control itself shows, hides or sizes a section
    bool m_headerOrderDirty = false;
    QList<int> m_headerOrder; // header position -> column
    bool m_focus = false;
    int m_focusColumn = -1; // header position
    bool m_typeToEdit = false;
    int m_editItem = kNoItem;
    int m_editSubItem = -1;
    SortCallback m_compare = nullptr;
    QPixmap m_background;
};

} // namespace tw::reports
