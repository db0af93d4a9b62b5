#pragma once
// Calls made in a forked child under a resource limit, for tests of code
// that must fail cleanly where a machine runs short: a file that cannot grow
// (FileSizeLimit.h), an address space that cannot grow past a set size, a
// stack that deep input must not exhaust.

#include <cstddef>
#include <functional>
#include <optional>

namespace tw::testsupport {

// Runs `run` in a forked child once `limit` has set the child's limits and
// tells what it returned; nothing when the child could not start, `limit`
// failed, `run` threw (a std::bad_alloc, say) or the child did not end by
// itself. The child ends as soon as `run` returns: a test's clean-up is the
// parent's.
std::optional<bool> RunsInLimitedChild(const std::function<bool()>& limit, const std::function<bool()>& run);

// The same where the child can map at most `bytes` more than it holds when
// it starts (RLIMIT_AS): an allocation past them fails as on a full machine,
// without the machine swapping first.
std::optional<bool> RunsWithAddressSpaceLimit(std::size_t bytes, const std::function<bool()>& run);

// The same where the child's stack can grow to at most `bytes`
// (RLIMIT_STACK): recursion past them ends the child, and the call tells
// nothing, as for a crash.
std::optional<bool> RunsWithStackLimit(std::size_t bytes, const std::function<bool()>& run);

} // namespace tw::testsupport
