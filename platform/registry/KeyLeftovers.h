#pragma once
// What a registry writer killed part way leaves behind (internal to
// tw_registry): a ".trash.XXXXXX" folder of deleteKey or replaceTree beside
// the key it was removing or exchanging, and a ".key.tmpXXXXXX" file of a
// key file's replacement inside the key.

#include <filesystem>

namespace tw::registry {

// Removes the leftovers in the key folder `folder` that this account owns;
// another account's are kept. The caller holds the root's exclusive lock:
// every writer holds it for as long as its temporary entries live, so none
// found then belongs to a writer still at work. Failures are ignored (the
// next write tries again).
void removeLeftovers(const std::filesystem::path& folder);

} // namespace tw::registry
