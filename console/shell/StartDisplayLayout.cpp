/*
 * Works out two panes side by side: CorrectPaneWidths may replace the requested widths by that of
 * a child in the top left corner, and TwoPaneLayout turns widths into rectangles, a single 0
 * meaning the rest of the client width.
 */
#include "console/shell/StartDisplayLayout.h"

namespace tw::shell {

namespace {

QRect edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

PaneWidths CorrectPaneWidths(
    const PaneWidths& requested, const QRect& clientArea, const QRect& activeChild, const QSize& edge)
{
    const bool fillsLeft = activeChild.left() == clientArea.left() + edge.width()
        && activeChild.top() == clientArea.top() + edge.height();
    // More than three quarters: of a height of 100, 76 passes and 75 does not.
    if (fillsLeft && qint64(activeChild.height()) * 4 > qint64(clientArea.height()) * 3)
        return { activeChild.width() + edge.width(), 0 };
    return requested;
}

TwoPanes TwoPaneLayout(const QSize& client, const QSize& edge, const PaneWidths& widths)
{
    const int fullWidth = client.width();
    const int w = fullWidth - 2 * edge.width();
    const int h = client.height() - 2 * edge.height();
    TwoPanes panes { edges(0, 0, w / 2, h), edges(w / 2, 0, w, h) };
    if (widths.left == widths.right)
        return panes;
    const qint64 left = widths.left != 0 ? widths.left : qint64(fullWidth) - widths.right;
    const qint64 right = widths.right != 0 ? widths.right : qint64(fullWidth) - widths.left;
    // Widths come from agents' texts: a sum of nought or less has no proportion.
    if (left + right <= 0)
        return panes;
    // Client width 1000, edge 2, widths 300 and 0: right becomes 700 and divide 298. QRect's right
    // edge is inclusive, so the left pane ends at 297 and the panes meet without overlap.
    const int divide = static_cast<int>(qint64(fullWidth) * left / (left + right)) - edge.width();
    panes.left.setRight(divide - 1);
    panes.right.setLeft(divide);
    return panes;
}

} // namespace tw::shell
