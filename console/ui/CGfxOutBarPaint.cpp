// The outlook bar's painting: folder buttons, items, scroll arrows, hover
// frames, the wobbling selected image and the folder slide.

#include "console/ui/CGfxOutBarCtrl.h"

#include "console/ui/DrawingHelpers.h"
#include "platform/syscolors/SysColors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

namespace tw::ui {

using namespace tw::syscolors;

namespace {

// Draws a line from one point to another, the end point excluded, as the
// classic line drawing does.
void LineTo(QPainter& painter, QPoint from, QPoint to, const QColor& colour)
{
    painter.setPen(colour);
    // Each difference of comparisons is -1, 0 or 1, so the step is one pixel towards the end
    // point. From (0, 0) to (10, 0) it is (1, 0), and pixels 0 to 9 are drawn because drawLine()
    // includes its last point. Equal points draw nothing.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    if (from != to)
        painter.drawLine(from, to - step);
}

} // namespace

void CGfxOutBarCtrl::DrawFolder(QPainter& painter, int folder, const OutBarRect& bounds, bool pressed) const
{
    QRect rect = bounds.ToQRect();
    // Both states work inwards from the same outer rectangle. A button 20 rows high has its line
    // in row 0; released, one frame leaves rows 2 to 18 for the face, and pressed, two frames
    // leave rows 3 to 17. Both have their middle at row 10, so the name does not move when the
    // button is pressed.
    if (!pressed) {
        LineTo(painter, QPoint(rect.left(), rect.top()), QPoint(bounds.right, rect.top()), FaceColour(BtnShadow));
        rect.setTop(rect.top() + 1);
        Draw3dRect(painter, rect, FaceColour(BtnHighlight), FaceColour(BtnShadow));
        rect.adjust(1, 1, -1, -1);
    } else {
        LineTo(painter, QPoint(rect.left() + 1, rect.top()), QPoint(bounds.right, rect.top()), m_backColour);
        rect.setTop(rect.top() + 1);
        Draw3dRect(painter, rect, FaceColour(DkShadow3D), FaceColour(BtnHighlight));
        rect.adjust(1, 1, -1, -1);
        Draw3dRect(painter, rect, FaceColour(BtnShadow), FaceColour(BtnFace));
        rect.adjust(1, 1, -1, -1);
    }
    painter.fillRect(rect, FaceColour(BtnFace));
    painter.setPen(Qt::black);
    // A folder name is a button text: "&&" shows one "&".
    painter.drawText(
        rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextHideMnemonic, m_folders[std::size_t(folder)].name);
}

void CGfxOutBarCtrl::DrawItem(QPainter& painter, const CGfxOutBarItem& item, const OutBarRect& bounds) const
{
    const OutBarImageList* images = CurrentImages();
    // Without an image list for the current view nothing is drawn, not even the label.
    if (images == nullptr)
        return;
    const QSize image = ImageSize(item);
    painter.setPen(m_textColour);
    if (IsSmallIconView()) {
        if (!image.isEmpty())
            painter.drawPixmap(
                bounds.left + 2, bounds.top + (bounds.Height() - image.height()) / 2, images->at(item.image));
        // Drawing text at a point places its baseline there, so the ascent is added to bring the
        // top of the letters to the top of the item.
        painter.drawText(QPoint(bounds.left + image.width() + OutBarGeometry::kSmallImageGap,
                             bounds.top + painter.fontMetrics().ascent()),
            item.text);
    } else {
        if (!image.isEmpty())
            painter.drawPixmap(bounds.left + (bounds.Width() - image.width()) / 2, bounds.top, images->at(item.image));
        // A QRect made from two points includes both corners, while right and bottom of the bounds
        // lie just outside, hence the -1. The wrapping matches the way ItemSizes() measures large
        // labels.
        const QRect label(QPoint(bounds.left, bounds.top + image.height() + OutBarGeometry::kLargeImageGap),
            QPoint(bounds.right - 1, bounds.bottom - 1));
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, item.text);
    }
}

