#include "testing/TempHome.h"

#include <filesystem>

namespace tw::testsupport {

TempHome::TempHome()
{
    m_environment.Set("HOME", m_root.MakeFolder("home"));
    m_environment.Set("XDG_DATA_HOME", m_root.MakeFolder("home/.local/share"));
    m_environment.Set("XDG_CONFIG_HOME", m_root.MakeFolder("home/.config"));
    m_environment.Set("XDG_CACHE_HOME", m_root.MakeFolder("home/.cache"));
    const std::string runtime = m_root.MakeFolder("runtime");
    // Qt ignores a runtime folder that others may enter.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    m_environment.Set("XDG_RUNTIME_DIR", runtime);
    m_environment.Set("TMPDIR", m_root.MakeFolder("tmp"));
}

} // namespace tw::testsupport
