#pragma once
// A fixed-block allocator for many threads.
//
// Blocks of one size are fetched from the heap in chunks (a header followed by
// the blocks), each chunk aligned to the power of two that holds it, so that a
// block finds its chunk by masking its address. Blocks are 8-byte aligned.
//
// Every chunk has one owner for its whole life: the chunks of a ThreadCache
// serve that thread without a lock; the pool's own chunks serve Alloc and Free
// under the pool's lock. A block freed by a thread that does not own its chunk
// goes back through a lock-free list on the chunk and is taken in by the owner
// when it runs short. The owners are the pool's: a thread cache borrows one
// and gives it back when it is flushed or destroyed, the next cache takes it
// up with its chunks. Nothing holds another pool's lock, so pools may be used
// from any thread.

#include "console/core/CritSec.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

class CBufferPool {
    class ChunkOwner;

public:
    // blockSize: bytes per block, a multiple of 8. blocksPerChunk: at least 1.
    CBufferPool(std::uint32_t blockSize, std::uint32_t blocksPerChunk);
    ~CBufferPool(); // releases every chunk; blocks still in use become invalid
    CBufferPool(const CBufferPool&) = delete;
    CBufferPool& operator=(const CBufferPool&) = delete;

    // A free block of the pool's own chunks, fetching a new chunk when none is
    // free; a chunk's first block is handed out first. Throws std::bad_alloc
    // when the heap refuses.
    void* Alloc();
    // Gives any block of this pool back, whoever took it; null is ignored.
    void Free(void* block);
    // Releases every chunk. No thread cache may be in use then, and no block
    // may be freed afterwards: blocks in use become invalid.
    void FreeAll();

    // Blocks obtained from the heap, in use or free. Free blocks in the chunks
    // of a thread cache count as free; a block freed by another thread counts
    // as free from the moment its free begins.
    std::uint32_t GetAllocatedCount() const;
    std::uint32_t GetFreeCount() const;
    // Releases every chunk whose blocks are all free and returns the number of
    // blocks released. A thread cache in use keeps the chunk it hands out from
    // and the blocks other threads gave back to it that it has not taken in
    // yet; its other free chunks go. freeCount is the caller's current free
    // count; the per-chunk counts make it unnecessary. Blocks in use never move.
    std::uint32_t Recover(std::uint32_t freeCount);

    // One thread's owned chunks of a pool. Alloc and Free take no lock while
    // the thread's chunks have free blocks; a block of another owner's chunk
    // goes back to that owner. Flush and the destructor give the chunks back
    // to the pool, which hands them to the next thread cache (a recovery
    // releases the free ones first). Used by its own thread only; the pool
    // must outlive it.
    class ThreadCache {
    public:
        explicit ThreadCache(CBufferPool& pool);
        ~ThreadCache();
        ThreadCache(const ThreadCache&) = delete;
        ThreadCache& operator=(const ThreadCache&) = delete;

        void* Alloc();
        // A block of this cache's pool; null is ignored.
        void Free(void* block);
        // Gives the chunks back to the pool; the next Alloc or Free borrows
        // an owner again.
        void Flush();

    private:
        ChunkOwner& owner();

        CBufferPool& m_pool;
        ChunkOwner* m_owner = nullptr;
    };

    std::uint32_t GetBlockSize() const { return m_blockSize; }
    std::uint32_t GetBlocksPerChunk() const { return m_blocksPerChunk; }

private:
    struct Chunk;
    struct FreeBlock {
        FreeBlock* next;
    };

    Chunk* chunkOf(void* block) const;
    void* blockAt(Chunk* chunk, std::uint32_t index) const;
    Chunk* newChunk(ChunkOwner& owner);
    void releaseChunk(Chunk* chunk);

    // The owner's side: one thread at a time (the cache's thread, or whoever
    // holds m_lock for the pool's own owner).
    void* allocFrom(ChunkOwner& owner);
    void* allocSlow(ChunkOwner& owner);
    void* take(ChunkOwner& owner, Chunk* chunk);
    void freeFrom(ChunkOwner& owner, void* block);
    void freeLocal(ChunkOwner& owner, Chunk* chunk, FreeBlock* block);
    void makeAvailable(ChunkOwner& owner, Chunk* chunk);
    void retire(ChunkOwner& owner, Chunk* chunk);
    void takeInRemoteFrees(ChunkOwner& owner);
    // Any thread: a block of a chunk it does not own.
    static void freeRemote(Chunk* chunk, FreeBlock* block);

    ChunkOwner* borrowOwner();
    void returnOwner(ChunkOwner* owner);
    // Under m_lock, with no thread using `owner`: every chunk, or the free ones.
    std::uint32_t releaseFreeChunks(ChunkOwner& owner, bool exclusive);
    void releaseAllChunks(ChunkOwner& owner);

    const std::uint32_t m_blockSize;
    const std::uint32_t m_blocksPerChunk;
    const std::size_t m_chunkAlignment;
    mutable CCritSec m_lock;
    std::atomic<std::uint32_t> m_chunkCount = 0;
    std::vector<std::unique_ptr<ChunkOwner>> m_owners; // guarded by m_lock
    std::vector<ChunkOwner*> m_idleOwners; // guarded by m_lock
    ChunkOwner* m_own = nullptr; // the pool's own chunks; used under m_lock
};

} // namespace tw
