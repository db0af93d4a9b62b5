/*
 * Sets two known masks in turn and checks that processUmask() reports each.
 */
#include "platform/posix/ProcessUmask.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tw {

TEST(ProcessUmaskTest, ReadsTheMaskAndLeavesItAsItIs)
{
    const mode_t old = ::umask(027);
    const mode_t first = processUmask();
    ::umask(002);
    const mode_t second = processUmask();
    // Restores the old mask and returns the one processUmask() left.
    const mode_t still = ::umask(old);
    EXPECT_EQ(first, 027u);
    EXPECT_EQ(second, 002u);
    EXPECT_EQ(still, 002u);
}

} // namespace tw
