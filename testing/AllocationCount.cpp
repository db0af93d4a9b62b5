/*
 * Sends the global operator new, plain and aligned, through one malloc-based function that adds to
 * a shared counter while a shared flag is set. An AllocationCount object zeroes the counter before
 * it sets the flag, and its destructor clears the flag.
 */
#include "testing/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace tw::testsupport {
namespace allocation_count {

std::atomic<bool> counting = false;
std::atomic<long> allocations = 0;

void* allocate(std::size_t size, std::size_t align)
{
    if (counting)
        ++allocations;
    // malloc(0) may return null, which would end in bad_alloc below.
    const std::size_t bytes = size == 0 ? 1 : size;
    // aligned_alloc takes a multiple of the alignment, so the bytes are rounded up: 100 at
    // alignment 64 becomes 128. An align of 0 marks the plain operator new.
    void* memory = align == 0 ? std::malloc(bytes) : std::aligned_alloc(align, (bytes + align - 1) / align * align);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace allocation_count

AllocationCount::AllocationCount()
{
    allocation_count::allocations = 0;
    allocation_count::counting = true;
}

AllocationCount::~AllocationCount()
{
    allocation_count::counting = false;
}

long AllocationCount::Count() const
{
    return allocation_count::allocations;
}

} // namespace tw::testsupport

void* operator new(std::size_t size)
{
    return tw::testsupport::allocation_count::allocate(size, 0);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return tw::testsupport::allocation_count::allocate(size, std::size_t(alignment));
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
