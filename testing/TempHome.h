#pragma once
// A private home for a test program: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, XDG_RUNTIME_DIR (0700) and TMPDIR point into a temporary
// folder, so nothing is written into the real home. The variables get back
// their old values and the folder is removed when the object goes away; so
// does the current folder, which a program under test may have moved into
// the home (the console enters its data folder), so that a later test of
// the same process is not left in a removed folder.
// Build it on the main thread before threads start (see EnvironmentOverride).

#include "testing/CurrentFolder.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <string>

namespace tw::testsupport {

class TempHome {
public:
    TempHome();

    // The folder that holds the home and the other folders.
    const TempFolder& root() const { return m_root; }
    std::string home() const { return m_root.file("home"); }

private:
    TempFolder m_root { "tw-home" };
    EnvironmentOverride m_environment;
    CurrentFolder m_previousFolder; // given back first, before the folders go
};

} // namespace tw::testsupport
