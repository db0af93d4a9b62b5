#pragma once
// What the sanitizers need to be told; outside a sanitizer build each call
// compiles to nothing.
//
// ThreadSanitizer sees the order that locks, atomics and thread starts give
// only where they run in code built with it; a hand-off inside a library
// built without it (Qt's event queue) looks to it like no order at all.
// HappensBefore and HappensAfter restore the order such a hand-off gives:
// whatever a thread did before HappensBefore(p) happens before whatever
// another thread does after a later HappensAfter(p) on the same address.
//
// LeakSanitizer looks for leaks as the process ends, listing its threads in
// /proc. A process that closes /proc to itself (Landlock) calls
// CheckLeaksNow before: the check runs then, once, and not at the end, where
// it could only fail.

#if defined(__SANITIZE_THREAD__)
#define TW_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TW_THREAD_SANITIZER 1
#endif
#endif

#if defined(TW_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tw {

// True in a ThreadSanitizer build, whose shadow memory is several times the
// size of all the memory a program touches: resident sizes then measure the
// tool as much as the program.
#if defined(TW_THREAD_SANITIZER)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

// True in an AddressSanitizer build, whose allocator ends the process where
// an allocation fails, rather than throwing std::bad_alloc.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

inline void HappensBefore([[maybe_unused]] const void* handOff)
{
#if defined(TW_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(handOff));
#endif
}

inline void HappensAfter([[maybe_unused]] const void* handOff)
{
#if defined(TW_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(handOff));
#endif
}

inline void CheckLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

} // namespace tw
