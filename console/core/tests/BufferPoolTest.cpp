/*
 * Checks a pool that allocates memory in chunks of equal blocks, and the thread caches that work
 * in front of it. The tests take blocks, free them through the pool or a cache, and compare the
 * allocated and free counts, which are in blocks, not chunks or bytes. Recover gives back chunks
 * that are wholly free and returns the number of blocks released, so it changes both counts. A
 * cache keeps a stock of its own until it is flushed or destroyed, so tests that expect all memory
 * to go end or flush it first. The threaded tests join before they read the counts.
 */
#include "console/core/BufferPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {
namespace buffer_pool_test {

// Takes 50 blocks from `source` (the pool or a thread's cache) and frees
// them, 200 times over.
template <class Source> void TakeAndFreeBlocks(Source& source)
{
    std::vector<void*> held;
    for (int round = 0; round < 200; ++round) {
        // From the second round on, freed blocks are taken again, so reuse is exercised as well as
        // first allocation.
        for (int i = 0; i < 50; ++i)
            held.push_back(source.Alloc());
        for (void* block : held)
            source.Free(block);
        held.clear();
    }
}

// Every block the pool has allocated is free again, and all of them recover.
void ExpectEveryBlockBack(CBufferPool& pool)
{
    // Read before Recover, which lowers this count. It isn't a fixed number, because how many
    // chunks concurrent callers need depends on how their rounds overlap.
    const std::uint32_t allocated = pool.GetAllocatedCount();
    EXPECT_EQ(pool.GetFreeCount(), allocated);
    EXPECT_EQ(pool.Recover(allocated), allocated);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
}

TEST(BufferPoolTest, HandsOutAChunkFromItsFirstBlockOn)
{
    CBufferPool pool(24, 64);
    auto* first = static_cast<std::byte*>(pool.Alloc());
    auto* second = static_cast<std::byte*>(pool.Alloc());
    // Neighbouring blocks lie exactly one block size apart, so there is no header between them. As
    // 24 is a multiple of 8, an aligned first block keeps the following ones aligned too.
    EXPECT_EQ(second - first, 24);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u);
    EXPECT_EQ(pool.GetAllocatedCount(), 64u);
    EXPECT_EQ(pool.GetFreeCount(), 62u);
}

TEST(BufferPoolTest, RecoversAChunkWhoseBlocksAreAllFree)
{
    CBufferPool pool(24, 64);
    // One block is enough to allocate the whole chunk of 64. The 63 blocks never handed out count
    // as free, so the free count below is 64, not 1.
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
    // Ten characters and the terminating null make 11 bytes. The text shows later that Recover
    // left the used block's memory alone.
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
    // Eight blocks fill two chunks of four: 0 to 3 lie in the first, 4 to 7 in the second.
    for (int i = 0; i < 8; ++i)
        blocks.push_back(pool.Alloc());
    for (int i = 0; i < 4; ++i)
        pool.Free(blocks[i]); // the whole first chunk
    pool.Free(blocks[7]); // one block of the second

    // Five blocks are free, but only the first chunk is wholly free, so four go and one stays.
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 4u);
    EXPECT_EQ(pool.GetAllocatedCount(), 4u);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    // blocks[7] is the one free block left. Any other result would mean that the free list still
    // led into the released chunk or had lost its remaining entry.
    EXPECT_EQ(pool.Alloc(), blocks[7]);
}

TEST(BufferPoolTest, FreeAllEmptiesThePoolAndNullIsIgnored)
{
    CBufferPool pool(24, 64);
    pool.Alloc();
    pool.Free(nullptr);
    // One block is still out here. FreeAll drops its chunk all the same, so pointers taken earlier
    // must not be used afterwards; the pool itself can allocate again.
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
        threads.emplace_back([&pool] { TakeAndFreeBlocks(pool); });
    }
    for (auto& thread : threads)
        thread.join();
    ExpectEveryBlockBack(pool);
}

TEST(BufferPoolTest, AThreadCacheHandsOutItsChunksInOrderAndItsFreeBlocksCountAsFree)
{
    constexpr std::uint32_t kBlocks = 256; // one chunk
    CBufferPool pool(24, kBlocks);
    CBufferPool::ThreadCache cache(pool);
    auto* first = static_cast<std::byte*>(cache.Alloc());
    auto* second = static_cast<std::byte*>(cache.Alloc());
    EXPECT_EQ(second - first, 24);
    EXPECT_EQ(pool.GetAllocatedCount(), kBlocks);
    EXPECT_EQ(pool.GetFreeCount(), kBlocks - 2);

    std::vector<void*> held;
    for (int i = 0; i < 65; ++i)
        held.push_back(cache.Alloc());
    for (void* block : held)
        cache.Free(block);
    cache.Free(nullptr);
    // The 65 blocks are back in the cache, and those count as free in the pool. Only first and
    // second are still out: 256 - 2 = 254.
    EXPECT_EQ(pool.GetFreeCount(), kBlocks - 2);
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 0u);

    // The chunk a cache in use hands out from stays with it; given back, it goes.
    cache.Free(first);
    cache.Free(second);
    EXPECT_EQ(pool.GetFreeCount(), kBlocks);
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 0u);
    cache.Flush();
    EXPECT_EQ(pool.GetFreeCount(), kBlocks);
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), kBlocks);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
}

