/*
 * Checks how childEnvironment merges the test's own variables with the entries passed to it.
 */
#include "testing/ChildEnvironment.h"

#include "testing/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::testsupport {
namespace child_environment_test {

bool contains(const std::vector<std::string>& environment, const std::string& variable)
{
    // Compares whole "NAME=value" entries, so a variable with another value does not count as
    // found.
    return std::find(environment.begin(), environment.end(), variable) != environment.end();
}

TEST(ChildEnvironmentTest, PassesTheTestsEnvironmentWithoutTheProductsSettings)
{
    EnvironmentOverride override;
    override.set("TW_CHILD_PASSED", "yes");
    override.set("TW_CHILD_REPLACED", "old");
    // This and NOTIFY_SOCKET stand for settings that must not leak from the test's runner into a
    // child.
    override.set("TARNWELL_REGISTRY_USER", "/the/tests/own");
    override.set("NOTIFY_SOCKET", "/run/systemd/notify");
    const std::vector<std::string> environment
        = childEnvironment({ "TW_CHILD_REPLACED=new", "TARNWELL_SYSTEMD_UNIT_DIR=/units" });
    EXPECT_TRUE(contains(environment, "TW_CHILD_PASSED=yes"));
    EXPECT_TRUE(contains(environment, "TW_CHILD_REPLACED=new"));
    // The old entry must be gone, not merely joined by the new one, since a name listed twice
    // leaves it open which value a program sees.
    EXPECT_FALSE(contains(environment, "TW_CHILD_REPLACED=old"));
    EXPECT_TRUE(contains(environment, "TARNWELL_SYSTEMD_UNIT_DIR=/units"));
    EXPECT_FALSE(contains(environment, "TARNWELL_REGISTRY_USER=/the/tests/own"));
    EXPECT_FALSE(contains(environment, "NOTIFY_SOCKET=/run/systemd/notify"));
}

} // namespace child_environment_test
} // namespace tw::testsupport
