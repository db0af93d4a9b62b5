#include "console/core/StringBufferPools.h"

#include "console/core/BufferPool.h"

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <new>
#include <optional>

namespace tw {
namespace {

constexpr std::array<std::int32_t, kStringPoolCount> kCapacities
    = { 4, 8, 12, 16, 20, 24, 28, 32, 36, 64, 128, 256, 512 };
constexpr std::uint32_t kBlocksPerChunk = 64;

constexpr std::uint32_t blockSizeFor(std::int32_t capacity)
{
    const std::uint32_t bytes = sizeof(StringBufferHeader) + 2 * std::uint32_t(capacity + 1);
    return (bytes + 7) & ~7u;
}

// Pool choice as table look-ups: index by length (0 to 512) or by bytes (0 to 1040).
template <std::size_t N, typename Limit> constexpr std::array<std::int8_t, N> poolTable(Limit limitOf)
{
    std::array<std::int8_t, N> table {};
    int pool = 0;
    for (std::size_t value = 0; value < N; ++value) {
        while (value > limitOf(pool))
            ++pool;
        table[value] = std::int8_t(pool);
    }
    return table;
}
constexpr auto kPoolByLength
    = poolTable<kLargestPooledLength + 1>([](int pool) { return std::size_t(kCapacities[std::size_t(pool)]); });
constexpr auto kPoolByBytes = poolTable<blockSizeFor(kLargestPooledLength) + 1>(
    [](int pool) { return std::size_t(blockSizeFor(kCapacities[std::size_t(pool)])); });

std::uint32_t printedSize(const CBufferPool& pool)
{
    return (pool.GetBlockSize() - sizeof(StringBufferHeader)) / 2;
}

// Never destroyed: strings held by other static objects may be freed after
// the last static destructor of this file would have run.
std::array<CBufferPool*, kStringPoolCount>& pools()
{
    static auto* instance = [] {
        auto* list = new std::array<CBufferPool*, kStringPoolCount>;
        for (int i = 0; i < kStringPoolCount; ++i)
            (*list)[i] = new CBufferPool(blockSizeFor(kCapacities[i]), kBlocksPerChunk);
        return list;
    }();
    return *instance;
}

// Set when the calling thread's caches have been destroyed; a plain flag stays
// readable after that.
thread_local bool t_cachesGone = false;

// Each thread's caches in front of the pools, each made on first use. At the
// thread's end they give their chunks back; frees after that (static objects
// released at exit) go to the pools directly.
class ThreadCaches {
public:
    ThreadCaches() = default;
    ~ThreadCaches() { t_cachesGone = true; }
    ThreadCaches(const ThreadCaches&) = delete;
    ThreadCaches& operator=(const ThreadCaches&) = delete;

    CBufferPool::ThreadCache& of(int pool)
    {
        std::optional<CBufferPool::ThreadCache>& cache = m_caches[std::size_t(pool)];
        if (!cache)
            cache.emplace(GetStringPool(pool));
        return *cache;
    }
    void flush()
    {
        for (auto& cache : m_caches) {
            if (cache)
                cache->Flush();
        }
    }

