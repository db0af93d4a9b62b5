/*
 * Checks that ExpandEnvironmentReferences replaces the names its lookup knows and leaves other
 * text as it stands.
 */
#include "common/text/EnvironmentReferences.h"

#include <gtest/gtest.h>

#include <map>

namespace tw::text {
namespace environment_references_test {

// The lookup is case-sensitive. The value of X is itself a reference to Y, so a second pass would
// show up as "never".
std::optional<std::string> known(const std::string& name)
{
    static const std::map<std::string, std::string> variables { { "HOME", "/home/ann" }, { "X", "%Y%" },
        { "Y", "never" } };
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
}

TEST(EnvironmentReferencesTest, KnownNamesExpandOthersStay)
{
    // The closing percent sign of an unknown name can open the next reference: in "%NOPE%HOME%"
    // the part "%NOPE" is copied and "%HOME%" is then expanded.
    const std::pair<const char*, const char*> cases[] = {
        { "%HOME%/bin", "/home/ann/bin" },
        { "a %NOPE% b", "a %NOPE% b" },
        { "%NOPE%HOME%", "%NOPE/home/ann" },
        { "100%", "100%" },
        { "%%HOME%", "%/home/ann" },
        { "%home%", "%home%" },
        // A value is not expanded again.
        { "%X%", "%Y%" },
        { "", "" },
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(ExpandEnvironmentReferences(text, known), expanded) << text;
}

} // namespace environment_references_test
} // namespace tw::text
