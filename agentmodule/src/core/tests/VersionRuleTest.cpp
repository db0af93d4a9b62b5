/*
 * Checks when a module may load, given up to three places that can state the version expected of
 * it. They are asked in order: the bootstrap parameter, XS_VERSION, then VERSION, and the first
 * that counts decides alone. CheckModuleVersion returns the refusal text, or nothing when the
 * module loads.
 */
#include "agentmodule/src/core/VersionRule.h"

#include <gtest/gtest.h>

namespace tw::quenra {
namespace version_rule_test {

// A source has three states: absent, present without a value (kUndefined), and present with a text
// (Defined). The rule treats the first two differently.
const VersionSource kAbsent {};
VersionSource Defined(const char* text)
{
    return { true, std::string(text) };
}
const VersionSource kUndefined { true, std::nullopt };

struct VersionCase {
    const char* name;
    VersionSources sources;
    const char* refusal; // null: the module loads
};

class VersionRuleTest : public ::testing::TestWithParam<VersionCase> { };

TEST_P(VersionRuleTest, DecidesAsTheRuleSays)
{
    const VersionCase& c = GetParam();
    const std::optional<std::string> refusal = CheckModuleVersion("Quenra", c.sources);
    if (c.refusal == nullptr)
        EXPECT_FALSE(refusal) << *refusal;
    else
        EXPECT_EQ(refusal.value_or("(loads)"), c.refusal);
}

// The version is compared as text, so "0.010" is refused against 0.01. An undefined XS_VERSION is
// passed over in favour of VERSION, while an undefined parameter or VERSION is refused, with
// nothing after the last blank of the message. In ParameterWins the parameter matches, so the
// differing "2" and "3" are not looked at.
INSTANTIATE_TEST_SUITE_P(Cases, VersionRuleTest,
    ::testing::Values(VersionCase { "NothingToCompare", { kAbsent, kAbsent, kAbsent }, nullptr },
        VersionCase { "VersionAsText", { kAbsent, kAbsent, Defined("0.01") }, nullptr },
        VersionCase { "NumericallyEqualIsNotEnough", { kAbsent, kAbsent, Defined("0.010") },
            "Quenra object version 0.01 does not match $Quenra::VERSION 0.010" },
        VersionCase { "UndefinedVersion", { kAbsent, kAbsent, kUndefined },
            "Quenra object version 0.01 does not match $Quenra::VERSION " },
        VersionCase { "XsVersionBeforeVersion", { kAbsent, Defined("0.01"), Defined("9") }, nullptr },
        VersionCase { "XsVersionRefused", { kAbsent, Defined("1.0"), Defined("0.01") },
            "Quenra object version 0.01 does not match $Quenra::XS_VERSION 1.0" },
        VersionCase { "UndefinedXsVersionFallsThroughToVersion", { kAbsent, kUndefined, Defined("0.01") }, nullptr },
        VersionCase { "UndefinedXsVersionThenVersionRefused", { kAbsent, kUndefined, Defined("0.02") },
            "Quenra object version 0.01 does not match $Quenra::VERSION 0.02" },
        VersionCase { "UndefinedXsVersionAlone", { kAbsent, kUndefined, kAbsent }, nullptr },
        VersionCase { "ParameterWins", { Defined("0.01"), Defined("2"), Defined("3") }, nullptr },
        VersionCase { "ParameterRefused", { Defined("0.02"), kAbsent, Defined("0.01") },
            "Quenra object version 0.01 does not match bootstrap parameter 0.02" },
        VersionCase { "UndefinedParameterRefused", { kUndefined, kAbsent, Defined("0.01") },
            "Quenra object version 0.01 does not match bootstrap parameter " }),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

} // namespace version_rule_test
} // namespace tw::quenra
