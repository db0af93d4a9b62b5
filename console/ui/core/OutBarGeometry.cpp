/*
 * Works out the bar's rectangles from the client area, the folder count and the item sizes; the
 * methods are const and only read what the constructor stored. The constructor cuts the folder
 * buttons off the client area, and the items and arrows are placed in what remains. Walk adds up
 * the items above a given one, and the item, icon and label rectangles all start from its result.
 * HitTest tests points against these same rectangles, so hits follow the layout.
 */
#include "console/ui/core/OutBarGeometry.h"

#include <algorithm>

namespace tw::ui {

OutBarGeometry::OutBarGeometry(const OutBarRect& client, int folderCount, int openFolder, bool smallView,
    int firstVisible, QList<OutBarItemSize> items)
    : m_client(client)
    , m_folderCount(folderCount)
    , m_openFolder(openFolder)
    , m_smallView(smallView)
    , m_firstVisible(firstVisible)
    , m_items(std::move(items))
    , m_inside(client)
{
    // The buttons up to the open folder lie above the items, the others below. The 1 matches
    // FolderRect, which raises the upper buttons by a pixel: a client area from 0 to 300 with 4
    // folders and folder 1 open leaves 43 to 256.
    if (m_folderCount > 0) {
        m_inside.top += (m_openFolder + 1) * kFolderHeight - 1;
        m_inside.bottom -= (m_folderCount - m_openFolder - 1) * kFolderHeight;
    }
}

bool OutBarGeometry::FolderRect(int folder, OutBarRect& rect) const
{
    if (folder < 0 || folder >= m_folderCount)
        return false;
    rect.left = m_client.left;
    rect.right = m_client.right;
    // Upper buttons stack down from the top edge, lower ones up from the bottom edge. In the
    // constructor's example folder 1 ends at 43 and folder 2 starts at 256, so they meet the
    // inside rectangle exactly.
    if (folder <= m_openFolder) {
        rect.top = m_client.top + folder * kFolderHeight - 1;
        rect.bottom = m_client.top + (folder + 1) * kFolderHeight - 1;
    } else {
        rect.top = m_client.bottom - (m_folderCount - folder) * kFolderHeight;
        rect.bottom = m_client.bottom - (m_folderCount - folder - 1) * kFolderHeight;
    }
    return true;
}

QSize OutBarGeometry::WholeSize(int item) const
{
    // An item out of range gets an invalid size, -1 by -1, not 0 by 0.
    if (item < 0 || item >= m_items.size())
        return {};
    const OutBarItemSize& parts = m_items[item];
    if (m_smallView)
        return { parts.image.width() + parts.label.width() + kSmallImageGap,
            std::max(parts.image.height(), parts.label.height()) };
    // A 32 x 32 image over a 60 x 13 label gives 60 x 56. The height already holds one
    // kLargeSpacing; Walk adds another between items.
    return { std::max(parts.image.width(), parts.label.width()),
        parts.label.height() + parts.image.height() + kLargeImageGap + kLargeSpacing };
}

std::pair<int, int> OutBarGeometry::Walk(int item) const
{
    int y = m_inside.top;
    int offset = 0;
    for (int t = 0; t < item; ++t) {
        y += WholeSize(t).height() + Spacing();
        // The height of everything before the first visible item; callers subtract it so that this
        // item lands at the inside top. For an item before the first visible one the offset stays
        // 0.
        if (t + 1 == m_firstVisible)
            offset = y - m_inside.top;
    }
    return { y, offset };
}

OutBarRect OutBarGeometry::ItemRect(int item) const
{
    const auto [y, offset] = Walk(item);
    const QSize whole = WholeSize(item);
    OutBarRect rect { m_inside.left + kLeftMargin, y - offset + kTopMargin, m_inside.left + whole.width(),
        y - offset + kTopMargin + whole.height() };
    if (!m_smallView) {
        rect.left = m_inside.left;
        rect.right = m_inside.right;
    }
    return rect;
}

OutBarRect OutBarGeometry::IconRect(int item) const
{
    auto [y, offset] = Walk(item);
    y += Spacing();
    const QSize image = item >= 0 && item < m_items.size() ? m_items[item].image : QSize();
    if (m_smallView) {
        const int left = m_inside.left + 7;
        // The spacing of 10 less 5 equals kTopMargin, so the image starts level with ItemRect's
        // top.
        const int top = y - 5 - offset;
        return { left, top, left + image.width(), top + image.height() };
    }
    const int x = m_inside.left + (m_inside.Width() - image.width()) / 2;
    return { x, y - offset - 3, x + image.width(), y + image.height() - offset - 2 };
}

OutBarRect OutBarGeometry::LabelRect(int item) const
{
    auto [y, offset] = Walk(item);
    y += Spacing();
    const QSize whole = WholeSize(item);
    const int labelHeight = item >= 0 && item < m_items.size() ? m_items[item].label.height() : 0;
    const int x = m_inside.left + (m_inside.Width() - whole.width()) / 2;
    // With the 32 and 13 pixel parts of WholeSize's example, counted from the item's running top,
    // the icon covers 5 to 38 and the label 41 to 54.
    const int bottom = y + whole.height() - offset - 2 - kLargeSpacing;
    return { x, bottom - labelHeight, x + whole.width(), bottom };
}

std::pair<int, int> OutBarGeometry::VisibleRange() const
{
    const int count = static_cast<int>(m_items.size());
    for (int item = m_firstVisible; item < count; ++item) {
        // An item that is only partly inside ends the range. When even the first does not fit, the
        // answer is (first, first - 1), as for no items.
        if (ItemRect(item).bottom > m_inside.bottom)
            return { m_firstVisible, item - 1 };
    }
    return { m_firstVisible, count > m_firstVisible ? count - 1 : m_firstVisible - 1 };
}

OutBarRect OutBarGeometry::UpArrowRect(int side) const
{
    const int left = m_inside.right - side - 5;
    const int top = m_inside.top + 5;
    return { left, top, left + side, top + side };
}

OutBarRect OutBarGeometry::DownArrowRect(int side) const
{
    const int left = m_inside.right - side - 5;
    const int top = m_inside.bottom - side - 5;
    return { left, top, left + side, top + side };
}

OutBarGeometry::Hit OutBarGeometry::HitTest(
    QPoint point, int& index, const OutBarRect* upArrow, const OutBarRect* downArrow) const
{
    if (upArrow != nullptr && upArrow->Contains(point))
        return HitUpArrow;
    if (downArrow != nullptr && downArrow->Contains(point))
        return HitDownArrow;
    for (int folder = 0; folder < m_folderCount; ++folder) {
        OutBarRect rect;
        FolderRect(folder, rect);
        if (rect.Contains(point)) {
            index = folder;
            return HitFolder;
        }
    }
    if (m_folderCount == 0)
        return HitNone;
    for (int item = m_firstVisible; item < m_items.size(); ++item) {
        OutBarRect tested;
        if (m_smallView) {
            tested = ItemRect(item);
            if (tested.Contains(point)) {
                index = item;
                return HitItem;
            }
        } else {
            const OutBarRect icon = IconRect(item);
            tested = LabelRect(item);
            OutBarRect raised = tested;
            // Closes the 3 pixel gap between icon and label, so a point between them still hits
            // the item.
            raised.top -= 3;
            if (icon.Contains(point) || raised.Contains(point)) {
                index = item;
                return HitItem;
            }
        }
        // Items run downwards, so once one starts below the inside rectangle no later one needs a
        // test.
        if (tested.top > m_inside.bottom)
            return HitNone;
    }
    return HitNone;
}

} // namespace tw::ui
