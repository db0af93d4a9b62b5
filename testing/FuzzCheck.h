#pragma once
// The assertion of a fuzz target: a property that does not hold stops the
// run at once, so libFuzzer keeps the input that broke it.

namespace tw::testsupport {

inline void FuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace tw::testsupport
