#pragma once
// A fixed-block allocator with its own lock.
//
// Blocks of one size are fetched from the heap in chunks (a link word followed
// by the blocks) and kept on a free list threaded through each free block's
// first word. Blocks are 8-byte aligned. Every operation takes the pool's
// lock; none holds another pool's lock, so pools may be used from any thread.
//
// A ThreadCache in front of a pool keeps a small stock of free blocks for one
// thread, so that most of that thread's allocations and frees take no lock.

#include "console/core/CritSec.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace tw {

class CBufferPool {
public:
    // blockSize: bytes per block, a multiple of 8. blocksPerChunk: at least 1.
    CBufferPool(std::uint32_t blockSize, std::uint32_t blocksPerChunk);
    ~CBufferPool(); // releases every chunk; blocks still in use become invalid
    CBufferPool(const CBufferPool&) = delete;
    CBufferPool& operator=(const CBufferPool&) = delete;

    // A free block, fetching a new chunk when none is free; the chunk's first
    // block is handed out first. Throws std::bad_alloc when the heap refuses.
    void* Alloc();
    // Gives a block of this pool back; null is ignored.
    void Free(void* block);
    // Releases every chunk and empties both lists. No thread cache may hold
    // blocks then: they would become invalid like blocks in use.
    void FreeAll();

    // Blocks obtained from the heap, in use or free. Blocks in the stock of a
    // thread cache count as free.
    std::uint32_t GetAllocatedCount() const;
    std::uint32_t GetFreeCount() const;
    // Releases every chunk whose blocks are all on the pool's free list and
    // returns the number of blocks released; a block in a thread cache's stock
    // keeps its chunk. freeCount only sizes the work set: pass the current
    // free count. Blocks in use never move.
    std::uint32_t Recover(std::uint32_t freeCount);

    // One thread's stock of up to kCapacity free blocks of a pool. Alloc takes
    // from the stock and Free adds to it; only an empty or a full stock takes
    // the pool's lock, to move half a stock at once. The destructor gives the
    // stock back. Used by its own thread only; the pool must outlive it.
    class ThreadCache {
    public:
        static constexpr std::uint32_t kCapacity = 64;

        explicit ThreadCache(CBufferPool& pool);
        ~ThreadCache();
        ThreadCache(const ThreadCache&) = delete;
        ThreadCache& operator=(const ThreadCache&) = delete;

        void* Alloc();
        // A block of this cache's pool; null is ignored.
        void Free(void* block);
        // Gives the whole stock back to the pool.
        void Flush();

    private:
        friend class CBufferPool;
        void setCount(std::uint32_t count) { m_count.store(count, std::memory_order_relaxed); }
        std::uint32_t count() const { return m_count.load(std::memory_order_relaxed); }

        CBufferPool& m_pool;
        std::array<void*, kCapacity> m_blocks {};
        // Written by the owning thread only; read by the pool's figures.
        std::atomic<std::uint32_t> m_count = 0;
        ThreadCache* m_next = nullptr; // guarded by the pool's lock
        ThreadCache* m_previous = nullptr; // guarded by the pool's lock
    };

    std::uint32_t GetBlockSize() const { return m_blockSize; }
    std::uint32_t GetBlocksPerChunk() const { return m_blocksPerChunk; }

private:
    struct Chunk {
        Chunk* next;
    };
    struct FreeBlock {
        FreeBlock* next;
    };

    void* blockAt(Chunk* chunk, std::uint32_t index) const;
    void* allocLocked();
    void freeLocked(void* block);
    void releaseChunks();
    // Fills an empty stock with `count` blocks; gives the first `count`
    // blocks of a stock back.
    void takeBlocks(ThreadCache& cache, std::uint32_t count);
    void giveBlocks(ThreadCache& cache, std::uint32_t count);
    void attach(ThreadCache& cache);
    void detach(ThreadCache& cache);

    const std::uint32_t m_blockSize;
    const std::uint32_t m_blocksPerChunk;
    mutable CCritSec m_lock;
    Chunk* m_chunks = nullptr; // guarded by m_lock
    FreeBlock* m_free = nullptr; // guarded by m_lock
    std::uint32_t m_chunkCount = 0; // guarded by m_lock
    std::uint32_t m_freeCount = 0; // guarded by m_lock
    ThreadCache* m_caches = nullptr; // guarded by m_lock
};

} // namespace tw
