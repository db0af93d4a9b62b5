/*
 * Draws a header with sort arrows, icons and its own drag and drop of sections, while QHeaderView
 * goes on keeping their sizes and order. m_props holds one entry of extra properties per section
 * and is kept in step with the model through its signals. A press sets m_pressed, a long enough
 * move starts the drag, DragTo follows the cursor, and the release reorders the sections before
 * EndDrag clears the state. Two numberings are in use: a section is a logical index, a position is
 * its visual place, and the drop arithmetic works on positions.
 */
#include "console/ui/CFlatHeaderCtrl.h"

#include "console/core/WholeCharacters.h"
#include "console/ui/CHeaderDragWnd.h"
#include "console/ui/CHeaderDropWnd.h"
#include "console/ui/COffscreenDC.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"
#include "console/ui/core/HeaderReorder.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace tw::ui {

CFlatHeaderCtrl::CFlatHeaderCtrl(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
    , m_highlight(SysColor(tw::syscolors::BtnHighlight))
    , m_shadow(SysColor(tw::syscolors::BtnShadow))
    , m_face(SysColor(tw::syscolors::BtnFace))
    , m_text(SysColor(tw::syscolors::BtnText))
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // Catches each change of width, including those the user makes by dragging a divider.
    connect(this, &QHeaderView::sectionResized, this, &CFlatHeaderCtrl::ClampSection);
}

CFlatHeaderCtrl::~CFlatHeaderCtrl() = default;

void CFlatHeaderCtrl::setModel(QAbstractItemModel* newModel)
{
    if (newModel == model())
        return;
    // Has to run while model() still returns the old model; its signals would otherwise go on
    // changing m_props.
    if (model() != nullptr)
        disconnect(model(), nullptr, this, nullptr);
    QHeaderView::setModel(newModel);
    // Created after the base class has taken the model, so that count() is the new number of
    // sections.
    m_props = QList<HeaderItemProps>(count());
    if (newModel == nullptr)
        return;
    const bool columns = orientation() == Qt::Horizontal;
    // The properties follow the sections one to one.
    const auto inserted = [this](const QModelIndex& parent, int first, int last) {
        // Only changes at the top level add or remove sections; those below a parent item do not
        // concern the header.
        if (parent.isValid())
            return;
        // The position is capped at the list's end. Inserting 2 to 4 adds 4 - 2 + 1 = 3 default
        // entries.
        m_props.insert(std::min<qsizetype>(first, m_props.size()), last - first + 1, HeaderItemProps());
    };
    const auto removed = [this](const QModelIndex& parent, int first, int last) {
        if (parent.isValid() || first >= m_props.size())
            return;
        // The range is cut to what the list holds: with 5 entries, removing 3 to 7 takes out
        // min(7, 4) - 3 + 1 = 2.
        m_props.remove(first, std::min<qsizetype>(last, m_props.size() - 1) - first + 1);
    };
    connect(
        newModel, columns ? &QAbstractItemModel::columnsInserted : &QAbstractItemModel::rowsInserted, this, inserted);
    connect(newModel, columns ? &QAbstractItemModel::columnsRemoved : &QAbstractItemModel::rowsRemoved, this, removed);
    // After a reset the old sections cannot be matched with the new ones, so each starts again
    // with default properties.
    connect(newModel, &QAbstractItemModel::modelReset, this, [this] { m_props = QList<HeaderItemProps>(count()); });
}

bool CFlatHeaderCtrl::GetItemEx(int section, HeaderItemProps* props) const
{
    if (section < 0 || section >= m_props.size() || props == nullptr)
        return false;
    *props = m_props.at(section);
    return true;
}

bool CFlatHeaderCtrl::SetItemEx(int section, const HeaderItemProps& props)
{
    // Both counts are tested, because m_props is a list apart from the header's own sections.
    if (section < 0 || section >= m_props.size() || section >= count())
        return false;
    m_props[section] = props;
    // Only a section that was Fixed goes back to Interactive, so other modes, such as Stretch, are
    // kept.
    if ((props.flags & HeaderItemProps::FixedWidth) != 0)
        setSectionResizeMode(section, QHeaderView::Fixed);
    else if (sectionResizeMode(section) == QHeaderView::Fixed)
        setSectionResizeMode(section, QHeaderView::Interactive);
    int width = sectionSize(section);
    if ((props.flags & HeaderItemProps::AutoWidth) != 0)
        width = AutoWidth(section, (props.flags & HeaderItemProps::AutoWidthWithArrow) != 0);
    // Applied last, so the limits also bind an automatic width: with limits of 50 and 200, a width
    // of 30 becomes 50 and one of 260 becomes 200. If the minimum exceeds the maximum, the maximum
    // wins.
    if (props.HasLimits())
        width = std::min(std::max(width, props.minimumWidth), props.maximumWidth);
    if (width != sectionSize(section))
        resizeSection(section, width);
    return true;
}