    // The calling thread's caches; null once they have been destroyed.
    static ThreadCaches* current()
    {
        if (t_cachesGone)
            return nullptr;
        thread_local ThreadCaches caches;
        return &caches;
    }

private:
    std::array<std::optional<CBufferPool::ThreadCache>, kStringPoolCount> m_caches;
};

// A block of a string pool, through the thread's cache while it has one.
void* allocBlock(int pool)
{
    ThreadCaches* caches = ThreadCaches::current();
    return caches ? caches->of(pool).Alloc() : GetStringPool(pool).Alloc();
}

void freeBlock(int pool, void* block)
{
    if (ThreadCaches* caches = ThreadCaches::current())
        caches->of(pool).Free(block);
    else
        GetStringPool(pool).Free(block);
}

// The shared empty buffer: its header directly followed by its NUL.
struct EmptyBuffer {
    StringBufferHeader header;
    char16_t nul;
};
static_assert(offsetof(EmptyBuffer, nul) == sizeof(StringBufferHeader));
EmptyBuffer g_empty = { { -1, 0, 0 }, 0 };

QString groupThousands(std::uint64_t value)
{
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

} // namespace

CBufferPool& GetStringPool(int index)
{
    return *pools()[std::size_t(index)];
}

int StringPoolForLength(std::int32_t length)
{
    return length >= 0 && length <= kLargestPooledLength ? kPoolByLength[std::size_t(length)] : -1;
}

int StringPoolForBytes(std::size_t bytes)
{
    return bytes < kPoolByBytes.size() ? kPoolByBytes[bytes] : -1;
}

void* AllocStringPoolBlock(int index)
{
    return allocBlock(index);
}

void FreeStringPoolBlock(int index, void* block)
{
    freeBlock(index, block);
}

StringBufferHeader* AllocStringBuffer(std::int32_t length)
{
    if (length <= 0)
        return &g_empty.header;
    StringBufferHeader* buffer;
    const int pool = StringPoolForLength(length);
    if (pool >= 0) {
        buffer = static_cast<StringBufferHeader*>(allocBlock(pool));
        buffer->capacity = kCapacities[std::size_t(pool)];
    } else {
        buffer = static_cast<StringBufferHeader*>(
            ::operator new(sizeof(StringBufferHeader) + 2 * (std::size_t(length) + 1)));
        buffer->capacity = length;
    }
    buffer->refs = 1;
    buffer->length = length;
    buffer->chars()[length] = 0;
    return buffer;
}

void FreeStringBuffer(StringBufferHeader* buffer)
{
    if (!buffer || buffer == &g_empty.header)
        return;
    const int pool = StringPoolForLength(buffer->capacity);
    if (pool >= 0 && kCapacities[std::size_t(pool)] == buffer->capacity)
        freeBlock(pool, buffer);
    else
        ::operator delete(buffer);
}

void ReportStringBufferUsage(QStringList& lines)
{
    for (int i = 0; i < kStringPoolCount; ++i) {
        const CBufferPool& pool = GetStringPool(i);
        lines.append(QString::asprintf("String buffer size = %u, Allocated = %u, Free = %u", printedSize(pool),
            pool.GetAllocatedCount(), pool.GetFreeCount()));
    }
}

void RecoverStringBuffersReport(QStringList& lines)
{
    lines.clear();
    const std::uint64_t before = GetWorkingSetKB();
    // The calling thread's chunks go back first, so that all their free ones
    // can go; other threads keep the chunk they hand out from.
    if (ThreadCaches* caches = ThreadCaches::current())
        caches->flush();
    for (int i = 0; i < kStringPoolCount; ++i) {
        CBufferPool& pool = GetStringPool(i);
        const std::uint32_t freeCount = pool.GetFreeCount();
        const std::uint32_t allocated = pool.GetAllocatedCount();
        const std::uint32_t recovered = pool.Recover(freeCount);
        lines.append(QString::asprintf("Buffer size = %u, Allocated = %u, Free = %u, Recovered = %u", printedSize(pool),
            allocated, freeCount, recovered));
    }
    const std::uint64_t after = GetWorkingSetKB();
    lines.append(QStringLiteral("Memory usage: before = %1 KB, after = %2 KB")
                     .arg(groupThousands(before), groupThousands(after)));
    // After the second measurement, so "after" shows the pools' share alone.
    malloc_trim(0);
}

void RecoverStringBuffers()
{
    QStringList discarded;
    RecoverStringBuffersReport(discarded);
}

std::uint64_t KilobytesRoundedUp(std::uint64_t bytes)
{
    return (bytes + 1023) / 1024;
}

std::uint64_t GetWorkingSetKB()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    unsigned long long sizePages = 0;
    unsigned long long residentPages = 0;
    const int fields = std::fscanf(statm, "%llu %llu", &sizePages, &residentPages);
    std::fclose(statm);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (fields != 2 || pageSize <= 0)
        return 0;
    return KilobytesRoundedUp(residentPages * std::uint64_t(pageSize));
}

} // namespace tw
