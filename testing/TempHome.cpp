/*
 * Creates the folders of a private home and points the variables at them, each folder before its
 * variable is set.
 */
#include "testing/TempHome.h"

#include <filesystem>

namespace tw::testsupport {

TempHome::TempHome()
{
    m_environment.set("HOME", m_root.makeFolder("home"));
    m_environment.set("XDG_DATA_HOME", m_root.makeFolder("home/.local/share"));
    m_environment.set("XDG_CONFIG_HOME", m_root.makeFolder("home/.config"));
    m_environment.set("XDG_CACHE_HOME", m_root.makeFolder("home/.cache"));
    // makeFolder leaves the mode to the umask, so the folder is narrowed to 0700 before the
    // variable names it.
    const std::string runtime = m_root.makeFolder("runtime");
    // Qt ignores a runtime folder that others may enter.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    m_environment.set("XDG_RUNTIME_DIR", runtime);
    m_environment.set("TMPDIR", m_root.makeFolder("tmp"));
}

} // namespace tw::testsupport
