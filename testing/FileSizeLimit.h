#pragma once
// A write made where files cannot grow past a few bytes, for tests of code
// that replaces a file: the write then fails with EFBIG part way, as it
// would on a full disk, whoever runs the test.

#include <cstddef>
#include <functional>
#include <optional>

namespace tw::testsupport {

// Runs `write` in a forked child whose files can grow to at most `bytes`
// (RLIMIT_FSIZE, with SIGXFSZ ignored) and tells what it returned; nothing
// when the child could not start or did not end by itself.
std::optional<bool> WritesWithFileSizeLimit(std::size_t bytes, const std::function<bool()>& write);

} // namespace tw::testsupport
