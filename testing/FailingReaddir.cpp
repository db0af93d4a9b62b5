/*
 * Builds the environment entries that preload the failing listing, reads the folder's entry back
 * in the child, and starts the running test program again under them.
 */
#include "testing/FailingReaddir.h"

#include <cstdlib>
#include <filesystem>

#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/SanitizerRuntime.h"

namespace tw::testsupport {

std::vector<std::string> failingReaddirEnvironment(const std::string& folder, const std::string& entry)
{
    // No separator is added between the two parts of LD_PRELOAD, so whatever
    // sanitizerRuntimePreload() returns has to end in one unless it is empty.
    return { "LD_PRELOAD=" + sanitizerRuntimePreload() + TW_FAILING_READDIR_LIBRARY,
        "TW_FAILING_READDIR_FOLDER=" + folder, "TW_FAILING_READDIR_ENTRY=" + entry };
}

std::optional<std::string> failingReaddirFolder()
{
    const char* folder = std::getenv("TW_FAILING_READDIR_FOLDER");
    // An empty variable counts as unset.
    if (folder == nullptr || *folder == '\0')
        return std::nullopt;
    return std::string(folder);
}

int runSelfWithFailingReaddir(
    const std::string& testName, const std::string& folder, const std::vector<std::string>& settings)
{
    ChildSpec spec;
    // The link is resolved in the parent, where it names the test program; read_symlink throws if
    // that fails.
    spec.arguments = { std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + testName };
    std::vector<std::string> entries = failingReaddirEnvironment(folder);
    entries.insert(entries.end(), settings.begin(), settings.end());
    spec.environment = childEnvironment(entries);
    return runToEnd(spec);
}

} // namespace tw::testsupport
