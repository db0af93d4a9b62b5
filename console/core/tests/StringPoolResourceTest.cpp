/*
 * Checks that the memory resource over the string pools serves small requests from pool blocks and
 * the rest from the heap, and that the blocks come back. The tests judge this from outside, by the
 * blocks the pools count as in use, so they rely on the fixture to start at zero.
 */
#include "console/core/StringPoolResource.h"

#include "console/core/BufferPool.h"
#include "console/core/StringBufferPools.h"
#include "console/core/tests/RecoveredStringPools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace string_pool_resource_test {

// Requests served by the heap do not show in this sum, which is how the tests tell the two apart.
std::uint32_t blocksInUse()
{
    std::uint32_t inUse = 0;
    for (int i = 0; i < kStringPoolCount; ++i)
        inUse += GetStringPool(i).GetAllocatedCount() - GetStringPool(i).GetFreeCount();
    return inUse;
}

using StringPoolResourceTest = test::RecoveredStringPools;

TEST_F(StringPoolResourceTest, ShortStringsTakeBlocksFromTheStringPools)
{
    {
        std::pmr::u16string cell(u"a cell text longer than the inline buffer", GetStringPoolResource());
        EXPECT_EQ(blocksInUse(), 1u);
    }
    EXPECT_EQ(blocksInUse(), 0u);
    QStringList report;
    RecoverStringBuffersReport(report);
    EXPECT_TRUE(report.filter(QStringLiteral("Recovered = 64")).size() == 1) << report.join(u'\n').toStdString();
}

TEST_F(StringPoolResourceTest, LargeAndOverAlignedRequestsGoToTheHeap)
{
    std::pmr::memory_resource* resource = GetStringPoolResource();
    void* large = resource->allocate(1041, 8);
    void* aligned = resource->allocate(64, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    EXPECT_EQ(blocksInUse(), 0u);
    resource->deallocate(large, 1041, 8);
    resource->deallocate(aligned, 64, 64);

    // 1040 bytes is the largest request a pool takes; the 1041 above was one too many.
    void* largest = resource->allocate(1040, 8);
    EXPECT_EQ(GetStringPool(kStringPoolCount - 1).GetAllocatedCount(), 64u);
    resource->deallocate(largest, 1040, 8);
}

TEST_F(StringPoolResourceTest, ContainersOfCellsGiveEveryBlockBack)
{
    {
        std::pmr::vector<std::pmr::u16string> cells(GetStringPoolResource());
        // Lengths run from 8 to 67. With libstdc++, up to 7 characters of char16_t fit inside the
        // string itself, so each of the 5000 cells needs a block. The vector hands its resource on
        // to the cells it builds.
        for (int i = 0; i < 5000; ++i)
            cells.emplace_back(std::size_t(8 + i % 60), u'x');
        EXPECT_GE(blocksInUse(), 5000u);
    }
    EXPECT_EQ(blocksInUse(), 0u);
    RecoverStringBuffers();
    for (int i = 0; i < kStringPoolCount; ++i)
        EXPECT_EQ(GetStringPool(i).GetAllocatedCount(), 0u) << "pool " << i;
}

TEST_F(StringPoolResourceTest, IsEqualOnlyToItself)
{
    EXPECT_TRUE(GetStringPoolResource()->is_equal(*GetStringPoolResource()));
    EXPECT_FALSE(GetStringPoolResource()->is_equal(*std::pmr::new_delete_resource()));
}

} // namespace string_pool_resource_test
} // namespace tw
