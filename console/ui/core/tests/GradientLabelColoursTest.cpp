/*
 * Checks the colour computed for each pixel column of a gradient label, including widths of zero
 * and below.
 */
#include "console/ui/core/GradientLabelColours.h"

#include <gtest/gtest.h>

namespace gradient_label_colours_test {

using namespace tw::ui;
using tw::syscolors::Rgb;

TEST(GradientLabelColours, ColumnsTruncateTheRunningValues)
{
    const QList<Rgb> columns = GradientLabelColumns(128, { 0, 128, 128 }, { 128, 0, 128 });
    ASSERT_EQ(columns.size(), 128);
    EXPECT_EQ(columns[0], (Rgb { 0, 128, 128 }));
    EXPECT_EQ(columns[1], (Rgb { 1, 127, 128 }));
    // The step is the difference divided by the width, so the last column stops one step short of
    // the end colour: 127 instead of 128.
    EXPECT_EQ(columns[127], (Rgb { 127, 1, 128 }));
    // Steps that are not whole: 10 / 3 per column.
    const QList<Rgb> thirds = GradientLabelColumns(3, { 0, 0, 0 }, { 10, 10, 10 });
    // The running value is cut only for output: 6.67 gives 6.
    EXPECT_EQ(thirds, (QList<Rgb> { { 0, 0, 0 }, { 3, 3, 3 }, { 6, 6, 6 } }));
    EXPECT_TRUE(GradientLabelColumns(0, {}, {}).isEmpty());
    EXPECT_TRUE(GradientLabelColumns(-4, {}, {}).isEmpty());
}

} // namespace gradient_label_colours_test
