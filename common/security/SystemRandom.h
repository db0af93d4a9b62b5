#pragma once
// Random bytes from the operating system's cryptographic generator
// (getrandom(2)). Thread-safe. Challenges, nonces and key-record fill all
// come from here, never from a time-seeded generator.

#include <cstddef>

#include "base/Result.h"

namespace tw::security {

// Fills all `length` bytes, or fails (the buffer's content is then undefined).
Status FillSystemRandom(void* buffer, std::size_t length);

} // namespace tw::security
