// Pooled against plain allocation for the display-cell pattern: a grid of
// many short texts built on each refresh and freed again, on 1, 2 and 4
// threads at once. The heap is held in a fixed state for the whole run (no
// trimming, no memory maps for these sizes), so that its figures do not
// depend on what ran before.

#include "console/core/StringBufferPools.h"
#include "console/core/StringPoolResource.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory_resource>
#include <string>
#include <vector>

namespace {

constexpr int kCells = 10000;

// Cell lengths between 8 and 67 characters: past the inline buffer of the
// standard string, as most cell texts are.
std::size_t cellLength(int cell)
{
    return 8 + std::size_t(cell * 7919 % 60);
}

template <typename Vector> void fillGrid(Vector& cells)
{
    cells.reserve(kCells);
    for (int cell = 0; cell < kCells; ++cell)
        cells.emplace_back(cellLength(cell), u'x');
}

// The same container types on both sides; only the memory resource differs.
void cells(benchmark::State& state, std::pmr::memory_resource* resource)
{
    for (auto _ : state) {
        std::pmr::vector<std::pmr::u16string> cells(resource);
        fillGrid(cells);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_CellsPlain(benchmark::State& state)
{
    cells(state, std::pmr::new_delete_resource());
}
BENCHMARK(BM_CellsPlain)->ThreadRange(1, 4)->UseRealTime();

void BM_CellsPooled(benchmark::State& state)
{
    cells(state, tw::GetStringPoolResource());
}
BENCHMARK(BM_CellsPooled)->ThreadRange(1, 4)->UseRealTime();

// The string buffers themselves: one pool block against one heap block each,
// both with the header and the terminator written.
void BM_BuffersHeap(benchmark::State& state)
{
    std::vector<tw::StringBufferHeader*> held(kCells);
    for (auto _ : state) {
        for (int cell = 0; cell < kCells; ++cell) {
            const auto length = std::int32_t(cellLength(cell));
            auto* buffer = static_cast<tw::StringBufferHeader*>(
                ::operator new(sizeof(tw::StringBufferHeader) + 2 * (std::size_t(length) + 1)));
            *buffer = { 1, length, length };
            buffer->chars()[length] = 0;
            held[cell] = buffer;
        }
        for (tw::StringBufferHeader* buffer : held)
            ::operator delete(buffer);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_BuffersHeap)->ThreadRange(1, 4)->UseRealTime();

void BM_BuffersPooled(benchmark::State& state)
{
    std::vector<tw::StringBufferHeader*> held(kCells);
    for (auto _ : state) {
        for (int cell = 0; cell < kCells; ++cell)
            held[cell] = tw::AllocStringBuffer(std::int32_t(cellLength(cell)));
        for (tw::StringBufferHeader* buffer : held)
            tw::FreeStringBuffer(buffer);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_BuffersPooled)->ThreadRange(1, 4)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The heap in a fixed state: freed memory is never trimmed and blocks of
    // these sizes never take memory maps of their own.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_CellsPooled/real_time/threads:1", "BM_CellsPlain/real_time/threads:1", 1.0 },
        { "BM_CellsPooled/real_time/threads:2", "BM_CellsPlain/real_time/threads:2", 1.0 },
        { "BM_CellsPooled/real_time/threads:4", "BM_CellsPlain/real_time/threads:4", 1.0 },
        { "BM_BuffersPooled/real_time/threads:1", "BM_BuffersHeap/real_time/threads:1", 1.0 },
        { "BM_BuffersPooled/real_time/threads:2", "BM_BuffersHeap/real_time/threads:2", 1.0 },
        { "BM_BuffersPooled/real_time/threads:4", "BM_BuffersHeap/real_time/threads:4", 1.0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
