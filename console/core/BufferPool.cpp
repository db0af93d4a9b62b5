#include "console/core/BufferPool.h"

#include <bit>
#include <cstddef>
#include <new>

namespace tw {

// A chunk's header, one cache line before its blocks.
struct alignas(64) CBufferPool::Chunk {
    ChunkOwner* owner; // fixed from the chunk's fetch to its release
    // The owner's side: its place in the owner's lists and its free blocks.
    Chunk* previous = nullptr;
    Chunk* next = nullptr;
    FreeBlock* free = nullptr;
    std::uint32_t freeCount = 0;
    // Blocks given back by other threads, and the link of the owner's list of
    // chunks that have such blocks (written by the thread that made `remote`
    // non-empty, read by the owner once it has taken the chunk off that list).
    std::atomic<FreeBlock*> remote = nullptr;
    Chunk* nextWithRemote = nullptr;
};

namespace buffer_pool {

// A doubly linked list of chunks through their previous and next links.
template <typename Chunk> struct ChunkList {
    Chunk* head = nullptr;
    Chunk* tail = nullptr;

    void pushFront(Chunk* chunk)
    {
        chunk->previous = nullptr;
        chunk->next = head;
        (head ? head->previous : tail) = chunk;
        head = chunk;
    }
    void pushBack(Chunk* chunk)
    {
        chunk->next = nullptr;
        chunk->previous = tail;
        (tail ? tail->next : head) = chunk;
        tail = chunk;
    }
    void remove(Chunk* chunk)
    {
        (chunk->previous ? chunk->previous->next : head) = chunk->next;
        (chunk->next ? chunk->next->previous : tail) = chunk->previous;
    }
};

} // namespace buffer_pool

// The chunks one thread owns at a time, with their figures for the pool's
// reports. Kept by the pool and handed from thread to thread.
class alignas(64) CBufferPool::ChunkOwner {
public:
    // The owner's side. `available` chunks have free blocks, the first one
    // hands them out; `full` chunks have none.
    buffer_pool::ChunkList<Chunk> available;
    buffer_pool::ChunkList<Chunk> full;
    // Free blocks in `available`; written by the owner, read by the reports.
    std::atomic<std::uint32_t> freeBlocks = 0;
    bool borrowed = false; // guarded by the pool's m_lock

    // Chunks whose blocks are all free, apart from the first available one:
    // a recovery may release them while a thread uses the owner.
    CCritSec retiredLock;
    buffer_pool::ChunkList<Chunk> retired; // guarded by retiredLock
    std::uint32_t retiredCount = 0; // guarded by retiredLock

    // Written by other threads, on a line of their own.
    alignas(64) std::atomic<Chunk*> withRemote = nullptr;
    // Counted before the block is pushed, so never less than the blocks waiting.
    std::atomic<std::uint32_t> remoteBlocks = 0;

    void setFreeBlocks(std::uint32_t count) { freeBlocks.store(count, std::memory_order_relaxed); }
    std::uint32_t getFreeBlocks() const { return freeBlocks.load(std::memory_order_relaxed); }
};

CBufferPool::CBufferPool(std::uint32_t blockSize, std::uint32_t blocksPerChunk)
    : m_blockSize(blockSize)
    , m_blocksPerChunk(blocksPerChunk)
    , m_chunkAlignment(std::bit_ceil(sizeof(Chunk) + std::size_t(blocksPerChunk) * blockSize))
{
    m_owners.push_back(std::make_unique<ChunkOwner>());
    m_own = m_owners.back().get();
    m_own->borrowed = true;
}

CBufferPool::~CBufferPool()
{
    for (const auto& owner : m_owners)
        releaseAllChunks(*owner);
}

CBufferPool::Chunk* CBufferPool::chunkOf(void* block) const
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(m_chunkAlignment - 1));
}

void* CBufferPool::blockAt(Chunk* chunk, std::uint32_t index) const
{
    return reinterpret_cast<std::byte*>(chunk + 1) + std::size_t(index) * m_blockSize;
}

CBufferPool::Chunk* CBufferPool::newChunk(ChunkOwner& owner)
{
    // Only the header and the blocks are used; the alignment lets a block find
    // its chunk. operator new throws std::bad_alloc.
    void* memory = ::operator new(
        sizeof(Chunk) + std::size_t(m_blocksPerChunk) * m_blockSize, std::align_val_t(m_chunkAlignment));
    static_assert(sizeof(Chunk) == 64);
    auto* chunk = new (memory) Chunk { &owner };
    // Pushed last to first so that the first block is handed out first.
    for (std::uint32_t i = m_blocksPerChunk; i-- > 0;) {
        auto* block = static_cast<FreeBlock*>(blockAt(chunk, i));
        block->next = chunk->free;
        chunk->free = block;
    }
    chunk->freeCount = m_blocksPerChunk;
    m_chunkCount.fetch_add(1, std::memory_order_relaxed);
    return chunk;
}

