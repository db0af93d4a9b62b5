#pragma once
// CPingSettings: the console-wide ping options, in memory only, at their
// defaults whenever the console starts. The composition root owns the one
// instance; UI thread only.

#include <cstdint>

namespace tw::tools {

struct CPingSettings {
    // Highlight a ping display whose target gave no replies.
    bool highlight = true;
    std::uint32_t echoCount = 4; // 1 to 20 in the dialog
    std::uint32_t dataSize = 64; // bytes, 0 to 2048
    std::uint32_t timeoutMs = 1000; // 100 to 10000
};

} // namespace tw::tools
