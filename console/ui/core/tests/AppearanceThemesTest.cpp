#include "console/ui/core/AppearanceThemes.h"

#include <gtest/gtest.h>

namespace appearance_themes_test {

using namespace tw::ui;

struct Row {
    int index;
    ThemeValues values;
};

TEST(AppearanceThemes, EveryIndexGivesItsKitValues)
{
    const Row rows[] = {
        { 0, { 0, 2, 0, 0 } },
        { 1, { 1, 0, 1, 1 } },
        { 2, { 2, 0, 2, 2 } },
        { 3, { 3, 0, 3, 3 } },
        { 4, { 4, 0, 4, 6 } },
        { 5, { 5, 0, 5, 10 } },
        // Outside 0 to 5: the values of "Office 2003".
        { 6, { 2, 0, 2, 2 } },
        { -1, { 2, 0, 2, 2 } },
        { 520, { 2, 0, 2, 2 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const ThemeValues values = ThemeValuesFor(row.index);
        EXPECT_EQ(values, row.values);
        // The forcing value always differs, so the controls re-read the theme.
        EXPECT_NE(values.controlsForcing, values.controlsFinal);
    }
}

} // namespace appearance_themes_test
