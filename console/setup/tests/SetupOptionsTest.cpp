/*
 * Checks ParseSetupOptions alone, with no server and no child process. The parser reports a
 * refused command line in the `error` field of the options it returns, so an empty text there
 * means accepted. One test runs a table of command lines against the start of the expected error,
 * the other looks at the parsed values and the defaults.
 */
#include "console/setup/SetupOptions.h"

#include <gtest/gtest.h>

namespace tw::setup {
namespace setup_options_test {

TEST(SetupOptionsTest, CommandLines)
{
    struct Case {
        QStringList arguments;
        QString error; // the start of the error; empty: accepted
    };
    // Rows that test another option's error also carry --shipped-password, because a line without
    // a password source is refused for that alone, as the row without arguments shows. Port 70000
    // is above 65535, the highest a port can be.
    const std::vector<Case> cases = {
        { { QStringLiteral("--password-file=/tmp/p") }, {} },
        { { QStringLiteral("--shipped-password") }, {} },
        { { QStringLiteral("--help") }, {} },
        { {}, QStringLiteral("--password-file names") },
        { { QStringLiteral("--shipped-password"), QStringLiteral("--port=0") }, QStringLiteral("The port \"0\"") },
        { { QStringLiteral("--shipped-password"), QStringLiteral("--port=70000") },
            QStringLiteral("The port \"70000\"") },
        { { QStringLiteral("--shipped-password"), QStringLiteral("--port=abc") }, QStringLiteral("The port \"abc\"") },
        { { QStringLiteral("--shipped-password"), QStringLiteral("--address=") }, QStringLiteral("--address needs") },
        { { QStringLiteral("--shipped-password"), QStringLiteral("--agent=127.0.0.1") },
            QStringLiteral("The agent \"127.0.0.1\"") },
        { { QStringLiteral("--shipped-password"), QStringLiteral("--agent=:7251") },
            QStringLiteral("The agent \":7251\"") },
        { { QStringLiteral("--shipped-password"), QStringLiteral("--overwrite=yes") },
            QStringLiteral("Unknown option --overwrite=yes") },
        { { QStringLiteral("-k0=key") }, QStringLiteral("Unknown option -k0=key") },
    };
    for (const Case& c : cases) {
        const SetupOptions options = ParseSetupOptions(c.arguments);
        // Accepted rows need their own branch: each text starts with the empty text, so startsWith
        // would pass whatever the parser said.
        if (c.error.isEmpty())
            EXPECT_TRUE(options.error.isEmpty())
                << c.arguments.join(u' ').toStdString() << ": " << options.error.toStdString();
        else
            EXPECT_TRUE(options.error.startsWith(c.error))
                << c.arguments.join(u' ').toStdString() << ": " << options.error.toStdString();
    }
}

TEST(SetupOptionsTest, ValuesAndDefaults)
{
    const SetupOptions defaults = ParseSetupOptions({ QStringLiteral("--shipped-password") });
    EXPECT_EQ(defaults.address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(defaults.port, QStringLiteral("7250"));
    EXPECT_FALSE(defaults.overwrite);
    // An empty agent address stands for a run without --agent.
    EXPECT_TRUE(defaults.agentAddress.isEmpty());

    const SetupOptions given = ParseSetupOptions({ QStringLiteral("--address=server.example"),
        QStringLiteral("--port=7300"), QStringLiteral("--password-file=/run/p w"), QStringLiteral("--overwrite"),
        QStringLiteral("--agent=10.0.0.5:7251") });
    EXPECT_TRUE(given.error.isEmpty()) << given.error.toStdString();
    EXPECT_EQ(given.address, QStringLiteral("server.example"));
    EXPECT_EQ(given.port, QStringLiteral("7300"));
    EXPECT_EQ(given.passwordFile, QStringLiteral("/run/p w"));
    EXPECT_TRUE(given.overwrite);
    EXPECT_FALSE(given.shippedPassword);
    EXPECT_EQ(given.agentAddress, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(given.agentPort, QStringLiteral("7251"));
}

} // namespace setup_options_test
} // namespace tw::setup
