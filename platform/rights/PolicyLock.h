#pragma once
// The lock of the policy kept in the machine registry (internal to
// tw_rights): a change that reads the policy and writes it back in several
// registry calls holds it across them all, so that a change made at the
// same time is never written over. A file ".policy.lock" in the registry's
// root, beside the registry's own lock: no key's folder name starts with ".".

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"
#include "platform/registry/Registry.h"

namespace tw::rights {

// Held for as long as the descriptor is kept; the root is created when
// missing. Failures carry Windows error codes.
Result<UniqueFd> lockPolicy(const registry::Registry& machine);

} // namespace tw::rights
