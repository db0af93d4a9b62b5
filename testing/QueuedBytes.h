#pragma once
// A connected stream socket with bytes waiting on it: what a peer that sent
// them and closed its end leaves, for a test or fuzz target that receives
// through the real receive path.

#include <cstdint>
#include <span>

#include "platform/posix/UniqueFd.h"

namespace tw::testsupport {

// The receiving end, from which `bytes` and then the end of the stream are
// read; invalid when no socket pair could be made or the bytes do not fit
// its buffer (256 KiB asked).
UniqueFd SocketWithBytes(std::span<const std::uint8_t> bytes);

} // namespace tw::testsupport