// The geometry must have been built with the item sizes of this same folder, since its rectangles
// are looked up by the folder's item numbers.
void CGfxOutBarCtrl::PaintItems(
    QPainter& painter, const OutBarGeometry& geometry, int folder, const OutBarRect& bounds) const
{
    const auto& items = m_folders[std::size_t(folder)].items;
    painter.save();
    // Intersecting keeps the caller's clip, in which PaintState() has cut out the arrows.
    // Replacing it would let items paint over them.
    painter.setClipRect(geometry.InsideRect().ToQRect(), Qt::IntersectClip);
    painter.setFont(font());
    for (int item = geometry.VisibleRange().first; item < static_cast<int>(items.size()); ++item) {
        const OutBarRect rect = geometry.ItemRect(item);
        // Only an item that starts below the bounds ends the loop, so one that is partly visible
        // is still drawn and the clip cuts it off.
        if (rect.top > bounds.bottom)
            break;
        DrawItem(painter, items[std::size_t(item)], rect);
    }
    painter.restore();
}

void CGfxOutBarCtrl::DrawArrow(QPainter& painter, const OutBarRect& bounds, bool up, bool pushed) const
{
    QRect rect = bounds.ToQRect();
    painter.fillRect(rect, FaceColour(BtnFace));
    if (pushed) {
        Draw3dRect(painter, rect, FaceColour(BtnShadow), FaceColour(BtnShadow));
    } else {
        Draw3dRect(painter, rect, FaceColour(Light3D), FaceColour(DkShadow3D));
        Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), FaceColour(BtnHighlight), FaceColour(BtnShadow));
    }
    const QPoint centre = rect.center() + (pushed ? QPoint(1, 1) : QPoint());
    // For an arrow 16 wide, half is 4 and dy is -2 for up: the base lies two pixels below the
    // centre and the tip two above. For down the sign turns and so does the triangle. The minimum
    // of 2 keeps a tiny arrow visible.
    const int half = std::max(2, rect.width() / 4);
    const int dy = up ? -half / 2 : half / 2;
    const QPolygon triangle({ QPoint(centre.x() - half, centre.y() - dy), QPoint(centre.x() + half, centre.y() - dy),
        QPoint(centre.x(), centre.y() + dy) });
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
}

void CGfxOutBarCtrl::DrawHoverFrames(QPainter& painter, const OutBarGeometry& geometry) const
{
    OutBarRect folder;
    // While the pressed look of a tracked button is shown, the raised hover edge is left out, as
    // the two would contradict each other.
    if (geometry.FolderRect(m_hoverFolder, folder) && !(m_tracking == Tracking::Folder && m_trackShown)) {
        const int right = folder.right - 1;
        const int bottom = folder.bottom - 1;
        // The outer edge in dark shadow, the inner in the background colour.
        painter.setPen(FaceColour(DkShadow3D));
        painter.drawPolyline(
            QPolygon({ QPoint(folder.left, bottom), QPoint(right, bottom), QPoint(right, folder.top + 1) }));
        painter.setPen(m_backColour);
        painter.drawPolyline(QPolygon(
            { QPoint(folder.left + 1, bottom - 1), QPoint(right - 1, bottom - 1), QPoint(right - 1, folder.top + 2) }));
    }
    // The hover index is checked again here, so an index that no longer fits the open folder draws
    // no frame.
    if (!IsValidItem(m_hoverItem) || CurrentImages() == nullptr || GetFolderChild() != nullptr)
        return;
    painter.save();
    painter.setClipRect(geometry.InsideRect().ToQRect(), Qt::IntersectClip);
    // The frame lies one pixel outside the image on each side.
    const QRect frame = geometry.IconRect(m_hoverItem).ToQRect().adjusted(-1, -1, 1, 1);
    if (m_hoverFramePressed)
        Draw3dRect(painter, frame, FaceColour(DkShadow3D), FaceColour(BtnFace));
    else
        Draw3dRect(painter, frame, FaceColour(BtnFace), FaceColour(DkShadow3D));
    painter.restore();
}

