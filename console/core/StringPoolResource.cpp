/*
 * Routes each memory request either to a string pool or to the default heap resource, choosing
 * from size and alignment alone.
 */
#include "console/core/StringPoolResource.h"

#include "console/core/StringBufferPools.h"

namespace tw {
namespace {

constexpr std::size_t kBlockAlignment = 8;

int poolForBytes(std::size_t bytes, std::size_t alignment)
{
    return alignment > kBlockAlignment ? -1 : StringPoolForBytes(bytes);
}

} // namespace

void* StringPoolResource::do_allocate(std::size_t bytes, std::size_t alignment)
{
    const int pool = poolForBytes(bytes, alignment);
    if (pool < 0)
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    return AllocStringPoolBlock(pool);
}

// No record of a block's origin is kept: the caller must pass the same size and alignment as on
// allocation, so that the same choice comes out. For example, 30 bytes at alignment 8 means the
// 32-byte pool both times.
void StringPoolResource::do_deallocate(void* block, std::size_t bytes, std::size_t alignment)
{
    const int pool = poolForBytes(bytes, alignment);
    if (pool < 0)
        std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    else
        FreeStringPoolBlock(pool, block);
}

bool StringPoolResource::do_is_equal(const std::pmr::memory_resource& other) const noexcept
{
    return this == &other;
}

std::pmr::memory_resource* GetStringPoolResource()
{
    static auto* instance = new StringPoolResource;
    return instance;
}

} // namespace tw
