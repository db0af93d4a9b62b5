#pragma once
// A recording stand-in for an outside program that the code under test
// starts by name from PATH (the desktop's opener "xdg-open", an editor): a
// shell script in "<folder>/bin" that writes each argument it gets on a line
// of its own to a record file and exits with $TW_RECORDED_EXIT (0 unless
// set). The record appears whole when the script has run; a second run
// starts a new one. The bin folder goes first on PATH for the environment
// override's life.

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <string>
#include <vector>

namespace tw::testsupport {

class RecordingProgram {
public:
    RecordingProgram(const TempFolder& folder, EnvironmentOverride& environment, const std::string& name = "xdg-open");

    // Whether the program has run and its record is complete.
    bool recorded() const;
    // The arguments of the last complete run; empty before one.
    std::vector<std::string> arguments() const;
    const std::string& recordPath() const { return m_record; }

private:
    std::string m_record;
};

} // namespace tw::testsupport
