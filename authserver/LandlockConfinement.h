#pragma once
// Confines the calling process with Landlock, for the rest of its life and in
// every process it starts: after Confine it can read, list, run, write,
// create, remove, rename and truncate files only as the rules allow, and,
// where the kernel's Landlock has a network rule (ABI 4 and later), bind no
// TCP port and connect only to the listed TCP ports.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

namespace tw::authserver {

// The Landlock ABI version the kernel offers; 0 when it has none or it is
// disabled.
int LandlockAbi();

struct ConfinementRules {
    std::vector<std::string> writeFolders; // everything below may be read and changed
    std::vector<std::string> writeFiles; // existing files that may be read, written and truncated
    std::vector<std::string> readFolders; // everything below may be read, listed and run
    std::vector<std::string> readFiles; // existing files that may be read
    std::vector<std::uint16_t> connectPorts; // TCP ports it may connect to

    bool operator==(const ConfinementRules&) const = default;
};

// Fails when the kernel has no Landlock or a rule's path cannot be opened;
// the process is then not confined.
Status Confine(const ConfinementRules& rules);

} // namespace tw::authserver
