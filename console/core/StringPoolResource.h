#pragma once
// The string pools as a std::pmr::memory_resource, for containers that hold
// many short texts (display cells, reply lines):
//
//   std::pmr::vector<std::pmr::u16string> cells(GetStringPoolResource());
//
// A request of up to 1040 bytes with an alignment of at most 8 takes a block
// from the first string pool whose block size holds it; anything else goes to
// the default heap resource. Blocks taken here count in the pool reports and
// are given back by the same recoveries as string buffers. Thread-safe.

#include <memory_resource>

namespace tw {

class StringPoolResource final : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;
};

// The one process-wide instance; never destroyed.
std::pmr::memory_resource* GetStringPoolResource();

} // namespace tw
