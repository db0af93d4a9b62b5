// The saved-display record's option mask and the refresh interval's cap.

#include "console/display/CSavedDisplay.h"
#include "console/display/RefreshInterval.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace csaved_display_test {

TEST(CSavedDisplayTest, TheOptionMaskAppliesAFieldOnlyWhenItsCharacterIsOne)
{
    CSavedDisplay saved;
    EXPECT_FALSE(saved.IsOptionSet(CSavedDisplay::Agents));
    // An option's code is its position in the mask: the ones are at 2 and 4, the spaces at 1 and 3
    // count as not set. Codes 5 and 28 lie past the end of this short mask, -1 and 29 outside the
    // valid range.
    saved.SetOptionMask(QStringLiteral("0 1 1"));
    struct Case {
        int code;
        bool set;
    };
    for (const Case& item : { Case { 0, false }, Case { 1, false }, Case { 2, true }, Case { 3, false },
             Case { 4, true }, Case { 5, false }, Case { 28, false }, Case { -1, false }, Case { 29, false } })
        EXPECT_EQ(saved.IsOptionSet(item.code), item.set) << item.code;

    // Setting one pads the mask with '0' to its 29 characters.
    saved.SetOption(CSavedDisplay::SuppressInitialRefresh, true);
    EXPECT_EQ(saved.GetOptionMask(), QStringLiteral("0 1 1000000000000000000000001"));
    // Setting and clearing an option leaves a '0' in its place, and code 29 must be ignored rather
    // than lengthen the mask.
    saved.SetOption(CSavedDisplay::Zoom, true);
    saved.SetOption(CSavedDisplay::Zoom, false);
    saved.SetOption(29, true);
    EXPECT_EQ(saved.GetOptionMask(), QStringLiteral("0 1 1000000000000000000000001"));
    saved.SetAllOptions();
    EXPECT_EQ(saved.GetOptionMask(), QString(29, u'1'));
}

TEST(CSavedDisplayTest, TheRefreshIntervalIsCapped)
{
    struct Case {
        std::int64_t seconds;
        std::uint32_t kept;
    };
    // The last case has 32 zero low bits: narrowed before the cap it would give 0 instead of
    // 999,999. Negative values become 0.
    for (const Case& item : { Case { 0, 0 }, Case { 60, 60 }, Case { 999'999, 999'999 }, Case { 1'000'000, 999'999 },
             Case { -5, 0 }, Case { std::int64_t(1) << 40, 999'999 } })
        EXPECT_EQ(CapRefreshInterval(item.seconds), item.kept) << item.seconds;
}

} // namespace csaved_display_test
} // namespace tw::display
