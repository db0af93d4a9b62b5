// The outlook bar's mouse handling: hover frames, the press-move-release
// tracking of folder buttons, items and scroll arrows, and its timers.

#include "console/ui/CGfxOutBarCtrl.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tw::ui {

namespace {

// Grows the rectangle by the given number of pixels on each side, so a 32 by 32 icon with 2
// becomes 36 by 36.
QRect Inflated(const OutBarRect& rect, int by)
{
    return rect.ToQRect().adjusted(-by, -by, by, by);
}

} // namespace

// Schedules a repaint of the item's icon and a 2-pixel rim around it. An index that IsValidItem
// refuses is skipped, so callers pass m_hoverItem or m_selectedItem unchecked.
void CGfxOutBarCtrl::UpdateIcon(int item)
{
    if (IsValidItem(item))
        update(Inflated(Geometry().IconRect(item), 2));
}

// Moves the hover highlight from one folder to another and repaints both areas, the one losing it
// and the one gaining it. Callers pass -1 to remove the highlight. While FocusInside() holds,
// nothing changes.
void CGfxOutBarCtrl::HighlightFolder(int folder)
{
    if (FocusInside() || folder == m_hoverFolder)
        return;
    OutBarRect rect;
    if (GetFolderRect(m_hoverFolder, rect))
        update(rect.ToQRect());
    m_hoverFolder = folder;
    if (GetFolderRect(folder, rect))
        update(rect.ToQRect());
}

void CGfxOutBarCtrl::HighlightItem(int item, bool pressed)
{
    // The pressed state is compared as well as the item, so going from hovered to pressed on the
    // same item still repaints.
    if (FocusInside() || (item == m_hoverItem && pressed == m_shared.lastPressed))
        return;
    m_shared.lastPressed = pressed;
    UpdateIcon(m_hoverItem);
    // With the animation on, the selected item takes no hover frame. The old frame has been
    // scheduled for repaint above, and m_hoverItem becomes -1 instead of the item.
    if (m_animationPeriod > 0 && item == m_selectedItem) {
        m_hoverItem = -1;
        return;
    }
    m_hoverItem = item;
    m_hoverFramePressed = pressed;
    UpdateIcon(item);
}

void CGfxOutBarCtrl::SetAnimOffset(int dx, int dy)
{
    m_animOffset = QPoint(dx, dy);
    UpdateIcon(m_selectedItem);
}

// A pointer that leaves the widget sends it no more moves, so the cursor position is compared with
// the widget's area here. The highlight and the timer are dropped only once the pointer is
// outside.
void CGfxOutBarCtrl::OnHoverTimer()
{
    if (IsHoldingArrow())
        return;
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    HighlightFolder(-1);
    HighlightItem(-1, false);
    m_hoverTimer.stop();
}

void CGfxOutBarCtrl::OnWobbleTimer()
{
    // Other timers wait while an arrow is held.
    if (m_selectedItem < 0 || IsHoldingArrow())
        return;
    // Steps run from -1 to 10, a cycle of 12 ticks: after 10 the count reaches 11 and wraps to -1,
    // and the next tick gives step 0.
    if (++m_animationStep > 10)
        m_animationStep = -1;
    // Left-down, back, right-down, back on four ticks, then eight at rest.
    switch (m_animationStep) {
    case 0:
        SetAnimOffset(-1, 1);
        break;
    case 1:
    case 3:
        SetAnimOffset(0, 0);
        break;
    case 2:
        SetAnimOffset(1, 1);
        break;
    // Step 3 has already put the offset back to zero, so the resting steps need no repaint.
    default:
        break;
    }
}

void CGfxOutBarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // Kept for OnArrowTimer, which has no mouse event to read a position from.
    m_lastMouse = event->position().toPoint();
    int index = -1;
    const OutBarGeometry::Hit hit = HitTest(m_lastMouse, index);
    switch (m_tracking) {
    case Tracking::None:
        // Old highlights are cleared first, so a move from a folder to an item darkens the folder
        // before the item is lit.
        if (hit != OutBarGeometry::HitFolder && m_hoverFolder != -1)
            HighlightFolder(-1);
        if (hit != OutBarGeometry::HitItem && m_hoverItem != -1)
            HighlightItem(-1, false);
        if (hit == OutBarGeometry::HitFolder)
            HighlightFolder(index);
        else if (hit == OutBarGeometry::HitItem)
            HighlightItem(index, false);
        if (hit == OutBarGeometry::HitFolder || hit == OutBarGeometry::HitItem)
            m_hoverTimer.start();
        if (hit == OutBarGeometry::HitFolder)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        break;
    case Tracking::Folder: {
        // m_trackShown is true only while the pointer is over the folder where the press began. A
        // repaint is requested only when that changes, not on each move.
        const bool over = hit == OutBarGeometry::HitFolder && index == m_trackIndex;
        if (over != m_trackShown) {
            m_trackShown = over;
            OutBarRect rect;
            if (GetFolderRect(m_trackIndex, rect))
                update(rect.ToQRect());
        }
        break;
    }
    case Tracking::Item:
        // With item 2 pressed, moving onto item 3 asks for a plain hover frame there and clears
        // m_trackShown; returning to 2 asks for the pressed frame again. Over empty space neither
        // branch runs and the state stays as it was.
        if (hit == OutBarGeometry::HitItem && index == m_trackIndex && !m_trackShown) {
            HighlightItem(m_trackIndex, true);
            m_trackShown = true;
        } else if (hit == OutBarGeometry::HitItem && index != m_trackIndex && m_trackShown) {
            HighlightItem(index, false);
            m_trackShown = false;
        }
        m_hoverItemPressed = m_trackShown;
        break;
    case Tracking::UpArrow:
    case Tracking::DownArrow: {
        const bool down = m_tracking == Tracking::DownArrow;
        const OutBarRect& arrow = down ? m_downArrow : m_upArrow;
        // Sliding off the arrow clears its pressed flag, which makes OnArrowTimer skip its steps;
        // sliding back on sets the flag and scrolling resumes.
        const bool pushed = arrow.Contains(m_lastMouse);
        (down ? m_downArrowShown : m_upArrowShown) = pushed;
        (down ? m_downArrowPressed : m_upArrowPressed) = pushed;
        update(arrow.ToQRect());
        break;
    }
    }
    event->accept();
}

void CGfxOutBarCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    // A press during a running tracking must not replace it, since m_trackIndex still belongs to
    // the first press. The context menu above is not held back by this.
    if (event->button() != Qt::LeftButton || m_tracking != Tracking::None)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_lastMouse = event->position().toPoint();
    int index = -1;
    const OutBarGeometry::Hit hit = HitTest(m_lastMouse, index);
    if (hit != OutBarGeometry::HitItem)
        m_hoverItem = -1;
    // Another window holding the mouse means no tracking: only a repaint.
    const QWidget* grabber = QWidget::mouseGrabber();
    const bool captured = grabber != nullptr && grabber != this;
    switch (hit) {
    case OutBarGeometry::HitFolder: {
        OutBarRect rect;
        GetFolderRect(index, rect);
        if (!captured) {
            m_tracking = Tracking::Folder;
            m_trackIndex = index;
            m_trackShown = true;
        }
        update(rect.ToQRect());
        break;
    }
    case OutBarGeometry::HitItem:
        if (captured) {
            update(GetItemRect(index).ToQRect());
            break;
        }
        // A refused item starts no tracking, so the release that follows returns early and reports
        // no click.
        if (!MayPressItem(index))
            break;
        m_tracking = Tracking::Item;
        m_trackIndex = index;
        m_trackShown = true;
        m_hoverItemPressed = true;
        HighlightItem(index, true);
        break;
    case OutBarGeometry::HitUpArrow:
    case OutBarGeometry::HitDownArrow: {
        if (captured)
            break;
        const bool down = hit == OutBarGeometry::HitDownArrow;
        // The press itself does not scroll. OnArrowTimer makes the steps while the button is held,
        // and mouseReleaseEvent makes one more if the pointer is still on the arrow, so even a
        // click too short for the timer can scroll.
        m_tracking = down ? Tracking::DownArrow : Tracking::UpArrow;
        (down ? m_downArrowPressed : m_upArrowPressed) = true;
        update((down ? m_downArrow : m_upArrow).ToQRect());
        m_arrowTimer.start();
        break;
    }
    case OutBarGeometry::HitNone:
        break;
    }
}

void CGfxOutBarCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_tracking == Tracking::None)
        return;
    m_lastMouse = event->position().toPoint();
    int index = -1;
    const OutBarGeometry::Hit hit = HitTest(m_lastMouse, index);
    switch (m_tracking) {
    case Tracking::Folder: {
        // EndTracking resets m_trackIndex, so the choice below rests on the hit test made at
        // release. A folder that is already open is not selected again.
        EndTracking();
        if (hit == OutBarGeometry::HitFolder && index != m_openFolder)
            SetSelFolder(index);
        return;
    }
    case Tracking::Item: {
        if (m_trackShown)
            HighlightItem(-1, false);
        // Copied because EndTracking sets m_trackIndex to -1. Clearing m_trackShown beforehand
        // makes EndTracking skip its own repaint of the item.
        const int item = m_trackIndex;
        m_trackShown = false;
        // Tracking ends before the click is reported, so a handler of Notify finds the control
        // idle.
        EndTracking();
        if (hit == OutBarGeometry::HitItem && index == item)
            ItemClicked(item);
        return;
    }
    case Tracking::UpArrow:
    case Tracking::DownArrow: {
        const bool down = m_tracking == Tracking::DownArrow;
        const bool inside = (down ? m_downArrow : m_upArrow).Contains(m_lastMouse);
        if (inside)
            ArrowStep(down);
        EndTracking();
        return;
    }
    case Tracking::None:
        return;
    }
}

void CGfxOutBarCtrl::ItemClicked(int item)
{
    // The offset is reset while m_selectedItem still names the old item, because SetAnimOffset
    // repaints the icon of m_selectedItem. After the assignment it would repaint the new icon
    // instead.
    if (m_animationPeriod > 0 && m_selectedItem != -1 && m_selectedItem != item)
        SetAnimOffset(0, 0);
    m_selectedItem = item;
    emit Notify(OBN_ITEMCLICK, item);
}

// Scrolls by one item and returns whether it moved; OnArrowTimer ends the tracking on false.
bool CGfxOutBarCtrl::ArrowStep(bool down)
{
    if (down) {
        const OutBarGeometry geometry = Geometry();
        const int last = GetItemCount() - 1;
        // Scrolling down needs a last item that ends below the visible area: with the area's
        // bottom at 200, an item ending at 240 scrolls and one ending at 200 does not. An empty
        // list gives last = -1 and stops here too.
        if (last < 0 || geometry.ItemRect(last).bottom <= geometry.InsideRect().bottom)
            return false;
        ++m_firstItem;
    } else {
        if (m_firstItem < 1)
            return false;
        --m_firstItem;
    }
    update(GetInsideRect().ToQRect());
    return true;
}

void CGfxOutBarCtrl::OnArrowTimer()
{
    if (!IsHoldingArrow())
        return;
    const bool down = m_tracking == Tracking::DownArrow;
    bool& pressed = down ? m_downArrowPressed : m_upArrowPressed;
    // The timer keeps running while the pointer is off the arrow; only the step is skipped.
    if (!pressed)
        return;
    if (!(down ? m_downArrow : m_upArrow).Contains(m_lastMouse)) {
        pressed = false;
        return;
    }
    // Nothing left to scroll ends the tracking, with the button still down.
    if (!ArrowStep(down))
        EndTracking();
}

// Shared end of a tracking, reached from a release, a lost focus or an arrow with nothing left to
// scroll. The switch needs m_tracking and m_trackIndex, so they are reset only after it. With no
// tracking active, nothing is repainted.
void CGfxOutBarCtrl::EndTracking()
{
    switch (m_tracking) {
    case Tracking::Folder: {
        OutBarRect rect;
        if (GetFolderRect(m_trackIndex, rect))
            update(rect.ToQRect());
        break;
    }
    case Tracking::Item:
        m_hoverItemPressed = false;
        if (m_trackShown) {
            m_hoverFramePressed = false;
            update(GetItemRect(m_trackIndex).ToQRect());
        }
        break;
    case Tracking::UpArrow:
    case Tracking::DownArrow:
        m_arrowTimer.stop();
        m_upArrowShown = m_downArrowShown = false;
        m_upArrowPressed = m_downArrowPressed = false;
        update(GetInsideRect().ToQRect());
        break;
    case Tracking::None:
        break;
    }
    m_tracking = Tracking::None;
    m_trackIndex = -1;
    m_trackShown = false;
}

void CGfxOutBarCtrl::keyPressEvent(QKeyEvent* event)
{
    // Keys are swallowed while a folder button or an arrow is held; Escape
    // goes on (and cancels nothing).
    if ((m_tracking == Tracking::Folder || IsHoldingArrow()) && event->key() != Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CGfxOutBarCtrl::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus to another window ends any tracking, as a lost capture does.
    if (event->reason() != Qt::PopupFocusReason)
        EndTracking();
    QWidget::focusOutEvent(event);
}

} // namespace tw::ui