TEST(BufferPoolTest, RecoveryReleasesTheFreeChunksOfACacheInUseButTheOneItHandsOutFrom)
{
    CBufferPool pool(24, 64);
    CBufferPool::ThreadCache cache(pool);
    std::vector<void*> held;
    // 256 blocks use up four chunks of 64, so the last one, kept below, lies in the chunk the
    // cache handed out from last.
    for (int i = 0; i < 4 * 64; ++i)
        held.push_back(cache.Alloc());
    void* kept = held.back();
    held.pop_back();
    for (void* block : held)
        cache.Free(block);
    EXPECT_EQ(pool.GetFreeCount(), 4 * 64u - 1);

    // Three chunks are wholly free and go, 192 blocks. The fourth stays with 63 free blocks and
    // the kept one.
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 3 * 64u);
    EXPECT_EQ(pool.GetAllocatedCount(), 64u);
    EXPECT_EQ(pool.GetFreeCount(), 63u);
    // The cache goes on from its chunk.
    cache.Free(cache.Alloc());
    EXPECT_EQ(pool.GetAllocatedCount(), 64u);
    cache.Free(kept);
    cache.Flush();
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 64u);
}

// Two threads, each with its cache, hand their blocks to each other and free
// the other's; a block is never handed out twice and none is lost.
TEST(BufferPoolTest, TwoThreadsFreeEachOthersBlocksAMillionTimesWithoutLoss)
{
    constexpr int kPerThread = 1'000'000;
    constexpr std::size_t kBatch = 500;
    CBufferPool pool(40, 64);
    struct Mailbox {
        // Guards batches; changed is notified when a batch is added. Each thread reads the mailbox
        // at its own index and fills the other's.
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::vector<std::uint64_t*>> batches;
    };
    Mailbox mailboxes[2];
    std::atomic<int> damaged = 0;

    auto run = [&](int self) {
        CBufferPool::ThreadCache cache(pool);
        Mailbox& mine = mailboxes[self];
        Mailbox& theirs = mailboxes[1 - self];
        // The upper 32 bits tell the sender, 1 or 2, and the lower 32 hold the block's running
        // number, which stays below 1,000,000 and can't reach the tag.
        const std::uint64_t tag = std::uint64_t(self + 1) << 32;
        int sent = 0;
        int received = 0;
        while (sent < kPerThread || received < kPerThread) {
            if (sent < kPerThread) {
                std::vector<std::uint64_t*> batch;
                for (std::size_t i = 0; i < kBatch; ++i, ++sent) {
                    auto* block = static_cast<std::uint64_t*>(cache.Alloc());
                    // Five 64-bit words fill all 40 bytes, so a block handed out twice would show
                    // up wherever it was overwritten.
                    for (int word = 0; word < 5; ++word)
                        block[word] = tag | std::uint64_t(sent);
                    batch.push_back(block);
                }
                std::lock_guard lock(theirs.lock);
                theirs.batches.push_back(std::move(batch));
                theirs.changed.notify_one();
            }
            std::vector<std::uint64_t*> batch;
            {
                std::unique_lock lock(mine.lock);
                // A thread waits only when it has nothing left to send. The outer loop then
                // guarantees that received is still short, so another batch is due and the wait
                // ends.
                if (sent >= kPerThread)
                    mine.changed.wait(lock, [&] { return !mine.batches.empty(); });
                if (mine.batches.empty())
                    continue;
                // Moved out under the lock, so that checking and freeing the blocks doesn't hold
                // up the sender.
                batch = std::move(mine.batches.front());
                mine.batches.pop_front();
            }
            // The other thread's tag: self 0 expects 2, self 1 expects 1.
            const std::uint64_t otherTag = std::uint64_t(2 - self) << 32;
            for (std::uint64_t* block : batch) {
                for (int word = 0; word < 5; ++word) {
                    // Batches arrive in the order they were sent, so the running number must equal
                    // the count received so far.
                    if (block[word] != (otherTag | std::uint64_t(received)))
                        ++damaged;
                }
                ++received;
                cache.Free(block);
            }
        }
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    // Each cache is destroyed as run returns, so after both joins the stocks are back in the pool
    // and the counts are final.
    first.join();
    second.join();

    EXPECT_EQ(damaged.load(), 0);
    const std::uint32_t allocated = pool.GetAllocatedCount();
    EXPECT_GT(allocated, 0u);
    EXPECT_EQ(pool.GetFreeCount(), allocated);
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), allocated);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
}

// A block taken through the pool goes back through a cache, and the other way.
TEST(BufferPoolTest, PoolAndCacheBlocksGoBackWhicheverWayTheyAreFreed)
{
    CBufferPool pool(32, 64);
    void* fromPool = pool.Alloc();
    void* fromCache = nullptr;
    {
        CBufferPool::ThreadCache cache(pool);
        fromCache = cache.Alloc();
        cache.Free(fromPool);
    }
    pool.Free(fromCache);
    // The pool's block and the cache's block came from separate chunks, 2 * 64 in all.
    EXPECT_EQ(pool.GetAllocatedCount(), 128u);
    EXPECT_EQ(pool.GetFreeCount(), 128u);
    EXPECT_EQ(pool.Recover(pool.GetFreeCount()), 128u);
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
            TakeAndFreeBlocks(cache);
            // Each thread frees every fourth block from its own start, 250 each and none twice.
            // The vector is only read while the threads run, so it needs no lock.
            for (std::size_t i = std::size_t(t); i < handedOver.size(); i += 4)
                cache.Free(handedOver[i]);
        });
    }
    for (auto& thread : threads)
        thread.join();
    ExpectEveryBlockBack(pool);
}

} // namespace buffer_pool_test
} // namespace tw