void CGfxOutBarCtrl::DrawAnimItem(QPainter& painter, const OutBarGeometry& geometry) const
{
    const OutBarImageList* images = CurrentImages();
    if (m_animationPeriod <= 0 || images == nullptr || !IsValidItem(m_selectedItem) || m_selectedItem < m_firstItem
        || GetFolderChild() != nullptr)
        return;
    const OutBarRect item = geometry.ItemRect(m_selectedItem);
    const OutBarRect inside = geometry.InsideRect();
    // The image moves only when the whole item lies strictly between the top and bottom of the
    // inside rectangle. An item that touches or crosses an edge keeps the still image from
    // PaintItems().
    if (item.bottom >= inside.bottom || inside.top >= item.top)
        return;
    const CGfxOutBarItem& record = m_folders[std::size_t(m_openFolder)].items[std::size_t(m_selectedItem)];
    const QSize image = ImageSize(record);
    if (image.isEmpty())
        return;
    // The position has to match the one DrawItem() uses, because the still image drawn there is
    // erased and drawn again with the wobble offset.
    const int x = IsSmallIconView() ? item.left + 2 : item.left + (item.Width() - image.width()) / 2;
    const int y = IsSmallIconView() ? item.top + (item.Height() - image.height()) / 2 : item.top;
    // The erased area includes both corner points. For an image 32 wide it runs from x - 1 to x +
    // 33, that is 35 columns: one spare on the left and two on the right.
    painter.fillRect(
        QRect(QPoint(x - 1, y - 1), QPoint(x + image.width() + 1, y + image.height() + 1)), ItemAreaColour());
    painter.drawPixmap(x + m_animOffset.x(), y + m_animOffset.y(), images->at(record.image));
}

// Draws the bar at rest and, on the way, stores the arrow rectangles and whether they are shown,
// which HitTest() reads later.
void CGfxOutBarCtrl::PaintState(QPainter& painter)
{
    const OutBarGeometry geometry = Geometry();
    const OutBarRect inside = geometry.InsideRect();
    QWidget* child = GetFolderChild();
    painter.fillRect(
        inside.ToQRect(), child != nullptr && !PaintsItemAreaBehindChild() ? m_childFill : ItemAreaColour());
    for (int folder = 0; folder < GetFolderCount(); ++folder) {
        OutBarRect rect;
        geometry.FolderRect(folder, rect);
        DrawFolder(painter, folder, rect, m_tracking == Tracking::Folder && m_trackShown && folder == m_trackIndex);
    }
    if (GetFolderCount() > 0 && child == nullptr) {
        const auto [first, last] = geometry.VisibleRange();
        const int side = systemMetric(CxVScroll);
        m_upArrow = geometry.UpArrowRect(side);
        m_downArrow = geometry.DownArrowRect(side);
        painter.save();
        QRegion clip(rect());
        // An arrow appears only when there is something to scroll to. With ten items and a visible
        // range of 2 to 6 both are drawn; with a range of 0 to 6 only the lower one is.
        m_upArrowShown = first > 0;
        if (m_upArrowShown) {
            DrawArrow(painter, m_upArrow, true, m_upArrowPressed);
            clip -= m_upArrow.ToQRect();
        }
        m_downArrowShown = last < GetItemCount() - 1;
        if (m_downArrowShown) {
            DrawArrow(painter, m_downArrow, false, m_downArrowPressed);
            clip -= m_downArrow.ToQRect();
        }
        // The arrows are drawn first and then taken out of the clip, so the items, marks and
        // frames that follow cannot cover them.
        painter.setClipRegion(clip, Qt::IntersectClip);
        PaintItems(painter, geometry, m_openFolder, OutBarRect::FromQRect(rect()));
        PaintItemMarks(painter, geometry);
        // The wobbling image erases a margin round itself that includes the place of the hover
        // frame, so the hover frames must come after it.
        DrawAnimItem(painter, geometry);
        DrawHoverFrames(painter, geometry);
        painter.restore();
    } else {
        // With a child window or no folders there is no item to frame, so only the edge of a
        // folder button can be drawn here.
        DrawHoverFrames(painter, geometry);
    }
}

void CGfxOutBarCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_slide == nullptr) {
        PaintState(painter);
        return;
    }
    const Slide& slide = *m_slide;
    painter.drawPixmap(0, 0, slide.before);
    // The next field counts the positions already reached, so the current one is at next - 1. At 0
    // that index is out of range and value() falls back to the first position.
    const int y = slide.positions.value(slide.next - 1, slide.positions.value(0));
    const OutBarRect& inside = slide.inside;
    const int w = inside.Width();
    const int fh = slide.buttonHeight;
    // Going forward, y decreases and the new folder's button and content move up over the old
    // content. Going back, y increases and the old folder's button and content move down,
    // uncovering the new content above them.
    if (slide.forward) {
        painter.drawPixmap(
            inside.left, slide.fromButton.bottom + 1, slide.a, 0, fh, w, y - slide.fromButton.bottom - 1);
        painter.drawPixmap(inside.left, y, slide.b, 0, 0, w, inside.bottom - y + fh);
    } else {
        painter.drawPixmap(inside.left, slide.fromButton.top, slide.b, 0, 2 * fh, w, y - slide.fromButton.top - 1);
        painter.drawPixmap(inside.left, y, slide.a, 0, 0, w, inside.bottom - y);
    }
}

