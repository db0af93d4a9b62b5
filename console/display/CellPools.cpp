/*
 * Hands out and takes back the memory of cell texts and extra records, choosing a pool or the heap
 * by size class. A text's class is worked out from its length both when it is taken and when it is
 * given back, so no size is stored beside it. The pools are built together on first use. The
 * cell-pool lock is separate from them: taking or freeing a block here does not take it.
 */
#include "console/display/CellPools.h"

#include "console/core/BufferPool.h"
#include "console/display/DspCellExtra.h"

#include <malloc.h>

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace tw::display {
namespace cell_pools {

constexpr std::uint32_t kBlocksPerChunk = 64;

// The class of text pool i: 4, 8, ... 48 bytes.
std::uint32_t classOf(int i)
{
    return std::uint32_t(4 * (i + 1));
}

// Blocks of the block pool are multiples of 8 bytes.
std::uint32_t physicalSize(std::uint32_t bytes)
{
    // Adding 7 and clearing the low three bits rounds up: class 12 gives 16, while 16 stays 16.
    return (bytes + 7) & ~std::uint32_t(7);
}

struct Pools {
    Pools()
    {
        for (int i = 0; i < kCellTextPoolCount; ++i)
            text[std::size_t(i)] = std::make_unique<CBufferPool>(physicalSize(classOf(i)), kBlocksPerChunk);
    }

    std::array<std::unique_ptr<CBufferPool>, kCellTextPoolCount> text;
    CBufferPool extra { physicalSize(sizeof(CDspCellExtra)), kBlocksPerChunk };
};

Pools& pools()
{
    static Pools instance;
    return instance;
}

// The text pool of a size class up to 48 bytes.
CBufferPool& textPool(std::uint32_t sizeClass)
{
    // Class 4 is index 0 and class 48 index 11; a larger class would index past the array, so
    // callers compare with kLargestPooledTextBytes first.
    return *pools().text[sizeClass / 4 - 1];
}

std::recursive_mutex& lock()
{
    // Never deleted: a cell drawn while the process ends may still take it.
    static auto* section = new std::recursive_mutex;
    return *section;
}

void report(QStringList& lines, const char* label, std::uint32_t size, const CBufferPool& pool)
{
    lines.append(QStringLiteral("%1 size = %2, Allocated = %3, Free = %4")
                     .arg(QLatin1StringView(label))
                     .arg(size)
                     .arg(pool.GetAllocatedCount())
                     .arg(pool.GetFreeCount()));
}

} // namespace cell_pools

char16_t* AllocCellText(std::size_t units)
{
    const std::uint32_t sizeClass = CellTextSizeClass(units);
    if (sizeClass > kLargestPooledTextBytes)
        return static_cast<char16_t*>(::operator new(sizeClass));
    return static_cast<char16_t*>(cell_pools::textPool(sizeClass).Alloc());
}

void FreeCellText(char16_t* text)
{
    if (text == nullptr)
        return;
    // The length must still fall in the class the buffer was taken for: a text of 10 units (class
    // 24) cut in place to 3 (class 8) would go to the wrong pool.
    const std::uint32_t sizeClass = CellTextSizeClass(std::char_traits<char16_t>::length(text));
    if (sizeClass > kLargestPooledTextBytes)
        ::operator delete(text);
    else
        cell_pools::textPool(sizeClass).Free(text);
}

CDspCellExtra* AllocCellExtra()
{
    return new (cell_pools::pools().extra.Alloc()) CDspCellExtra;
}

void FreeCellExtra(CDspCellExtra* extra)
{
    if (extra == nullptr)
        return;
    // The record was built in a raw pool block, so it is destroyed by hand before the block goes
    // back.
    extra->~CDspCellExtra();
    cell_pools::pools().extra.Free(extra);
}

void LockCellPool()
{
    cell_pools::lock().lock();
}

void UnlockCellPool()
{
    cell_pools::lock().unlock();
}

void ReportCellPools(QStringList& lines)
{
    cell_pools::Pools& all = cell_pools::pools();
    for (int i = 0; i < kCellTextPoolCount; ++i)
        cell_pools::report(lines, "Cell Data", cell_pools::classOf(i), *all.text[std::size_t(i)]);
    cell_pools::report(lines, "Cell Special", sizeof(CDspCellExtra), all.extra);
}

void CompactCellPools()
{
    cell_pools::Pools& all = cell_pools::pools();
    for (const auto& pool : all.text)
        pool->Recover(pool->GetFreeCount());
    all.extra.Recover(all.extra.GetFreeCount());
    // Runs last, so that heap memory the pools have just released can go back to the system too.
    malloc_trim(0);
}

} // namespace tw::display
