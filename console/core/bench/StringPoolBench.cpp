// Pooled against plain allocation for the display-cell pattern: a grid of
// many short texts built on each refresh and freed again.

#include "console/core/StringBufferPools.h"
#include "console/core/StringPoolResource.h"

#include <benchmark/benchmark.h>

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

void BM_CellsPlain(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::u16string> cells;
        fillGrid(cells);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_CellsPlain)->ThreadRange(1, 2)->UseRealTime();

void BM_CellsPooled(benchmark::State& state)
{
    for (auto _ : state) {
        std::pmr::vector<std::pmr::u16string> cells(tw::GetStringPoolResource());
        fillGrid(cells);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_CellsPooled)->ThreadRange(1, 2)->UseRealTime();

// The string buffers themselves: one pool block against one heap block each.
void BM_BuffersHeap(benchmark::State& state)
{
    std::vector<void*> held(kCells);
    for (auto _ : state) {
        for (int cell = 0; cell < kCells; ++cell)
            held[cell] = ::operator new(12 + 2 * (cellLength(cell) + 1));
        for (void* block : held)
            ::operator delete(block);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_BuffersHeap)->ThreadRange(1, 2)->UseRealTime();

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
BENCHMARK(BM_BuffersPooled)->ThreadRange(1, 2)->UseRealTime();

} // namespace
