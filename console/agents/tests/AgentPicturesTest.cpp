/*
 * Checks AgentPicture at the codes where its result changes step, and two entries of the bitmap
 * table.
 */
#include "console/agents/AgentPictures.h"

#include <gtest/gtest.h>

namespace tw::connections {
namespace agent_pictures_test {

TEST(AgentPictures, EachIconCodeHasItsPlaceInTheImageList)
{
    struct Case {
        std::uint32_t icon;
        int picture;
    };
    // Codes 0, 4, 25 and 29 gain 2, codes 6 and 24 gain 1; the others give 0.
    static constexpr Case kCases[]
        = { { 0, 2 }, { 4, 6 }, { 5, 0 }, { 6, 7 }, { 24, 25 }, { 25, 27 }, { 29, 31 }, { 30, 0 }, { 0xFFFFFFFF, 0 } };
    for (const Case& test : kCases)
        EXPECT_EQ(AgentPicture(test.icon), test.picture) << test.icon;
    EXPECT_EQ(kAgentBitmaps[kGroupPicture], 135);
    EXPECT_EQ(kAgentBitmaps[kDisabledAgentPicture], 980);
}

} // namespace agent_pictures_test
} // namespace tw::connections