void CFlatHeaderCtrl::ClampSection(int section, int, int newSize)
{
    if (section < 0 || section >= m_props.size() || !m_props.at(section).HasLimits())
        return;
    const HeaderItemProps& props = m_props.at(section);
    const int clamped = std::min(std::max(newSize, props.minimumWidth), props.maximumWidth);
    // resizeSection emits sectionResized and so leads back here; that second call finds the width
    // within the limits and stops.
    if (clamped != newSize)
        resizeSection(section, clamped);
}

// Changes only what is drawn; no data is sorted here. An index that matches no section, such as
// -1, shows no arrow.
void CFlatHeaderCtrl::SetSortColumn(int section, bool ascending)
{
    m_sortColumn = section;
    m_sortAscending = ascending;
    viewport()->update();
}

int CFlatHeaderCtrl::GetSortColumn(bool* ascending) const
{
    if (ascending != nullptr)
        *ascending = m_sortAscending;
    return m_sortColumn;
}

void CFlatHeaderCtrl::SetNoDropCursor(int cursorId)
{
    m_noDropCursor = cursorId;
}

bool CFlatHeaderCtrl::SetHeaderProperty(unsigned id, const QVariant& value)
{
    switch (id) {
    case PropNoDropCursor:
        if (!value.canConvert<int>())
            return false;
        SetNoDropCursor(value.toInt());
        break;
    case PropDropTarget:
        // A null value is accepted and clears the drop target, since it converts to a null
        // pointer.
        if (!value.isNull() && !value.canConvert<QWidget*>())
            return false;
        SetDropTarget(value.value<QWidget*>());
        break;
    case PropToolTips:
        if (!value.canConvert<bool>())
            return false;
        EnableToolTips(value.toBool());
        break;
    default:
        return false;
    }
    viewport()->update();
    return true;
}

QString CFlatHeaderCtrl::SectionText(int section) const
{
    if (model() == nullptr)
        return {};
    // Measuring and drawing both take the text from here, so the automatic width fits the
    // shortened text that is painted.
    return LeftWholeCharacters(model()->headerData(section, orientation(), Qt::DisplayRole).toString(), kMaxTextLength);
}

// Adds up one leading gap and then each part that is present with a gap after it. A 16-pixel icon,
// an arrow and a 60-pixel text give 16 + kArrowSize + 60 + 4 * kSpacing.
int CFlatHeaderCtrl::AutoWidth(int section, bool withArrow) const
{
    int width = kSpacing;
    const QVariant decoration
        = model() != nullptr ? model()->headerData(section, orientation(), Qt::DecorationRole) : QVariant();
    if (decoration.isValid())
        width += decoration.value<QIcon>().actualSize(QSize(16, 16)).width() + kSpacing;
    if (withArrow)
        width += kArrowSize + kSpacing;
    const QString text = SectionText(section);
    if (!text.isEmpty())
        width += fontMetrics().horizontalAdvance(text) + kSpacing;
    return width;
}

int CFlatHeaderCtrl::SetHotDivider(int position)
{
    m_dropPos = position;
    // A position out of range, usually -1, removes the marker; it is still stored, and a negative
    // m_dropPos means that there is no drop.
    if (position < 0 || position > count() + 1) {
        delete m_dropWnd;
        m_dropWnd = nullptr;
        return m_dropPos;
    }
    if (m_dropWnd == nullptr)
        m_dropWnd = new CHeaderDropWnd(m_dropMarker, viewport()->height(), this);
    int x = 0;
    if (position < count()) {
        x = sectionViewportPosition(logicalIndex(position)) - 1;
    } else {
        // A position past the last section has no section of its own to stand before, so the
        // marker goes to the right edge of the last one: with 5 sections, position 5 uses the
        // section at position 4.
        const int last = logicalIndex(count() - 1);
        x = sectionViewportPosition(last) + sectionSize(last);
    }
    const QPoint global = viewport()->mapToGlobal(QPoint(x, viewport()->height() / 2));
    m_dropWnd->SetPosition(global.x(), global.y());
    return m_dropPos;
}

