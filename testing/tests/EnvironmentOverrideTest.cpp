/*
 * Checks that changes made through an EnvironmentOverride last until its scope ends and are then
 * undone. The tests prepare the starting state with plain setenv and unsetenv, make their changes
 * in an inner block, and look again after it.
 */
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
        override.set("TW_OVERRIDE_OLD", "first");
        // The second set of one name must not replace what was remembered at the first: the
        // scope's end has to bring back "old", not "first".
        override.set("TW_OVERRIDE_OLD", "second");
        override.set("TW_OVERRIDE_NEW", "new");
        EXPECT_EQ(environmentValue("TW_OVERRIDE_OLD"), "second");
        EXPECT_EQ(environmentValue("TW_OVERRIDE_NEW"), "new");
    }
    EXPECT_EQ(environmentValue("TW_OVERRIDE_OLD"), "old");
    // A variable that did not exist before has to be gone again, not left behind with an empty
    // value.
    EXPECT_EQ(environmentValue("TW_OVERRIDE_NEW"), std::nullopt);
    ::unsetenv("TW_OVERRIDE_OLD");
}

TEST(EnvironmentOverrideTest, AnUnsetVariableComesBack)
{
    ::setenv("TW_OVERRIDE_GONE", "kept", 1);
    {
        EnvironmentOverride override;
        override.unset("TW_OVERRIDE_GONE");
        EXPECT_EQ(environmentValue("TW_OVERRIDE_GONE"), std::nullopt);
    }
    EXPECT_EQ(environmentValue("TW_OVERRIDE_GONE"), "kept");
    ::unsetenv("TW_OVERRIDE_GONE");
}

TEST(EnvironmentOverrideTest, NestedOverridesUnwindInOrder)
{
    ::unsetenv("TW_OVERRIDE_NESTED");
    {
        EnvironmentOverride outer;
        outer.set("TW_OVERRIDE_NESTED", "outer");
        {
            EnvironmentOverride inner;
            inner.set("TW_OVERRIDE_NESTED", "inner");
        }
        // The inner object puts back what it found, "outer", and not the unset state from before
        // both.
        EXPECT_EQ(environmentValue("TW_OVERRIDE_NESTED"), "outer");
    }
    EXPECT_EQ(environmentValue("TW_OVERRIDE_NESTED"), std::nullopt);
}

} // namespace environment_override_test
} // namespace tw::testsupport
