#include "testing/FailingReaddir.h"

#include "testing/SanitizerRuntime.h"

namespace tw::testsupport {

std::vector<std::string> failingReaddirEnvironment(const std::string& folder, const std::string& entry)
{
    return { "LD_PRELOAD=" + sanitizerRuntimePreload() + TW_FAILING_READDIR_LIBRARY,
        "TW_FAILING_READDIR_FOLDER=" + folder, "TW_FAILING_READDIR_ENTRY=" + entry };
}

} // namespace tw::testsupport
