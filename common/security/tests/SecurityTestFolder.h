#pragma once
// A temporary folder for one test's machine registry, removed afterwards.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "testing/TempFolder.h"

namespace tw::security {

class SecurityTestFolder : public ::testing::Test {
protected:
    testsupport::TempFolder m_temp { "twsec" };
    std::filesystem::path m_folder = m_temp.path();
    registry::Registry m_registry { m_folder / "machine" };
};

} // namespace tw::security