// Prepares the pictures and positions and starts the timer. When there is no room or no position
// it returns without a slide, and the folder then changes at once.
void CGfxOutBarCtrl::AnimateFolderScroll(int from, int to)
{
    const OutBarGeometry geometry = Geometry();
    auto slide = std::make_unique<Slide>();
    slide->inside = geometry.InsideRect();
    OutBarRect toButton;
    geometry.FolderRect(from, slide->fromButton);
    geometry.FolderRect(to, toButton);
    slide->buttonHeight = toButton.Height();
    slide->forward = to > from;
    const int w = slide->inside.Width();
    const int h = slide->inside.Height();
    const int fh = slide->buttonHeight;
    if (w <= 0 || h <= 0 || fh <= 0)
        return;
    // The bar is pictured before the change, since OpenFolder() sets the new state right after
    // this call while the slide is still to be painted.
    slide->before = grab();

    // A folder's content at an offset: its child window, or its items laid
    // out as if it were open in a bar of the inside rectangle's size.
    const auto drawContent = [&](QPainter& painter, int folder, int top) {
        if (QWidget* child = m_folders[std::size_t(folder)].child) {
            child->render(&painter, QPoint(0, top), QRegion(), QWidget::DrawChildren);
            return;
        }
        // ItemSizes() measures the open folder, so the wanted folder is made the open one for a
        // moment and the real one is put back. The geometry has no folder buttons, so the content
        // can use the full height from the given offset.
        const int open = m_openFolder;
        m_openFolder = folder;
        const OutBarGeometry content({ 0, top, w, top + h }, 0, 0, IsSmallIconView(), 0, ItemSizes(w));
        PaintItems(painter, content, folder, content.InsideRect());
        m_openFolder = open;
    };
    const auto canvas = [&](int fillTop) {
        QPixmap pixmap(w, h + 2 * fh);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The strip above fillTop stays transparent. It is one button high in the picture that
        // carries a folder button, and DrawFolder() paints over it.
        painter.fillRect(QRect(0, fillTop, w, h + 2 * fh - fillTop), m_backColour);
        return pixmap;
    };
    slide->a = canvas(slide->forward ? 0 : fh);
    slide->b = canvas(slide->forward ? fh : 0);
    {
        // The painters live in this block so that both have ended before the pictures are handed
        // on with the slide.
        QPainter a(&slide->a);
        QPainter b(&slide->b);
        a.setFont(font());
        b.setFont(font());
        if (slide->forward) {
            drawContent(a, from, 0);
            drawContent(b, to, fh);
            DrawFolder(b, to, { 0, 0, w, fh }, false);
            // The steps are one button high. With the new button at 200, a height of 20 and the
            // old button ending at 60, the positions are 180, 160, 140, 120, 100 and 80; 60 is no
            // longer below the old button.
            for (int y = toButton.top - fh; y > slide->fromButton.bottom; y -= fh)
                slide->positions.append(y);
        } else {
            drawContent(a, from, fh);
            DrawFolder(a, from, { 0, 0, w, fh }, false);
            drawContent(b, to, 0);
            // With the old button at 40, a height of 20 and the inside ending at 200, the
            // positions run from 41 to 161; 181 would be past the limit of 180.
            for (int y = slide->fromButton.top + 1; y < slide->inside.bottom - fh; y += fh)
                slide->positions.append(y);
        }
    }
    if (slide->positions.isEmpty())
        return;
    m_slide = std::move(slide);
    // The assignment above frees a slide that is still running, and start() restarts the timer for
    // the new one. The direct call then moves to the first position without waiting for a tick.
    m_slideTimer.start(m_stepDelay);
    OnSlideTimer();
}

void CGfxOutBarCtrl::OnSlideTimer()
{
    // The end is noticed one tick after the last position, so that position stays visible for a
    // full step. With six positions the call from AnimateFolderScroll() reaches the first, five
    // ticks reach the rest and the sixth tick ends the slide. Dropping m_slide makes paintEvent()
    // draw the current state again.
    if (m_slide == nullptr || m_slide->next >= m_slide->positions.size()) {
        m_slideTimer.stop();
        m_slide.reset();
        update();
        return;
    }
    ++m_slide->next;
    update();
}

} // namespace tw::ui
