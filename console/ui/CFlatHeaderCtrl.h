#pragma once
// CFlatHeaderCtrl: the flat column header of the console's list-report
// views. It paints itself, flat and double-buffered, with each section's
// image (Qt::DecorationRole), text (cut to 79 characters) and a sort arrow
// on the sort column; keeps HeaderItemProps per section (automatic, fixed
// and limited widths, tool tips, whether a column may leave the header);
// and drags columns with a floating image (CHeaderDragWnd) and a red drop
// marker (CHeaderDropWnd), reordering the sections when the drag ends.
//
// Where a dragged column is, or was when the drag ended, is the drop
// result: -1 away from the header and the drop target, 0 over the header,
// 1 over the drop target window, 2 away from the header while the column
// may not leave it. The owner reads it at endDrag. A drag ends without a
// drop when the header's window stops being active. Qt cannot confine the
// pointer: a divider drag past a section's limits is clamped instead.
// UI thread only.

#include "console/ui/HeaderItemProps.h"

#include <QColor>
#include <QHeaderView>
#include <QPointer>

namespace tw::ui {

class CHeaderDragWnd;
class CHeaderDropWnd;

class CFlatHeaderCtrl : public QHeaderView {
    Q_OBJECT

public:
    enum DropResult { DropAway = -1, DropOnHeader = 0, DropOnTarget = 1, DropRefused = 2 };
    // The settings of SetHeaderProperty, by their classic numbers.
    enum HeaderProperty : unsigned { PropNoDropCursor = 4, PropDropTarget = 5, PropToolTips = 6 };
    static constexpr int kSpacing = 6; // between the parts of a section and at its ends
    static constexpr int kArrowSize = 8;
    // UTF-16 units shown of a section's text and tool tip, without halving a character.
    static constexpr int kMaxTextLength = 79;

    explicit CFlatHeaderCtrl(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    ~CFlatHeaderCtrl() override;

    void setModel(QAbstractItemModel* model) override;

    // False for a section without properties.
    bool GetItemEx(int section, HeaderItemProps* props) const;
    // Stores the properties; with AutoWidth the section takes its contents'
    // width, and the width is held within the limits.
    bool SetItemEx(int section, const HeaderItemProps& props);

    void SetSortColumn(int section, bool ascending);
    void SetSortMark(int section, bool ascending) { SetSortColumn(section, ascending); }
    // The section with the sort arrow (-1: none), its direction through
    // ascending when that is given.
    int GetSortColumn(bool* ascending = nullptr) const;

    // Columns can be dragged to new places (off after construction).
    void SetDragDrop(bool enable) { m_dragDrop = enable; }
    // The cursor resource (console/ui/NumberedResources.h) shown while a
    // column is away from the header; 0: the platform's no-entry cursor.
    void SetNoDropCursor(int cursorId);
    // The window onto which a column may be dragged out; null: none.
    void SetDropTarget(QWidget* target) { m_dropTarget = target; }
    void EnableToolTips(bool enable) { m_toolTips = enable; }
    // One of the settings above by its number: the cursor id (int), the
    // drop target (QWidget*, null: none) or tool tips on (bool); then a
    // repaint. False, nothing changed, for an unknown number or a value of
    // the wrong type.
    bool SetHeaderProperty(unsigned id, const QVariant& value);

    int GetDropResult() const { return m_dropResult; }
    int GetDragResult() const { return GetDropResult(); }

    // Shows the drop marker at a display position (from the section count
    // on: after the last), or hides it for a position below 0 or above the
    // count + 1. Returns the position.
    int SetHotDivider(int position);
    // The same for the position under a global point (right of a
    // section's centre: the next one; over no section: -1).
    int SetHotDividerAt(const QPoint& globalPos);

    // The width the section's image and text need, and its sort arrow
    // with `withArrow`.
    int AutoWidth(int section, bool withArrow) const;

    // Drawing shared with the drag image.
    void DrawItem(QPainter& painter, const QRect& rect, int section, bool sorted, bool ascending) const;
    void DrawFrame(QPainter& painter, const QRect& rect) const;
    QColor FaceColor() const { return m_face; }

signals:
    // A column drag begins or ends; setting *refuse keeps the header from
    // dragging, or from reordering.
    void beginDrag(int section, bool* refuse);
    void endDrag(int section, bool* refuse);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString SectionText(int section) const;
    int DrawImage(QPainter& painter, const QRect& rect, int section, bool rightAligned) const;
    int DrawText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment) const;
    int DrawArrow(QPainter& painter, const QRect& rect, bool ascending, bool rightAligned) const;
    void ClampSection(int section, int oldSize, int newSize);
    void DragTo(const QPoint& pos);
    void EndDrag();

    QColor m_highlight;
    QColor m_shadow;
    QColor m_face;
    QColor m_text;
    QColor m_dropMarker { 255, 0, 0 };
    QList<HeaderItemProps> m_props; // by logical index
    bool m_sortAscending = false;
    int m_sortColumn = -1;
    bool m_dragDrop = false;
    bool m_toolTips = false;
    int m_noDropCursor = 0;
    QPointer<QWidget> m_dropTarget;
    int m_dropResult = DropOnHeader;
    // The press and the drag under way.
    int m_pressed = -1; // section pressed, -1 none
    int m_pressedOrder = -1; // its display position
    QPoint m_pressPos;
    bool m_dragging = false;
    int m_dropPos = -1;
    QRect m_dropTargetRect;
    CHeaderDragWnd* m_dragWnd = nullptr;
    CHeaderDropWnd* m_dropWnd = nullptr;
};

} // namespace tw::ui
