#include "console/core/BufferPool.h"

#include <algorithm>
#include <new>
#include <unordered_set>

namespace tw {

CBufferPool::CBufferPool(std::uint32_t blockSize, std::uint32_t blocksPerChunk)
    : m_blockSize(blockSize)
    , m_blocksPerChunk(blocksPerChunk)
{
}

CBufferPool::~CBufferPool()
{
    releaseChunks();
}

void* CBufferPool::blockAt(Chunk* chunk, std::uint32_t index) const
{
    return reinterpret_cast<std::byte*>(chunk + 1) + std::size_t(index) * m_blockSize;
}

void* CBufferPool::Alloc()
{
    CCritSecLock lock(m_lock);
    return allocLocked();
}

void* CBufferPool::allocLocked()
{
    if (!m_free) {
        // operator new throws std::bad_alloc; the caller's guard releases the lock.
        auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk) + std::size_t(m_blocksPerChunk) * m_blockSize));
        chunk->next = m_chunks;
        m_chunks = chunk;
        ++m_chunkCount;
        // Pushed last to first so that the first block is handed out first.
        for (std::uint32_t i = m_blocksPerChunk; i-- > 0;) {
            auto* block = static_cast<FreeBlock*>(blockAt(chunk, i));
            block->next = m_free;
            m_free = block;
        }
        m_freeCount += m_blocksPerChunk;
    }
    FreeBlock* block = m_free;
    m_free = block->next;
    --m_freeCount;
    return block;
}

void CBufferPool::Free(void* block)
{
    if (!block)
        return;
    CCritSecLock lock(m_lock);
    freeLocked(block);
}

void CBufferPool::freeLocked(void* block)
{
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = m_free;
    m_free = freeBlock;
    ++m_freeCount;
}

void CBufferPool::takeBlocks(ThreadCache& cache, std::uint32_t count)
{
    CCritSecLock lock(m_lock);
    // The stock hands out from its end: the pool's next block goes last.
    for (std::uint32_t i = count; i-- > 0;) {
        try {
            cache.m_blocks[i] = allocLocked();
        } catch (const std::bad_alloc&) {
            for (std::uint32_t taken = i + 1; taken < count; ++taken)
                freeLocked(cache.m_blocks[taken]);
            throw;
        }
    }
    cache.setCount(count);
}

void CBufferPool::giveBlocks(ThreadCache& cache, std::uint32_t count)
{
    CCritSecLock lock(m_lock);
    for (std::uint32_t i = 0; i < count; ++i)
        freeLocked(cache.m_blocks[i]);
    const std::uint32_t kept = cache.count() - count;
    std::copy_n(cache.m_blocks.begin() + count, kept, cache.m_blocks.begin());
    // Under the lock, so that the pool's figures never count a block twice.
    cache.setCount(kept);
}

void CBufferPool::attach(ThreadCache& cache)
{
    CCritSecLock lock(m_lock);
    cache.m_next = m_caches;
    if (m_caches)
        m_caches->m_previous = &cache;
    m_caches = &cache;
}

void CBufferPool::detach(ThreadCache& cache)
{
    CCritSecLock lock(m_lock);
    if (cache.m_previous)
        cache.m_previous->m_next = cache.m_next;
    else
        m_caches = cache.m_next;
    if (cache.m_next)
        cache.m_next->m_previous = cache.m_previous;
}

void CBufferPool::FreeAll()
{
    CCritSecLock lock(m_lock);
    releaseChunks();
}

void CBufferPool::releaseChunks()
{
    while (m_chunks) {
        Chunk* next = m_chunks->next;
        ::operator delete(m_chunks);
        m_chunks = next;
    }
    m_free = nullptr;
    m_chunkCount = 0;
    m_freeCount = 0;
}

std::uint32_t CBufferPool::GetAllocatedCount() const
{
    CCritSecLock lock(m_lock);
    return m_chunkCount * m_blocksPerChunk;
}

std::uint32_t CBufferPool::GetFreeCount() const
{
    CCritSecLock lock(m_lock);
    std::uint32_t count = m_freeCount;
    for (const ThreadCache* cache = m_caches; cache; cache = cache->m_next)
        count += cache->count();
    return count;
}

std::uint32_t CBufferPool::Recover(std::uint32_t freeCount)
{
    CCritSecLock lock(m_lock);
    std::unordered_set<void*> freeBlocks;
    freeBlocks.reserve(2 * std::size_t(freeCount) + 2);
    for (FreeBlock* block = m_free; block; block = block->next)
        freeBlocks.insert(block);

    std::uint32_t released = 0;
    Chunk* chunk = m_chunks;
    m_chunks = nullptr;
    while (chunk) {
        Chunk* next = chunk->next;
        bool inUse = false;
        for (std::uint32_t i = m_blocksPerChunk; i-- > 0;) {
            if (!freeBlocks.contains(blockAt(chunk, i))) {
                inUse = true;
                break;
            }
        }
        if (inUse) {
            chunk->next = m_chunks;
            m_chunks = chunk;
        } else {
            for (std::uint32_t i = 0; i < m_blocksPerChunk; ++i)
                freeBlocks.erase(blockAt(chunk, i));
            ::operator delete(chunk);
            --m_chunkCount;
            released += m_blocksPerChunk;
        }
        chunk = next;
    }

    m_free = nullptr;
    for (void* address : freeBlocks) {
        auto* block = static_cast<FreeBlock*>(address);
        block->next = m_free;
        m_free = block;
    }
    m_freeCount = static_cast<std::uint32_t>(freeBlocks.size());
    return released;
}

CBufferPool::ThreadCache::ThreadCache(CBufferPool& pool)
    : m_pool(pool)
{
    m_pool.attach(*this);
}

CBufferPool::ThreadCache::~ThreadCache()
{
    Flush();
    m_pool.detach(*this);
}

void* CBufferPool::ThreadCache::Alloc()
{
    if (count() == 0)
        m_pool.takeBlocks(*this, kCapacity / 2);
    const std::uint32_t left = count() - 1;
    setCount(left);
    return m_blocks[left];
}

void CBufferPool::ThreadCache::Free(void* block)
{
    if (!block)
        return;
    // A full stock gives its older half back: the newer blocks are the
    // likelier to be in the processor's cache.
    if (count() == kCapacity)
        m_pool.giveBlocks(*this, kCapacity / 2);
    const std::uint32_t used = count();
    m_blocks[used] = block;
    setCount(used + 1);
}

void CBufferPool::ThreadCache::Flush()
{
    m_pool.giveBlocks(*this, count());
}

} // namespace tw
