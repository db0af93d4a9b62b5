#include "console/ui/core/HeaderReorder.h"

#include <gtest/gtest.h>

namespace header_reorder_test {

using namespace tw::ui;

TEST(HeaderReorder, DropPositionsOfOwnAndNextPositionMeanNoMove)
{
    const struct {
        int hit;
        bool right;
        int dragged;
        int expected;
    } cases[] = {
        { 1, false, 1, -1 }, // own column, left half
        { 1, true, 1, -1 }, // own column, right half: the next position
        { 2, false, 1, -1 }, // next column, left half
        { 2, true, 1, 3 }, { 0, false, 1, 0 }, { 0, true, 1, -1 },
        { 3, true, 1, 4 }, // right half of the last of four: the count
        { -1, false, 1, -1 }, // no column under the pointer
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeaderDropPosition(c.hit, c.right, c.dragged), c.expected) << c.hit << c.right << c.dragged;
}

TEST(HeaderReorder, EveryDropPositionOfEveryColumn)
{
    const QList<int> order = { 10, 11, 12, 13 };
    const struct {
        int from;
        int to;
        QList<int> expected;
    } cases[] = {
        { 0, 0, { 10, 11, 12, 13 } },
        { 0, 1, { 10, 11, 12, 13 } },
        { 0, 2, { 11, 10, 12, 13 } },
        { 0, 3, { 11, 12, 10, 13 } },
        { 0, 4, { 11, 12, 13, 10 } },
        { 2, 0, { 12, 10, 11, 13 } },
        { 2, 1, { 10, 12, 11, 13 } },
        { 2, 2, { 10, 11, 12, 13 } },
        { 2, 3, { 10, 11, 12, 13 } },
        { 2, 4, { 10, 11, 13, 12 } },
        { 3, 0, { 13, 10, 11, 12 } },
        { 3, 4, { 10, 11, 12, 13 } },
        { 4, 0, { 10, 11, 12, 13 } }, // out of range: unchanged
        { 0, 5, { 10, 11, 12, 13 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReorderAfterDrop(order, c.from, c.to), c.expected) << c.from << " to " << c.to;
}

} // namespace header_reorder_test
