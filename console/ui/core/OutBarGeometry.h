#pragma once
// Where the outlook bar's folder buttons, items, images and labels lie, and
// what a point hits. Pure: the caller measures the images and labels of the
// open folder's items and hands their sizes in.
//
// Rectangles have exclusive right and bottom edges, like the bar's own
// arithmetic; Contains takes left <= x < right and top <= y < bottom.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <utility>

namespace tw::ui {

struct OutBarRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(QPoint point) const
    {
        return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
    }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    static OutBarRect FromQRect(const QRect& rect)
    {
        return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
    }
    friend bool operator==(const OutBarRect&, const OutBarRect&) = default;
};

// The measured parts of one item: its image and its label.
struct OutBarItemSize {
    QSize image;
    QSize label;
};

class OutBarGeometry {
public:
    static constexpr int kFolderHeight = 22;
    static constexpr int kSmallImageGap = 6;
    static constexpr int kLargeImageGap = 3;
    static constexpr int kSmallSpacing = 10;
    static constexpr int kLargeSpacing = 8;
    static constexpr int kLeftMargin = 5;
    static constexpr int kTopMargin = 5;

    // What HitTest answers.
    enum Hit { HitNone = -1, HitFolder = 0, HitItem = 1, HitUpArrow = 2, HitDownArrow = 3 };

    // `items` are the sizes of the open folder's items, in order.
    OutBarGeometry(const OutBarRect& client, int folderCount, int openFolder, bool smallView, int firstVisible,
        QList<OutBarItemSize> items);

    // False (and `rect` unchanged) for a folder outside 0..count-1.
    bool FolderRect(int folder, OutBarRect& rect) const;
    // The client area less the folder buttons above and below the open folder.
    OutBarRect InsideRect() const { return m_inside; }

    // The whole size of an item: image and label side by side (small view)
    // or one above the other (large view).
    QSize WholeSize(int item) const;
    OutBarRect ItemRect(int item) const;
    OutBarRect IconRect(int item) const;
    // The label's rectangle in the large view.
    OutBarRect LabelRect(int item) const;
    // First and last item shown; (first, first - 1) for a folder without items.
    std::pair<int, int> VisibleRange() const;

    // The scroll arrows: squares of `side` in the inside rectangle's right corners.
    OutBarRect UpArrowRect(int side) const;
    OutBarRect DownArrowRect(int side) const;

    // Arrows first (a null arrow is not shown), then folder buttons, then
    // the items from the first visible one; `index` gets the folder or item.
    Hit HitTest(QPoint point, int& index, const OutBarRect* upArrow, const OutBarRect* downArrow) const;

private:
    int Spacing() const { return m_smallView ? kSmallSpacing : kLargeSpacing; }
    // The running top of the item and the scroll offset of the first visible one.
    std::pair<int, int> Walk(int item) const;

    OutBarRect m_client;
    int m_folderCount;
    int m_openFolder;
    bool m_smallView;
    int m_firstVisible;
    QList<OutBarItemSize> m_items;
    OutBarRect m_inside;
};

} // namespace tw::ui
