#pragma once
// The display cells' memory: twelve text pools and the extra pool, and the
// cell-pool lock.
//
// A cell text of n UTF-16 units takes 2 x (n + 1) bytes (with its terminating
// zero), rounded up to a multiple of 4: its size class. Classes 4 to 48 come
// from the text pool of that class, larger texts (more than 23 units) from the
// heap. The extra records (CDspCellExtra, 24 bytes) have a pool of their own.
// Every pool takes its blocks from the heap 64 at a time (CBufferPool); the
// blocks of a class whose size is not a multiple of 8 are 4 bytes longer, as
// the block pool keeps its blocks 8-byte aligned, and the reports name the
// class.
//
// The pools and the lock are process-wide, like the string pools: created on
// first use, the pools released at the end of the process. Each pool guards
// its blocks with its own lock, so blocks may be taken and given back on any
// thread. The cell-pool lock is recursive: it is held while a reply is parsed
// into a format, and a cell's history changes under it too.

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace tw::display {

struct CDspCellExtra;

inline constexpr int kCellTextPoolCount = 12;
inline constexpr std::uint32_t kLargestPooledTextBytes = 48;

// 2 x (units + 1) rounded up to a multiple of 4.
constexpr std::uint32_t CellTextSizeClass(std::size_t units)
{
    return std::uint32_t((2 * (units + 1) + 3) & ~std::size_t(3));
}

// A buffer for `units` UTF-16 units and the terminating zero: a block of the
// class's pool, or heap memory above 48 bytes. Throws std::bad_alloc when the
// heap refuses.
char16_t* AllocCellText(std::size_t units);
// Gives a buffer back to the pool of the class of the text now in it (read up
// to its terminating zero), or to the heap. Null is ignored.
void FreeCellText(char16_t* text);

// An extra record with every default (CDspCellExtra), and back.
CDspCellExtra* AllocCellExtra();
void FreeCellExtra(CDspCellExtra* extra);

// The cell-pool lock: one process-wide recursive lock, never deleted.
void LockCellPool();
void UnlockCellPool();

// Holds the cell-pool lock for its scope.
class CellPoolLock {
public:
    CellPoolLock() { LockCellPool(); }
    ~CellPoolLock() { UnlockCellPool(); }
    CellPoolLock(const CellPoolLock&) = delete;
    CellPoolLock& operator=(const CellPoolLock&) = delete;
};

// Appends one line per text pool in increasing class,
// "Cell Data size = %u, Allocated = %u, Free = %u" (class, blocks held, free
// blocks), then "Cell Special size = %u, Allocated = %u, Free = %u" for the
// extra pool.
void ReportCellPools(QStringList& lines);
// Gives back every chunk of the thirteen pools whose blocks are all free, then
// free heap memory to the system.
void CompactCellPools();

} // namespace tw::display
