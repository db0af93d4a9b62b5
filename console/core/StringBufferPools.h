#pragma once
// The console's string buffers and the thirteen size pools that serve them.
//
// A string buffer is a header of three signed 32-bit integers (reference
// count, length, capacity, in that order) followed by capacity + 1 UTF-16
// code units; the text ends with a NUL at index length. Buffers of up to 512
// characters come from thirteen fixed pools; their capacity is always the
// pool's capacity:
//
//   pool   capacity  lengths   block bytes  printed size
//    1        4       1-4         24           6
//    2        8       5-8         32          10
//    3       12       9-12        40          14
//    4       16      13-16        48          18
//    5       20      17-20        56          22
//    6       24      21-24        64          26
//    7       28      25-28        72          30
//    8       32      29-32        80          34
//    9       36      33-36        88          38
//   10       64      37-64       144          66
//   11      128      65-128      272         130
//   12      256     129-256      528         258
//   13      512     257-512     1040         514
//
// Block bytes are the header plus capacity + 1 code units, rounded up to 8;
// the printed size is (block bytes - 12) / 2. Each pool fetches 64 blocks at
// a time. The pools live for the whole process and are never destroyed, so
// buffers held by other static objects stay valid at exit. All functions are
// thread-safe.
//
// Each thread owns chunks of each pool it uses (see CBufferPool::ThreadCache),
// so that its allocations and frees take no lock; a buffer freed on another
// thread goes back to the chunk's owner, and the chunks go back to the pools
// when the thread ends. Free blocks in a thread's chunks count as free in the
// reports. A recovery first gives back the calling thread's chunks; of another
// thread's, it keeps the one that thread hands out from.

#include <QStringList>

#include <cstdint>

namespace tw {

class CBufferPool;

struct StringBufferHeader {
    std::int32_t refs; // negative: never shared (the empty buffer has -1)
    std::int32_t length; // characters, without the NUL
    std::int32_t capacity; // characters the buffer can hold, without the NUL

    char16_t* chars() { return reinterpret_cast<char16_t*>(this + 1); }
    const char16_t* chars() const { return reinterpret_cast<const char16_t*>(this + 1); }
};
static_assert(sizeof(StringBufferHeader) == 12);

inline constexpr int kStringPoolCount = 13;
inline constexpr std::int32_t kLargestPooledLength = 512;

// The pools in table order: index 0 (the 4-character pool) to 12.
CBufferPool& GetStringPool(int index);
// Index of the first pool whose capacity holds `length` (1 to 512); -1 above.
int StringPoolForLength(std::int32_t length);
// Index of the first pool whose blocks hold `bytes` (up to 1040); -1 above.
int StringPoolForBytes(std::size_t bytes);
// A block of pool `index`, and back, through the calling thread's stock.
// Throws std::bad_alloc when the heap refuses.
void* AllocStringPoolBlock(int index);
void FreeStringPoolBlock(int index, void* block);

// A buffer for `length` characters, with reference count 1, the length set and
// a NUL at that index. Length 0 (or less) gives the shared empty buffer (count -1, never
// freed); above 512 a heap block with capacity equal to the length.
// Throws std::bad_alloc when the heap refuses.
StringBufferHeader* AllocStringBuffer(std::int32_t length);
// Returns a buffer to the pool its capacity names, or deletes a heap buffer.
// The shared empty buffer is ignored.
void FreeStringBuffer(StringBufferHeader* buffer);

// Appends one line per pool, in table order:
// "String buffer size = %u, Allocated = %u, Free = %u".
void ReportStringBufferUsage(QStringList& lines);
// Empties `lines`, releases every chunk with no block in use and reports each
// pool as "Buffer size = %u, Allocated = %u, Free = %u, Recovered = %u"
// (figures from before the recovery), then
// "Memory usage: before = %s KB, after = %s KB" (working set, ',' between
// groups of three digits), and finally gives free heap memory back to the system.
void RecoverStringBuffersReport(QStringList& lines);
// The same recovery without the report.
void RecoverStringBuffers();

// The process's working set (resident memory) in kilobytes, rounded up; 0 when
// it cannot be measured.
std::uint64_t GetWorkingSetKB();
// (bytes + 1023) / 1024.
std::uint64_t KilobytesRoundedUp(std::uint64_t bytes);

} // namespace tw
