#pragma once
// The same work run in several forked children at once, for tests of stores
// that several processes change together.

#include <functional>

namespace tw::testsupport {

// Forks `processes` children, each running `work` with its number (0 up)
// and ending as soon as it returns; waits for them all. True when every
// child started, returned true and ended by itself.
bool RunsInProcessesAtOnce(int processes, const std::function<bool(int)>& work);

} // namespace tw::testsupport