int CFlatHeaderCtrl::SetHotDividerAt(const QPoint& globalPos)
{
    const QPoint pos = viewport()->mapFromGlobal(globalPos);
    // logicalIndexAt looks only along the header, so a point above or below it has to be excluded
    // separately.
    const int section = viewport()->rect().contains(pos) ? logicalIndexAt(pos) : -1;
    if (section < 0)
        return SetHotDivider(-1);
    // The nearer edge decides. For a section at position 2 that starts at 200 and is 100 wide, x =
    // 240 gives divider 2 and x = 260 gives divider 3.
    const bool right = pos.x() > sectionViewportPosition(section) + sectionSize(section) / 2;
    return SetHotDivider(visualIndex(section) + (right ? 1 : 0));
}

void CFlatHeaderCtrl::paintEvent(QPaintEvent* event)
{
    QPainter target(viewport());
    COffscreenDC offscreen(target, event->rect());
    QPainter& painter = offscreen.painter();
    painter.fillRect(event->rect(), m_face);
    painter.setFont(font());
    const int height = viewport()->height();
    int total = 0;
    // Goes by visual position, so that the dividers come between neighbours on the screen.
    for (int position = 0; position < count(); ++position) {
        const int section = logicalIndex(position);
        if (isSectionHidden(section))
            continue;
        const QRect rect(sectionViewportPosition(section), 0, sectionSize(section), height);
        DrawItem(painter, rect.adjusted(kSpacing, 0, -kSpacing, 0), section, section == m_sortColumn, m_sortAscending);
        if (section == m_pressed) {
            // Exclusive-or with white inverts what has been drawn, which marks the pressed section
            // without a second set of colours. The normal mode has to come back before the next
            // section is drawn.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(rect, Qt::white);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (position < count() - 1) {
            painter.setPen(m_shadow);
            painter.drawLine(rect.right(), 2, rect.right(), height - 3);
            painter.setPen(m_highlight);
            painter.drawLine(rect.right() + 1, 2, rect.right() + 1, height - 3);
        }
        total += rect.width();
    }
    // The frame surrounds all visible sections and moves with the scroll offset: a total of 300 at
    // offset 40 runs from x = -40 to 259.
    if (total > 0)
        DrawFrame(painter, QRect(-offset(), 0, total, height));
}

void CFlatHeaderCtrl::DrawFrame(QPainter& painter, const QRect& rect) const
{
    painter.setPen(m_highlight);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn second, so shadow takes the corners shared with the highlight lines.
    painter.setPen(m_shadow);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

void CFlatHeaderCtrl::DrawItem(QPainter& painter, const QRect& rect, int section, bool sorted, bool ascending) const
{
    const QVariant alignment
        = model() != nullptr ? model()->headerData(section, orientation(), Qt::TextAlignmentRole) : QVariant();
    // Without alignment data the section is left aligned; the mask drops any vertical flags, as
    // the text is always centred vertically.
    const Qt::Alignment horizontal
        = Qt::Alignment(alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft)) & Qt::AlignHorizontal_Mask;
    const bool wantsImage
        = model() != nullptr && model()->headerData(section, orientation(), Qt::DecorationRole).isValid();
    const QString text = SectionText(section);
    QRect area = rect;

    const int image = DrawImage(painter, area, section, false);
    // When there is a decoration but no image could be drawn, for instance for want of width, the
    // text and arrow are left out as well.
    if (wantsImage && image == 0)
        return;
    if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
        // Image, text, then the arrow at the right end.
        if (image > 0)
            area.setLeft(area.left() + image + kSpacing);
        if (sorted) {
            DrawArrow(painter, area, ascending, true);
            // The text ends before the arrow. This room is given up even when DrawArrow finds the
            // area too narrow and draws nothing.
            area.setRight(area.right() - (kArrowSize + 2 * kSpacing));
        }
        DrawText(painter, area, text, horizontal & Qt::AlignRight ? Qt::AlignRight : Qt::AlignHCenter);
        return;
    }
    // Image, text, and the arrow right after the text.
    QRect textArea = area;
    if (image > 0)
        textArea.setLeft(area.left() + image + kSpacing);
    // The arrow's room is set aside before the text is drawn, so a long text is shortened instead
    // of pushing the arrow out. When the text fills its area, the arrow starts at area.right() + 1
    // - kArrowSize and just fits.
    if (sorted)
        textArea.setRight(area.right() - (kSpacing + kArrowSize));
    const int textWidth = DrawText(painter, textArea, text, Qt::AlignLeft);
    if (sorted) {
        area.setLeft(textArea.left() + (textWidth > 0 ? textWidth + kSpacing : 0));
        DrawArrow(painter, area, ascending, false);
    }
}

