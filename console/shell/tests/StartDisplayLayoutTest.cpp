// The pane arithmetic of started displays.

#include "console/shell/StartDisplayLayout.h"

#include <gtest/gtest.h>

namespace tw::shell {
namespace start_display_layout_test {

// Taken off both sides of the client area: 800 - 2 * 2 = 796 wide and 600 - 2 * 2 = 596 high.
const QSize kEdge(2, 2);

struct PaneCase {
    const char* name;
    PaneWidths widths;
    int leftRight; // the left pane's right edge (exclusive)
    int rightLeft; // the right pane's left edge
};

TEST(StartDisplayLayoutTest, TwoPanesInAClientArea800Wide)
{
    // The expected edges equal a split of the full 800 less one edge of 2. Three to one gives 800
    // * 300 / 400 - 2 = 598, and a lone left width of 200 gives 198. Widths of 5 and -5 add up to
    // zero, so they offer no ratio and halves are used.
    const QSize client(800, 600);
    // w = 796, h = 596; halves at 398.
    const PaneCase cases[] = {
        { "NoWidthsGiveHalves", { 0, 0 }, 398, 398 },
        { "EqualWidthsGiveHalves", { 50, 50 }, 398, 398 },
        { "ThreeToOne", { 300, 100 }, 598, 598 },
        { "MissingLeftIsTheRest", { 0, 200 }, 598, 598 },
        { "MissingRightIsTheRest", { 200, 0 }, 198, 198 },
        { "NoProportionGivesHalves", { 5, -5 }, 398, 398 },
    };
    for (const PaneCase& c : cases) {
        const TwoPanes panes = TwoPaneLayout(client, kEdge, c.widths);
        EXPECT_EQ(panes.left.left(), 0) << c.name;
        // Adds x and width because QRect::right() is one less than the exclusive edge.
        EXPECT_EQ(panes.left.x() + panes.left.width(), c.leftRight) << c.name;
        EXPECT_EQ(panes.right.left(), c.rightLeft) << c.name;
        EXPECT_EQ(panes.right.x() + panes.right.width(), 796) << c.name;
        EXPECT_EQ(panes.left.height(), 596) << c.name;
        EXPECT_EQ(panes.right.top(), 0) << c.name;
    }
}

TEST(StartDisplayLayoutTest, AChildFillingTheLeftSideKeepsItsWidth)
{
    // The client area does not start at zero, so a child one edge inside its corner is at (12,
    // 22).
    const QRect client(10, 20, 800, 600);
    const PaneWidths requested { 300, 100 };
    const struct {
        const char* name;
        QRect child;
        // A filling child of 500 yields 502 and 0: the edge is added, and zero leaves the rest to
        // the right pane. A height of 451 qualifies and 450, three quarters of 600, does not. The
        // other cases each break one condition and keep the requested widths.
        PaneWidths expected;
    } cases[] = {
        { "FillsTheLeft", QRect(12, 22, 500, 451), { 502, 0 } },
        { "NotTallEnough", QRect(12, 22, 500, 450), requested },
        { "NotAtTheEdge", QRect(13, 22, 500, 590), requested },
        { "BelowTheTop", QRect(12, 30, 500, 590), requested },
    };
    for (const auto& c : cases) {
        const PaneWidths corrected = CorrectPaneWidths(requested, client, c.child, kEdge);
        EXPECT_EQ(corrected.left, c.expected.left) << c.name;
        EXPECT_EQ(corrected.right, c.expected.right) << c.name;
    }
}

} // namespace start_display_layout_test
} // namespace tw::shell
