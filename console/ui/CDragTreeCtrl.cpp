/*
 * Turns mouse, key and timer events into either a click on a check box or a drag of one leaf. A
 * press only records the item and the point; the first move that goes far enough starts the drag,
 * later moves shift the image and the drop target, and the release ends the drag and posts the
 * drop. One timer scrolls the tree while the drag lasts, and another opens the folder that the
 * cursor rests on. The check box work is handed to check_tree, which acts on the current model.
 */
#include "console/ui/CDragTreeCtrl.h"

#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/DragTreeDropRecord.h"
#include "console/ui/core/CheckTree.h"
#include "console/ui/core/DragScroll.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace tw::ui {

CDragTreeCtrl::CDragTreeCtrl(QWidget* parent)
    : QTreeView(parent)
    , m_own(new TreeItemModel(this))
    , m_model(m_own)
{
    setModel(m_model);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // OnScrollTimer relies on this: with scrolling per item, one single step of the scroll bar
    // moves the view by one row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_scrollTimer.setInterval(DragScroll::kTickMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CDragTreeCtrl::OnScrollTimer);
    m_expandTimer.setSingleShot(true);
    m_expandTimer.setInterval(kExpandTimerMs);
    connect(&m_expandTimer, &QTimer::timeout, this, &CDragTreeCtrl::OnExpandTimer);
}

void CDragTreeCtrl::SetSourceModel(TreeItemModel* model)
{
    // The view and m_model change together, because indexes taken from the view are passed
    // straight to m_model. m_own is kept, so that null can bring it back.
    m_model = model != nullptr ? model : m_own;
    setModel(m_model);
}

void CDragTreeCtrl::SetDropNotify(QObject* window, QEvent::Type message)
{
    m_pDropNotifyWnd = window;
    m_nDropMsg = message;
}

void CDragTreeCtrl::SetCheckNotify(QEvent::Type message, qint64 value)
{
    m_nCheckMsg = message;
    m_wCheckParam = value;
}

void CDragTreeCtrl::SetCheckStateRecursive(const QModelIndex& item, int state)
{
    check_tree::SetStateRecursive(*m_model, item, state);
}

void CDragTreeCtrl::CountLeafStates(const QModelIndex& item, int& checked, int& unchecked) const
{
    check_tree::CountLeafStates(*m_model, item, checked, unchecked);
}

void CDragTreeCtrl::GetCheckedLeafTexts(QStringList& texts, const QModelIndex& parent) const
{
    check_tree::GetCheckedLeafTexts(*m_model, texts, parent);
}

QModelIndex CDragTreeCtrl::FindChildByText(const QModelIndex& parent, const QString& text) const
{
    return check_tree::FindChildByText(*m_model, parent, text);
}

void CDragTreeCtrl::BeginDrag(const QModelIndex& item, const QPoint& point)
{
    // The test of m_bDragging keeps a second call from replacing the pointer to an image that is
    // still shown.
    if (m_nDropMsg == QEvent::None || m_bDragging || !item.isValid() || m_model->HasChildren(item))
        return;
    m_bDragging = true;
    m_hDragItem = item;
    m_hDropTarget = QPersistentModelIndex();
    setCurrentIndex(item);
    m_pDragImage = new QLabel(viewport());
    // The image lies at the cursor on top of the rows, so mouse events have to pass through it.
    m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Taken after setCurrentIndex, so the picture shows the row as current, and before the label
    // is shown, so the label is not in it.
    m_pDragImage->setPixmap(viewport()->grab(visualRect(item)));
    m_pDragImage->adjustSize();
    m_pDragImage->move(point);
    m_pDragImage->show();
    m_nScrollTicks = 0;
    m_scrollTimer.start();
}

void CDragTreeCtrl::EndDrag()
{
    m_bDragging = false;
    delete m_pDragImage;
    // Cleared before SetDropTarget is called below, which would otherwise hide and show the
    // deleted label.
    m_pDragImage = nullptr;
    m_scrollTimer.stop();
    m_hDragItem = QPersistentModelIndex();
    SetDropTarget({});
    m_nScrollTicks = 0;
    viewport()->update();
}

void CDragTreeCtrl::SetDropTarget(const QModelIndex& item)
{
    // The image is out of the way while the rows repaint.
    if (m_pDragImage != nullptr)
        m_pDragImage->hide();
    // A persistent index follows its row when others are inserted or removed, and becomes invalid
    // when the row itself goes.
    m_hDropTarget = item;
    viewport()->update();
    if (m_pDragImage != nullptr)
        m_pDragImage->show();
}

void CDragTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex item = indexAt(point);
    if (event->button() == Qt::LeftButton && m_bCheckMode && OnStateIcon(item, point)) {
        // Returning here skips the base class's selection and records no press from which a drag
        // could start.
        ClickBox(item);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        m_pressed = item;
        m_pressPoint = point;
    }
    QTreeView::mousePressEvent(event);
}

void CDragTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The distance is the sum of both directions, so 6 pixels across and 4 down count as 10. The
    // drag starts from the recorded item and point, so a cursor that has already slipped onto the
    // next row still drags the row that was pressed.
    if (!m_bDragging && (event->buttons() & Qt::LeftButton) && m_pressed.isValid()
        && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
        BeginDrag(m_pressed, m_pressPoint);
    if (!m_bDragging) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // While dragging the selection stays on the dragged item: the tree's own
    // handling of a moving pressed button would select what passes under it.
    m_pDragImage->move(point);
    const QModelIndex item = indexAt(point);
    if (item.isValid())
        SetDropTarget(item);
    // Each move during a drag begins the wait again, so a folder opens only once the cursor has
    // rested on it for kExpandTimerMs.
    m_expandTimer.stop();
    if (item.isValid() && m_model->HasChildren(item))
        m_expandTimer.start();
}

void CDragTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = QPersistentModelIndex();
    if (m_bDragging) {
        // Both are copied first, because EndDrag clears the members.
        const QPersistentModelIndex dragged = m_hDragItem;
        const QPersistentModelIndex target = m_hDropTarget;
        EndDrag();
        // m_pDropNotifyWnd is a QPointer and reads as null once the receiver has been destroyed.
        if (target.isValid() && !m_model->HasChildren(target) && target != dragged && m_pDropNotifyWnd != nullptr) {
            QCoreApplication::postEvent(m_pDropNotifyWnd,
                new shell::RegisteredMessageEvent(
                    m_nDropMsg, 0, 0, std::make_unique<DragTreeDropRecord>(dragged, target)));
        }
    }
    // The base class saw the press, so it gets the release too, even after a drag.
    QTreeView::mouseReleaseEvent(event);
}

void CDragTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Qt reports the second press of a quick pair as a double click; passed on, it could expand or
    // activate the item.
    if (m_bCheckMode && OnStateIcon(indexAt(point), point))
        return;
    QTreeView::mouseDoubleClickEvent(event);
}

void CDragTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (m_bDragging && event->key() == Qt::Key_Escape) {
        // The button is still down after Escape. With m_pressed left set, the next move would
        // start the drag again.
        m_pressed = QPersistentModelIndex();
        EndDrag();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CDragTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_hDropTarget.isValid() || index != m_hDropTarget) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // The target is only painted as selected. The selection model is not touched, so the selection
    // stays on the dragged item.
    QStyleOptionViewItem highlighted = option;
    highlighted.state |= QStyle::State_Selected;
    QTreeView::drawRow(painter, highlighted, index);
}

void CDragTreeCtrl::OnScrollTimer()
{
    // The timer's rate is fixed; DragScroll sets the speed by choosing the ticks that scroll. The
    // cursor is read here rather than from a move event, so scrolling goes on while the mouse is
    // held still.
    ++m_nScrollTicks;
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const DragScroll scroll = DragScroll::For(cursor.y(), 0, viewport()->height());
    if (!scroll.ScrollsOnTick(m_nScrollTicks))
        return;
    const QModelIndex first = indexAt(QPoint(viewport()->width() / 2, 0));
    if (m_pDragImage != nullptr)
        m_pDragImage->hide();
    if (scroll.direction == DragScroll::Up) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        SetDropTarget(first);
    } else {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // A height of at least 1 keeps the division below from dividing by zero. A 200-pixel
        // viewport with 20-pixel rows holds 10, so the loop takes 9 steps down from the first row
        // to the last one. If the rows end sooner, the index turns invalid and the target is
        // cleared.
        const int rowHeight = first.isValid() ? std::max(1, visualRect(first).height()) : 1;
        QModelIndex last = first;
        for (int visible = viewport()->height() / rowHeight; last.isValid() && visible > 1; --visible)
            last = indexBelow(last);
        SetDropTarget(last);
    }
}

void CDragTreeCtrl::OnExpandTimer()
{
    // Looked up again, since the rows may have scrolled under the cursor after the timer was
    // started.
    const QModelIndex item = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    if (item.isValid() && m_model->HasChildren(item))
        expand(item);
}

bool CDragTreeCtrl::OnStateIcon(const QModelIndex& item, const QPoint& point) const
{
    if (!item.isValid() || m_model->StateImage(item) == check_tree::NoBox)
        return false;
    // The style works out where the box is from an option filled as for a row with a box and text.
    // Without HasCheckIndicator it would have no box to place.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(item);
    option.index = item;
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = m_model->Text(item);
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).contains(point);
}

void CDragTreeCtrl::ClickBox(const QModelIndex& item)
{
    check_tree::ClickBox(*m_model, item);
    // The boxes have changed by now, whether or not anyone is to be told.
    if (m_nCheckMsg == QEvent::None || parentWidget() == nullptr)
        return;
    int checked = 0;
    int unchecked = 0;
    CountLeafStates({}, checked, unchecked);
    // For 3 checked and 2 unchecked leaves the lParam is 3 << 16 | 2, which is 196610.
    QCoreApplication::postEvent(parentWidget(),
        new shell::RegisteredMessageEvent(m_nCheckMsg, m_wCheckParam, check_tree::CountsParam(checked, unchecked)));
}

} // namespace tw::ui
