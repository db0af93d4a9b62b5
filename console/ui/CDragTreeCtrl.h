#pragma once
// CDragTreeCtrl: the console's tree for two jobs, a view over a
// TreeItemModel (its own unless one is handed in).
//
// Drag and drop: with a drop message set, a leaf can be dragged (folders
// never are) with an image of it under the cursor; the tree scrolls when
// the cursor is held within 10 pixels of its top or bottom edge or beyond
// (every 450 ms at the edge, faster further out, every 75 ms 100 pixels or
// more past it: DragScroll), and a folder held under the cursor for a
// second opens. Dropping on a leaf other than the dragged one posts the
// drop message to the chosen receiver with a DragTreeDropRecord; a drop on
// a folder, on nothing or on the item itself, and Escape during the drag,
// post nothing. The tree moves nothing itself.
//
// Check mode: three-state boxes from the items' state images (CheckTree.h).
// A click on a box checks or unchecks everything below it and sets every
// folder above it to unchecked, checked or partly checked by its leaves;
// then, when a check message is set, that message goes to the parent
// widget with the chosen value as wParam and the leaf counts of the whole
// tree as lParam (checked << 16 | unchecked). A click on a box neither
// selects nor takes the focus; a double click on a box is swallowed.
//
// Messages are registered-message events (shell/RegisteredMessageEvent.h),
// posted, received through the receiver's MessageMap. UI thread only.

#include "console/ui/core/TreeItemModel.h"

#include <QEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

class QLabel;

namespace tw::ui {

class CDragTreeCtrl : public QTreeView {
    Q_OBJECT

public:
    static constexpr int kExpandTimerMs = 1000;

    explicit CDragTreeCtrl(QWidget* parent = nullptr);

    // Null: back to the tree's own model. A model handed in must outlive
    // the tree or be replaced first.
    void SetSourceModel(TreeItemModel* model);
    TreeItemModel& Model() const { return *m_model; }

    // The receiver and message of drops; QEvent::None switches dragging off.
    void SetDropNotify(QObject* window, QEvent::Type message);
    void SetCheckMode(bool on) { m_bCheckMode = on; }
    bool IsCheckMode() const { return m_bCheckMode; }
    // The message posted to the parent after a click on a box (QEvent::None:
    // none) and its wParam.
    void SetCheckNotify(QEvent::Type message, qint64 value);

    // The invalid index stands for the root above the top-level items.
    void SetCheckStateRecursive(const QModelIndex& item, int state);
    void CountLeafStates(const QModelIndex& item, int& checked, int& unchecked) const;
    void GetCheckedLeafTexts(QStringList& texts, const QModelIndex& parent) const;
    QModelIndex FindChildByText(const QModelIndex& parent, const QString& text) const;

    bool IsDragging() const { return m_bDragging; }
    QModelIndex DropTarget() const { return m_hDropTarget; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void BeginDrag(const QModelIndex& item, const QPoint& point);
    void EndDrag();
    void SetDropTarget(const QModelIndex& item);
    void OnScrollTimer();
    void OnExpandTimer();
    bool OnStateIcon(const QModelIndex& item, const QPoint& point) const;
    void ClickBox(const QModelIndex& item);

    TreeItemModel* m_own;
    TreeItemModel* m_model;
    bool m_bCheckMode = false;
    bool m_bDragging = false;
    QLabel* m_pDragImage = nullptr;
    QPointer<QObject> m_pDropNotifyWnd;
    QPersistentModelIndex m_hDragItem;
    QPersistentModelIndex m_hDropTarget;
    QEvent::Type m_nDropMsg = QEvent::None;
    QTimer m_expandTimer;
    qint64 m_wCheckParam = 0;
    QEvent::Type m_nCheckMsg = QEvent::None;
    QTimer m_scrollTimer;
    unsigned m_nScrollTicks = 0;
    QPersistentModelIndex m_pressed; // where the left button went down, to start a drag from
    QPoint m_pressPoint;
};

} // namespace tw::ui
