#include "testing/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::testsupport {
namespace environment_override_test {

TEST(EnvironmentOverrideTest, RestoresValuesAndRemovesNewVariables)
{
    ::setenv("TW_OVERRIDE_OLD", "old", 1);
    ::unsetenv("TW_OVERRIDE_NEW");
    {
        EnvironmentOverride override;
        override.Set("TW_OVERRIDE_OLD", "first");
        override.Set("TW_OVERRIDE_OLD", "second");
        override.Set("TW_OVERRIDE_NEW", "new");
        EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_OLD"), "second");
        EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_NEW"), "new");
    }
    EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_OLD"), "old");
    EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_NEW"), std::nullopt);
    ::unsetenv("TW_OVERRIDE_OLD");
}

TEST(EnvironmentOverrideTest, AnUnsetVariableComesBack)
{
    ::setenv("TW_OVERRIDE_GONE", "kept", 1);
    {
        EnvironmentOverride override;
        override.Unset("TW_OVERRIDE_GONE");
        EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_GONE"), std::nullopt);
    }
    EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_GONE"), "kept");
    ::unsetenv("TW_OVERRIDE_GONE");
}

TEST(EnvironmentOverrideTest, NestedOverridesUnwindInOrder)
{
    ::unsetenv("TW_OVERRIDE_NESTED");
    {
        EnvironmentOverride outer;
        outer.Set("TW_OVERRIDE_NESTED", "outer");
        {
            EnvironmentOverride inner;
            inner.Set("TW_OVERRIDE_NESTED", "inner");
        }
        EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_NESTED"), "outer");
    }
    EXPECT_EQ(EnvironmentValue("TW_OVERRIDE_NESTED"), std::nullopt);
}

} // namespace environment_override_test
} // namespace tw::testsupport
