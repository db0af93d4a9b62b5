#pragma once
// Confines the calling process's writes to the file system with Landlock:
// after ConfineWrites it can write, create, remove, rename and truncate only
// inside the given folders and write only the given files, for the rest of
// its life and in every process it starts. Reading, running programs and the
// network stay as they were.

#include <string>
#include <vector>

#include "base/Result.h"

namespace tw::authserver {

// The Landlock ABI version the kernel offers; 0 when it has none or it is
// disabled.
int LandlockAbi();

struct WriteRules {
    std::vector<std::string> folders; // everything below may change
    std::vector<std::string> files; // existing files that may be written and truncated

    bool operator==(const WriteRules&) const = default;
};

// Fails when the kernel has no Landlock or a rule's path cannot be opened;
// the process is then not confined.
Status ConfineWrites(const WriteRules& rules);

} // namespace tw::authserver
