#include "console/core/BufferPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace tw {
namespace buffer_pool_test {

TEST(BufferPoolTest, HandsOutAChunkFromItsFirstBlockOn)
{
    CBufferPool pool(24, 64);
    auto* first = static_cast<std::byte*>(pool.Alloc());
    auto* second = static_cast<std::byte*>(pool.Alloc());
    EXPECT_EQ(second - first, 24);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u);
    EXPECT_EQ(pool.GetAllocatedCount(), 64u);
    EXPECT_EQ(pool.GetFreeCount(), 62u);
}

TEST(BufferPoolTest, RecoversAChunkWhoseBlocksAreAllFree)
{
    CBufferPool pool(24, 64);
    pool.Free(pool.Alloc());
    EXPECT_EQ(pool.GetAllocatedCount(), 64u);
    EXPECT_EQ(pool.GetFreeCount(), 64u);

    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 64u);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
}

TEST(BufferPoolTest, KeepsAChunkWithOneBlockInUseWhole)
{
    CBufferPool pool(32, 64);
    void* kept = pool.Alloc();
    std::memcpy(kept, "still here", 11);
    pool.Free(pool.Alloc());

    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 0u);
    EXPECT_EQ(pool.GetAllocatedCount(), 64u);
    EXPECT_EQ(pool.GetFreeCount(), 63u);
    EXPECT_STREQ(static_cast<const char*>(kept), "still here");
}

TEST(BufferPoolTest, ReleasesOnlyTheFreeChunksAndKeepsTheirFreeListUsable)
{
    CBufferPool pool(24, 4);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(pool.Alloc());
    for (int i = 0; i < 4; ++i)
        pool.Free(blocks[i]); // the whole first chunk
    pool.Free(blocks[7]); // one block of the second

    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 4u);
    EXPECT_EQ(pool.GetAllocatedCount(), 4u);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(pool.Alloc(), blocks[7]);
}

TEST(BufferPoolTest, FreeAllEmptiesThePoolAndNullIsIgnored)
{
    CBufferPool pool(24, 64);
    pool.Alloc();
    pool.Free(nullptr);
    pool.FreeAll();
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    EXPECT_NE(pool.Alloc(), nullptr);
}

TEST(BufferPoolTest, CountsStayExactUnderConcurrentUse)
{
    CBufferPool pool(40, 64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool] {
            std::vector<void*> held;
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < 50; ++i)
                    held.push_back(pool.Alloc());
                for (void* block : held)
                    pool.Free(block);
                held.clear();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    const std::uint32_t allocated = pool.GetAllocatedCount();
    EXPECT_EQ(pool.GetFreeCount(), allocated);
    EXPECT_EQ(pool.Recover(allocated), allocated);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
}

TEST(BufferPoolTest, AThreadCacheHandsOutThePoolsOrderAndItsStockCountsAsFree)
{
    constexpr std::uint32_t kBlocks = 4 * CBufferPool::ThreadCache::kCapacity; // one chunk
    CBufferPool pool(24, kBlocks);
    CBufferPool::ThreadCache cache(pool);
    auto* first = static_cast<std::byte*>(cache.Alloc());
    auto* second = static_cast<std::byte*>(cache.Alloc());
    EXPECT_EQ(second - first, 24);
    EXPECT_EQ(pool.GetAllocatedCount(), kBlocks);
    EXPECT_EQ(pool.GetFreeCount(), kBlocks - 2);

    // A full stock gives half of it back; blocks in stock keep their chunk.
    std::vector<void*> held;
    for (std::uint32_t i = 0; i < CBufferPool::ThreadCache::kCapacity + 1; ++i)
        held.push_back(cache.Alloc());
    for (void* block : held)
        cache.Free(block);
    cache.Free(nullptr);
    EXPECT_EQ(pool.GetFreeCount(), kBlocks - 2);
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 0u);

    cache.Free(first);
    cache.Free(second);
    cache.Flush();
    EXPECT_EQ(pool.GetFreeCount(), kBlocks);
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), kBlocks);
}

// Blocks taken on one thread and freed on others; every thread's stock goes
// back when it ends.
TEST(BufferPoolTest, ThreadCachesGiveTheirStockBackWhenTheirThreadEnds)
{
    CBufferPool pool(40, 64);
    std::vector<void*> handedOver;
    std::thread([&] {
        CBufferPool::ThreadCache cache(pool);
        for (int i = 0; i < 1000; ++i)
            handedOver.push_back(cache.Alloc());
    }).join();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, &handedOver, t] {
            CBufferPool::ThreadCache cache(pool);
            std::vector<void*> held;
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < 50; ++i)
                    held.push_back(cache.Alloc());
                for (void* block : held)
                    cache.Free(block);
                held.clear();
            }
            for (std::size_t i = std::size_t(t); i < handedOver.size(); i += 4)
                cache.Free(handedOver[i]);
        });
    }
    for (auto& thread : threads)
        thread.join();
    const std::uint32_t allocated = pool.GetAllocatedCount();
    EXPECT_EQ(pool.GetFreeCount(), allocated);
    EXPECT_EQ(pool.Recover(allocated), allocated);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
}

} // namespace buffer_pool_test
} // namespace tw