void CBufferPool::releaseChunk(Chunk* chunk)
{
    chunk->~Chunk();
    ::operator delete(chunk, std::align_val_t(m_chunkAlignment));
    m_chunkCount.fetch_sub(1, std::memory_order_relaxed);
}

void* CBufferPool::Alloc()
{
    CCritSecLock lock(m_lock);
    return allocFrom(*m_own);
}

void CBufferPool::Free(void* block)
{
    if (!block)
        return;
    Chunk* chunk = chunkOf(block);
    if (chunk->owner != m_own) {
        freeRemote(chunk, static_cast<FreeBlock*>(block));
        return;
    }
    CCritSecLock lock(m_lock);
    freeLocal(*m_own, chunk, static_cast<FreeBlock*>(block));
}

void* CBufferPool::allocFrom(ChunkOwner& owner)
{
    if (Chunk* chunk = owner.available.head)
        return take(owner, chunk);
    return allocSlow(owner);
}

void* CBufferPool::take(ChunkOwner& owner, Chunk* chunk)
{
    FreeBlock* block = chunk->free;
    chunk->free = block->next;
    if (--chunk->freeCount == 0) {
        owner.available.remove(chunk);
        owner.full.pushBack(chunk);
    }
    owner.setFreeBlocks(owner.getFreeBlocks() - 1);
    return block;
}

void* CBufferPool::allocSlow(ChunkOwner& owner)
{
    takeInRemoteFrees(owner);
    if (Chunk* chunk = owner.available.head)
        return take(owner, chunk);
    Chunk* chunk = nullptr;
    {
        CCritSecLock lock(owner.retiredLock);
        chunk = owner.retired.head;
        if (chunk) {
            owner.retired.remove(chunk);
            --owner.retiredCount;
        }
    }
    if (!chunk)
        chunk = newChunk(owner);
    owner.available.pushFront(chunk);
    owner.setFreeBlocks(owner.getFreeBlocks() + m_blocksPerChunk);
    return take(owner, chunk);
}

void CBufferPool::freeFrom(ChunkOwner& owner, void* block)
{
    Chunk* chunk = chunkOf(block);
    if (chunk->owner == &owner)
        freeLocal(owner, chunk, static_cast<FreeBlock*>(block));
    else
        freeRemote(chunk, static_cast<FreeBlock*>(block));
}

void CBufferPool::freeLocal(ChunkOwner& owner, Chunk* chunk, FreeBlock* block)
{
    block->next = chunk->free;
    chunk->free = block;
    owner.setFreeBlocks(owner.getFreeBlocks() + 1);
    if (chunk->freeCount++ == 0)
        makeAvailable(owner, chunk);
    if (chunk->freeCount == m_blocksPerChunk && owner.available.head != owner.available.tail)
        retire(owner, chunk);
}

// A chunk whose blocks are all free stays only while it is the one available
// chunk, so that a thread taking and giving back one block takes no lock.
void CBufferPool::makeAvailable(ChunkOwner& owner, Chunk* chunk)
{
    owner.full.remove(chunk);
    owner.available.pushBack(chunk);
    Chunk* first = owner.available.head;
    if (first != chunk && first->freeCount == m_blocksPerChunk)
        retire(owner, first);
}

void CBufferPool::retire(ChunkOwner& owner, Chunk* chunk)
{
    owner.available.remove(chunk);
    owner.setFreeBlocks(owner.getFreeBlocks() - m_blocksPerChunk);
    CCritSecLock lock(owner.retiredLock);
    owner.retired.pushFront(chunk);
    ++owner.retiredCount;
}

void CBufferPool::freeRemote(Chunk* chunk, FreeBlock* block)
{
    // The chunk cannot change hands while this block is in use, and the owner
    // lives as long as the pool.
    ChunkOwner* owner = chunk->owner;
    owner->remoteBlocks.fetch_add(1, std::memory_order_relaxed);
    FreeBlock* head = chunk->remote.load(std::memory_order_relaxed);
    do {
        block->next = head;
    } while (!chunk->remote.compare_exchange_weak(head, block, std::memory_order_acq_rel, std::memory_order_relaxed));
    if (head)
        return; // the chunk is already on its owner's list
    // The first block since the owner last looked: put the chunk on the
    // owner's list. The owner has read the chunk's old link before it emptied
    // `remote`, which this thread has seen.
    Chunk* first = owner->withRemote.load(std::memory_order_relaxed);
    do {
        chunk->nextWithRemote = first;
    } while (
        !owner->withRemote.compare_exchange_weak(first, chunk, std::memory_order_release, std::memory_order_relaxed));
}