// Returns the width used, or 0 when nothing was drawn; DrawItem depends on that difference.
int CFlatHeaderCtrl::DrawImage(QPainter& painter, const QRect& rect, int section, bool rightAligned) const
{
    if (rect.width() <= 0 || model() == nullptr)
        return 0;
    const QIcon icon = model()->headerData(section, orientation(), Qt::DecorationRole).value<QIcon>();
    if (icon.isNull())
        return 0;
    const QSize size = icon.actualSize(QSize(16, 16));
    const int x = rightAligned ? rect.right() + 1 - size.width() : rect.left();
    // Centres the icon: in a height of 20, one 16 high starts 10 - 8 = 2 pixels from the top.
    const int y = rect.top() + rect.height() / 2 - size.height() / 2;
    painter.save();
    // An icon wider than a narrow section must not paint over its neighbour; the save and restore
    // around it limit the clip to this icon.
    painter.setClipRect(rect);
    icon.paint(&painter, QRect(QPoint(x, y), size));
    painter.restore();
    return size.width();
}

int CFlatHeaderCtrl::DrawText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment) const
{
    if (rect.width() <= 0 || text.isEmpty())
        return 0;
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(m_text);
    painter.drawText(rect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
        metrics.elidedText(text, Qt::ElideRight, rect.width()));
    // DrawItem puts the arrow after this width. A text that had to be shortened counts as the full
    // width of the rectangle.
    const int extent = std::min(metrics.horizontalAdvance(text), rect.width());
    return extent < 1 ? 0 : extent;
}

int CFlatHeaderCtrl::DrawArrow(QPainter& painter, const QRect& rect, bool ascending, bool rightAligned) const
{
    const int w = kArrowSize;
    const int h = kArrowSize;
    // The arrow is drawn whole or not at all.
    if (rect.width() <= 0 || rect.width() < w)
        return 0;
    const int t = rect.top() + ((rect.height() - h - 1) >> 1);
    const int x = rightAligned ? rect.right() + 1 - w : rect.left();
    // The tip is two pixels wide, at m and m + 1, one for each slanting side.
    const int m = (w - 1) / 2;
    if (ascending) {
        painter.setPen(m_highlight);
        painter.drawPolyline(QList<QPoint> { { x + m + 1, t }, { x + w - 1, t + h - 1 }, { x, t + h - 1 } });
        painter.setPen(m_shadow);
        painter.drawLine(x + m, t, x, t + h - 1);
    } else {
        painter.setPen(m_highlight);
        painter.drawLine(x + m + 1, t + h - 1, x + w - 1, t);
        painter.setPen(m_shadow);
        painter.drawPolyline(QList<QPoint> { { x + m, t + h - 1 }, { x, t }, { x + w, t } });
    }
    return w;
}

void CFlatHeaderCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int section = logicalIndexAt(pos);
    if (event->button() == Qt::LeftButton && section >= 0) {
        // Presses on a divider resize; the section itself is pressed elsewhere.
        const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        const int start = sectionViewportPosition(section);
        // A section from 100 to 199 with a margin of 4 takes presses from 104 to 195; outside that
        // the press belongs to a divider, and m_pressed stays unset so that no drag starts.
        const bool onDivider = pos.x() < start + margin || pos.x() >= start + sectionSize(section) - margin;
        if (!onDivider) {
            m_pressed = section;
            m_pressedOrder = visualIndex(section);
            m_pressPos = pos;
            viewport()->update();
        }
    }
    // Runs for each press, as resizing and clicking remain the base class's work.
    QHeaderView::mousePressEvent(event);
}

void CFlatHeaderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed < 0 || !m_dragDrop || (event->buttons() & Qt::LeftButton) == 0) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!m_dragging) {
        const QPoint moved = pos - m_pressPos;
        // Each direction is tested alone: with a distance of 10, a move of 6 across and 6 down
        // does not start a drag yet.
        if (std::abs(moved.x()) < QApplication::startDragDistance()
            && std::abs(moved.y()) < QApplication::startDragDistance())
            return;
        bool refuse = false;
        // The receiver answers through a pointer to a local variable, so it has to be connected
        // directly; a queued slot would run too late.
        emit beginDrag(m_pressed, &refuse);
        if (!refuse) {
            const QRect rect(sectionViewportPosition(m_pressed), 0, sectionSize(m_pressed), viewport()->height());
            m_dragWnd
                = new CHeaderDragWnd(QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size()), this, m_pressed);
            // The target's place on the screen is read once, at the start. Without a visible
            // target the rectangle is empty and contains no point.
            m_dropTargetRect = m_dropTarget != nullptr && m_dropTarget->isVisible()
                ? QRect(m_dropTarget->mapToGlobal(QPoint(0, 0)), m_dropTarget->size())
                : QRect();
        }
        // Set even when the drag was refused, so that beginDrag is not emitted again on each
        // further move. m_dragWnd then stays null and the moves do nothing.
        m_dragging = true;
    }
    if (m_dragWnd != nullptr)
        DragTo(pos);
}

