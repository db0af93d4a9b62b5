#pragma once
// A fixed-block allocator with its own lock.
//
// Blocks of one size are fetched from the heap in chunks (a link word followed
// by the blocks) and kept on a free list threaded through each free block's
// first word. Blocks are 8-byte aligned. Every operation takes the pool's
// lock; none holds another pool's lock, so pools may be used from any thread.

#include "console/core/CritSec.h"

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
    // Releases every chunk and empties both lists.
    void FreeAll();

    // Blocks obtained from the heap, in use or free.
    std::uint32_t GetAllocatedCount() const;
    std::uint32_t GetFreeCount() const;
    // Releases every chunk whose blocks are all free and returns the number of
    // blocks released. freeCount only sizes the work set: pass the current
    // free count. Blocks in use never move.
    std::uint32_t Recover(std::uint32_t freeCount);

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
    void releaseChunks();

    const std::uint32_t m_blockSize;
    const std::uint32_t m_blocksPerChunk;
    mutable CCritSec m_lock;
    Chunk* m_chunks = nullptr; // guarded by m_lock
    FreeBlock* m_free = nullptr; // guarded by m_lock
    std::uint32_t m_chunkCount = 0; // guarded by m_lock
    std::uint32_t m_freeCount = 0; // guarded by m_lock
};

} // namespace tw
