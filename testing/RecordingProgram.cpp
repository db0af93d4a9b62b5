/*
 * Writes a shell script that notes its arguments in a file, puts its folder first on PATH, and
 * reads the file back.
 */
#include "testing/RecordingProgram.h"

#include <filesystem>
#include <fstream>

namespace tw::testsupport {

RecordingProgram::RecordingProgram(const TempFolder& folder, EnvironmentOverride& environment, const std::string& name)
    : m_record(folder.file(name + ".record"))
{
    const std::string script = "bin/" + name;
    // The lines gather in a ".tmp" file that mv renames at the end, so recorded() never sees half
    // a record. The touch makes a run without arguments leave an empty record instead of none.
    folder.write(script,
        "#!/bin/sh\nrm -f \"" + m_record + ".tmp\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + m_record
            + ".tmp\"; done\ntouch \"" + m_record + ".tmp\"\nmv \"" + m_record + ".tmp\" \"" + m_record
            + "\"\nexit ${TW_RECORDED_EXIT:-0}\n");
    std::filesystem::permissions(folder.file(script), std::filesystem::perms::owner_all);
    environment.set("PATH", folder.file("bin") + ":" + environmentValue("PATH").value_or("/usr/bin:/bin"));
}

bool RecordingProgram::recorded() const
{
    return std::filesystem::exists(m_record);
}

std::vector<std::string> RecordingProgram::arguments() const
{
    std::vector<std::string> lines;
    std::ifstream record(m_record);
    // An argument that contains a line break comes back as several entries.
    for (std::string line; std::getline(record, line);)
        lines.push_back(line);
    return lines;
}

} // namespace tw::testsupport