void CFlatHeaderCtrl::DragTo(const QPoint& pos)
{
    const QPoint global = viewport()->mapToGlobal(pos);
    // Keeps the image centred on the cursor.
    m_dragWnd->move(global - QPoint(m_dragWnd->width() / 2, m_dragWnd->height() / 2));
    m_dragWnd->show();
    m_dragWnd->raise();

    const int section = viewport()->rect().contains(pos) ? logicalIndexAt(pos) : -1;
    int position = -1;
    // The order of the cases matters: over the header the drag is a reorder, and away from it
    // NoDragOut refuses before the drop target is looked at.
    if (section >= 0) {
        const bool right = pos.x() > sectionViewportPosition(section) + sectionSize(section) / 2;
        position = HeaderDropPosition(visualIndex(section), right, m_pressedOrder);
        viewport()->setCursor(Qt::ArrowCursor);
        m_dropResult = DropOnHeader;
    } else if ((m_props.value(m_pressed).flags & HeaderItemProps::NoDragOut) != 0) {
        viewport()->setCursor(Qt::ForbiddenCursor);
        m_dropResult = DropRefused;
    } else if (m_dropTargetRect.contains(global)) {
        viewport()->setCursor(Qt::ArrowCursor);
        m_dropResult = DropOnTarget;
    } else {
        viewport()->setCursor(m_noDropCursor != 0 ? LoadCursorResource(m_noDropCursor) : QCursor(Qt::ForbiddenCursor));
        m_dropResult = DropAway;
    }
    // The marker is moved only when the position changes, not on each mouse move.
    if (position != m_dropPos)
        SetHotDivider(position);
}

void CFlatHeaderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Without a drag this is an ordinary release, and the base class turns it into a click or ends
    // a resize.
    if (!m_dragging) {
        m_pressed = -1;
        viewport()->update();
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    bool refuse = false;
    // Emitted before any section moves and while m_pressed is still set, so the receiver can
    // refuse the reorder.
    emit endDrag(m_pressed, &refuse);
    if (!refuse && m_dropPos >= 0) {
        QList<int> order;
        for (int position = 0; position < count(); ++position)
            order.append(logicalIndex(position));
        const QList<int> moved = ReorderAfterDrop(order, m_pressedOrder, m_dropPos);
        // Fills the positions from the left and looks up each section's present place, since
        // earlier moves shift it. To get from 0 1 2 3 to 1 2 0 3, section 1 moves to position 0,
        // giving 1 0 2 3, then section 2 to position 1; the other moves change nothing.
        for (int position = 0; position < moved.size(); ++position)
            moveSection(visualIndex(moved.at(position)), position);
    }
    EndDrag();
    // Qt's own press ends away from every section, so the drag is no click.
    QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), event->globalPosition(), event->button(),
        event->buttons(), event->modifiers());
    QHeaderView::mouseReleaseEvent(&away);
}

// Returns to the state before the press, whether the drag was dropped, refused or broken off. It
// neither emits endDrag nor moves a section.
void CFlatHeaderCtrl::EndDrag()
{
    delete m_dragWnd;
    m_dragWnd = nullptr;
    m_dragging = false;
    m_pressed = -1;
    // Removes the marker and sets m_dropPos back to -1.
    SetHotDivider(-1);
    viewport()->unsetCursor();
    viewport()->update();
}

void CFlatHeaderCtrl::changeEvent(QEvent* event)
{
    QHeaderView::changeEvent(event);
    // A window that is no longer active loses the pointer: the drag ends
    // where it is, without a drop. Later, since Qt is still going through
    // the windows whose activation changed, the drag image among them.
    if (event->type() == QEvent::ActivationChange && m_dragging && !isActiveWindow()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again, because by the time the queued call runs the button may have been
                // released or the window may be active once more.
                if (m_dragging && !isActiveWindow())
                    EndDrag();
            },
            Qt::QueuedConnection);
    }
}

bool CFlatHeaderCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_toolTips) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        // value() returns default properties for an index outside the list, so the -1 for no
        // section needs no test before this line.
        const QString tip = LeftWholeCharacters(m_props.value(section).toolTip, kMaxTextLength);
        if (section >= 0 && !tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, viewport());
        else
            QToolTip::hideText();
        // Reported as handled in either case, so the base class does not go on to show a tip of
        // its own.
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace tw::ui
