#pragma once
// systemd's own reading of a unit file a test wrote: `systemd-analyze verify`
// parses it as systemd would and checks that its program exists and can run.
// Where the tool is not installed the verdict says so, and the test skips
// that check with a message.

#include <filesystem>
#include <string>

namespace tw::testsupport {

struct UnitVerdict {
    bool toolMissing = false; // systemd-analyze is not installed here
    bool passed = false; // the tool ran and found nothing wrong
    std::string messages; // what the tool wrote
};

UnitVerdict verifyUnit(const std::filesystem::path& unitFile);

} // namespace tw::testsupport
