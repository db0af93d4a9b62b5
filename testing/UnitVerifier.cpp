/*
 * Finds systemd-analyze in two fixed places, runs its verify on the unit file and turns the result
 * into a verdict.
 */
#include "testing/UnitVerifier.h"

#include "platform/posix/ProgramRun.h"

#include <unistd.h>

namespace tw::testsupport {

UnitVerdict verifyUnit(const std::filesystem::path& unitFile)
{
    UnitVerdict verdict;
    std::string tool;
    for (const char* candidate : { "/usr/bin/systemd-analyze", "/bin/systemd-analyze" }) {
        if (::access(candidate, X_OK) == 0) {
            tool = candidate;
            break;
        }
    }
    if (tool.empty()) {
        verdict.toolMissing = true;
        return verdict;
    }
    // --man=no: the unit's Documentation= pages are none of the test's business.
    const ProgramRun run = runProgram({ tool, "verify", "--man=no", unitFile.string() });
    // Anything on the error output fails the unit, even with exit code 0, so warnings count too.
    verdict.passed = run.succeeded() && run.errors.empty();
    verdict.messages = run.output + run.errors;
    return verdict;
}

} // namespace tw::testsupport
