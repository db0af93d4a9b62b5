#pragma once
// The fixture of the module's helper-library tests: the loader finds the
// libraries the module carries (TARNWELL_AGENTLIB_PATH), until a test hides
// them.

#include <gtest/gtest.h>

#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

namespace tw::quenra::helperlibs::testing {

class HelperLibrariesTest : public ::testing::Test {
protected:
    HelperLibrariesTest() { m_environment.set("TARNWELL_AGENTLIB_PATH", TW_AGENTLIB_PATH); }

    // From now on the loader looks only in an empty folder and beside the
    // test program, where no library is: libraries not bound yet stay missing.
    void HideLibraries() { m_environment.set("TARNWELL_AGENTLIB_PATH", m_empty.path().string()); }

    tw::testsupport::TempFolder m_empty { "tw-agentlibs-none" };
    tw::testsupport::EnvironmentOverride m_environment;
    HelperLibraries m_libraries;
};

} // namespace tw::quenra::helperlibs::testing
