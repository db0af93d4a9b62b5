#pragma once
// Memory running out at the C edge of the helper libraries, where nothing
// thrown may pass: an exception leaving an export ends the calling process.

#include <new>
#include <stdexcept>

namespace tw::agentlibs {

// The reason an export gives when memory runs out, as libldap and the ODBC
// library give it.
inline constexpr const char* kOutOfMemoryText = "Out of memory";

// What `call` returns; where memory runs out in it (std::bad_alloc, or
// std::length_error for a size past a container's room), what `failure`
// returns instead. `failure` must not throw: it writes a reason into a
// buffer it has, or allocates with malloc.
template <typename Call, typename Failure>
auto CatchMemoryFailure(Call&& call, Failure&& failure) noexcept -> decltype(call())
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return failure();
}

} // namespace tw::agentlibs
