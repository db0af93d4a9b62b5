#pragma once
// A temporary folder for one test's machine registry, removed afterwards.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"

namespace tw::security {

class SecurityTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "twsec.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_registry = registry::Registry(m_folder / "machine");
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
    registry::Registry m_registry { "" };
};

} // namespace tw::security