void CBufferPool::takeInRemoteFrees(ChunkOwner& owner)
{
    Chunk* chunk = owner.withRemote.exchange(nullptr, std::memory_order_acquire);
    std::uint32_t taken = 0;
    while (chunk) {
        Chunk* next = chunk->nextWithRemote;
        FreeBlock* blocks = chunk->remote.exchange(nullptr, std::memory_order_acq_rel);
        std::uint32_t count = 1;
        FreeBlock* last = blocks;
        while (last->next) {
            last = last->next;
            ++count;
        }
        last->next = chunk->free;
        chunk->free = blocks;
        const bool wasFull = chunk->freeCount == 0;
        chunk->freeCount += count;
        owner.setFreeBlocks(owner.getFreeBlocks() + count);
        taken += count;
        if (wasFull)
            makeAvailable(owner, chunk);
        if (chunk->freeCount == m_blocksPerChunk && owner.available.head != owner.available.tail)
            retire(owner, chunk);
        chunk = next;
    }
    if (taken)
        owner.remoteBlocks.fetch_sub(taken, std::memory_order_relaxed);
}

CBufferPool::ChunkOwner* CBufferPool::borrowOwner()
{
    CCritSecLock lock(m_lock);
    ChunkOwner* owner;
    if (m_idleOwners.empty()) {
        m_owners.push_back(std::make_unique<ChunkOwner>());
        owner = m_owners.back().get();
    } else {
        owner = m_idleOwners.back();
        m_idleOwners.pop_back();
    }
    owner->borrowed = true;
    return owner;
}

void CBufferPool::returnOwner(ChunkOwner* owner)
{
    CCritSecLock lock(m_lock);
    owner->borrowed = false;
    m_idleOwners.push_back(owner);
}

void CBufferPool::FreeAll()
{
    CCritSecLock lock(m_lock);
    for (const auto& owner : m_owners)
        releaseAllChunks(*owner);
}

void CBufferPool::releaseAllChunks(ChunkOwner& owner)
{
    for (auto* list : { &owner.available, &owner.full, &owner.retired }) {
        while (Chunk* chunk = list->head) {
            list->remove(chunk);
            releaseChunk(chunk);
        }
    }
    owner.setFreeBlocks(0);
    owner.retiredCount = 0;
    owner.withRemote.store(nullptr, std::memory_order_relaxed);
    owner.remoteBlocks.store(0, std::memory_order_relaxed);
}

std::uint32_t CBufferPool::GetAllocatedCount() const
{
    return m_chunkCount.load(std::memory_order_relaxed) * m_blocksPerChunk;
}

std::uint32_t CBufferPool::GetFreeCount() const
{
    CCritSecLock lock(m_lock);
    std::uint32_t count = 0;
    for (const auto& owner : m_owners) {
        count += owner->getFreeBlocks() + owner->remoteBlocks.load(std::memory_order_relaxed);
        CCritSecLock retiredLock(owner->retiredLock);
        count += owner->retiredCount * m_blocksPerChunk;
    }
    return count;
}

std::uint32_t CBufferPool::Recover(std::uint32_t /*freeCount*/)
{
    CCritSecLock lock(m_lock);
    std::uint32_t released = 0;
    for (const auto& owner : m_owners)
        released += releaseFreeChunks(*owner, owner.get() == m_own || !owner->borrowed);
    return released;
}

std::uint32_t CBufferPool::releaseFreeChunks(ChunkOwner& owner, bool exclusive)
{
    std::uint32_t released = 0;
    if (exclusive) {
        // No thread uses this owner: take in what others gave back, and the
        // first available chunk may go too.
        takeInRemoteFrees(owner);
        for (Chunk* chunk = owner.available.head; chunk;) {
            Chunk* next = chunk->next;
            if (chunk->freeCount == m_blocksPerChunk) {
                owner.available.remove(chunk);
                owner.setFreeBlocks(owner.getFreeBlocks() - m_blocksPerChunk);
                releaseChunk(chunk);
                released += m_blocksPerChunk;
            }
            chunk = next;
        }
    }
    buffer_pool::ChunkList<Chunk> retired;
    {
        CCritSecLock retiredLock(owner.retiredLock);
        retired = owner.retired;
        owner.retired = {};
        owner.retiredCount = 0;
    }
    while (Chunk* chunk = retired.head) {
        retired.remove(chunk);
        releaseChunk(chunk);
        released += m_blocksPerChunk;
    }
    return released;
}

CBufferPool::ThreadCache::ThreadCache(CBufferPool& pool)
    : m_pool(pool)
{
}

CBufferPool::ThreadCache::~ThreadCache()
{
    Flush();
}

CBufferPool::ChunkOwner& CBufferPool::ThreadCache::owner()
{
    if (!m_owner)
        m_owner = m_pool.borrowOwner();
    return *m_owner;
}

void* CBufferPool::ThreadCache::Alloc()
{
    return m_pool.allocFrom(owner());
}

void CBufferPool::ThreadCache::Free(void* block)
{
    if (block)
        m_pool.freeFrom(owner(), block);
}

void CBufferPool::ThreadCache::Flush()
{
    if (m_owner) {
        m_pool.returnOwner(m_owner);
        m_owner = nullptr;
    }
}

} // namespace tw
