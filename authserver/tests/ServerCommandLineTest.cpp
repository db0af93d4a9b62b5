/*
 * Checks how ParseServerCommandLine fills a ServerOptions from a list of words: plain switches,
 * usage errors, maintenance options and the words of service installation. Most cases go through
 * parse(), which starts from fresh options, so no case sees what another left. The flag test
 * instead parses a second time into the same object.
 */
#include "authserver/ServerCommandLine.h"

#include <gtest/gtest.h>

namespace tw::authserver {
namespace server_command_line_test {

ServerOptions parse(const std::vector<std::string>& arguments)
{
    ServerOptions options;
    ParseServerCommandLine(arguments, options);
    return options;
}

TEST(ServerCommandLineTest, UsageErrors)
{
    // Each list is wrong as a whole. A missing value counts too: "-K3" alone fails, but the
    // maintenance cases accept it once "text" follows.
    const std::vector<std::vector<std::string>> cases = {
        { "-D" },
        { "-Dx" },
        { "-C2" },
        { "-C" },
        { "-L" },
        { "-L5" },
        { "-SX" },
        { "-S" },
        { "-Q" },
        { "abc" },
        { "-K3" },
        { "-SK1" },
        { "-" },
        { "/?" },
        { "-A", "stray" },
    };
    for (const auto& arguments : cases)
        EXPECT_TRUE(parse(arguments).usageError) << arguments.front();
}

TEST(ServerCommandLineTest, Flags)
{
    // Only the first digit after -D counts, so "-D57" gives level 5. The second parse has no -D
    // and must still show 5.
    ServerOptions options = parse({ "-N", "/c0", "-L0", "-D57" });
    EXPECT_FALSE(options.usageError);
    EXPECT_FALSE(options.append);
    EXPECT_FALSE(options.console);
    EXPECT_FALSE(options.logFile);
    EXPECT_EQ(options.traceLevel, 5);

    ParseServerCommandLine({ "-a", "-C1", "-l1" }, options);
    EXPECT_TRUE(options.append);
    EXPECT_TRUE(options.console);
    EXPECT_TRUE(options.logFile);
    EXPECT_EQ(options.traceLevel, 5);
}

TEST(ServerCommandLineTest, MaintenanceOptions)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string option;
        std::string value;
    };
    // In the last case "-R2" replaces both the option and the value of "-K1", so "a" must not
    // survive beside it.
    const std::vector<Case> cases = {
        { { "-K3", "text" }, "-K3", "text" },
        { { "/k", "secret words" }, "/k", "secret words" },
        { { "-RA" }, "-RA", "" },
        { { "-R4" }, "-R4", "" },
        { { "-SRA" }, "-SRA", "" },
        { { "-SD", "Finance" }, "-SD", "Finance" },
        { { "-K1", "a", "-R2" }, "-R2", "" },
    };
    for (const Case& c : cases) {
        const ServerOptions options = parse(c.arguments);
        EXPECT_FALSE(options.usageError) << c.option;
        EXPECT_TRUE(options.maintenance) << c.option;
        EXPECT_EQ(options.maintenanceOption, c.option);
        EXPECT_EQ(options.maintenanceValue, c.value);
    }
}

TEST(ServerCommandLineTest, MaintenanceIsRecordedBesideAUsageError)
{
    const ServerOptions options = parse({ "-RA", "-Q" });
    EXPECT_TRUE(options.maintenance);
    EXPECT_TRUE(options.usageError);
}

TEST(ServerCommandLineTest, ServiceWordsAreLeftToTheFramework)
{
    // Up to three words may follow -install; a fourth is a usage error.
    EXPECT_FALSE(parse({ "-install", "Auto", "svcuser", "password" }).usageError);
    EXPECT_FALSE(parse({ "/INSTALL" }).usageError);
    EXPECT_FALSE(parse({ "-remove" }).usageError);
    EXPECT_FALSE(parse({ "-Debug", "-D9" }).usageError);
    EXPECT_TRUE(parse({ "-install", "Auto", "user", "password", "extra" }).usageError);
}

} // namespace server_command_line_test
} // namespace tw::authserver
