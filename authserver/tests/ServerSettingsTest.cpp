#include "authserver/ServerSettings.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace tw::authserver {
namespace server_settings_test {

using testsupport::TempFolder;

class ServerSettingsTest : public ::testing::Test {
protected:
    // Loads the settings of a program in the temporary folder whose
    // configuration file holds `content`.
    ServerSettings load(const std::string& content)
    {
        m_folder.write("TarnwellAuthServer.cfg", content);
        ServerSettings settings;
        EXPECT_TRUE(settings.Load({}, m_folder.file("TarnwellAuthServer")));
        return settings;
    }

    TempFolder m_folder;
};

TEST(ServerSettingsFileNameTest, ReplacesOrAddsTheExtension)
{
    EXPECT_EQ(ServerSettings::ConfigFileName("/opt/tw/TarnwellAuthServer"), "/opt/tw/TarnwellAuthServer.cfg");
    EXPECT_EQ(ServerSettings::ConfigFileName("/opt/tw/Auth Server.exe"), "/opt/tw/Auth Server.cfg");
    EXPECT_EQ(ServerSettings::ConfigFileName("/opt/tw.d/server"), "/opt/tw.d/server.cfg");
}

TEST_F(ServerSettingsTest, MissingFileKeepsTheDefaults)
{
    ServerSettings settings;
    EXPECT_FALSE(settings.Load({}, m_folder.file("TarnwellAuthServer")));
    EXPECT_EQ(settings.Port(), 7250);
    EXPECT_TRUE(settings.Proxy());
    EXPECT_TRUE(settings.Console());
    EXPECT_TRUE(settings.LogFile());
    EXPECT_TRUE(settings.Append());
    EXPECT_FALSE(settings.LocalBind());
    EXPECT_EQ(settings.SendLimit(), 60);
    EXPECT_EQ(settings.ReplyMemory(), 256);
    EXPECT_EQ(settings.UnauthenticatedPerHost(), 16);
    EXPECT_EQ(settings.ServiceName(), "Tarnwell Authorization Server");
    EXPECT_EQ(settings.DumpFolder(), m_folder.path().string());
}

TEST_F(ServerSettingsTest, ReadsKeysWithoutRegardToCase)
{
    const ServerSettings settings
        = load("PORT 8000\ndebug 3 trailing words\ntimeout 30\nssh_rate 5\nlocal_bind true\nSend_Limit 5\n"
               "reply_memory 0\nunauthenticated_per_host 2\n");
    EXPECT_EQ(settings.Port(), 8000);
    EXPECT_EQ(settings.DebugLevel(), 3);
    EXPECT_EQ(settings.Timeout(), 30);
    EXPECT_EQ(settings.SshRate(), 5);
    EXPECT_TRUE(settings.LocalBind());
    EXPECT_EQ(settings.SendLimit(), 5);
    EXPECT_EQ(settings.ReplyMemory(), 0);
    EXPECT_EQ(settings.UnauthenticatedPerHost(), 2);
}

TEST_F(ServerSettingsTest, NumberWithoutDigitsIsZero)
{
    EXPECT_EQ(load("port abc\n").Port(), 0);
}

// A number past the 32 bits of the value is clamped, as the C library reads
// it into a 32-bit long, and so stays out of a port's range.
TEST_F(ServerSettingsTest, NumbersPastThirtyTwoBitsAreClampedNotCut)
{
    EXPECT_EQ(load("port 4294974546\n").Port(), INT32_MAX) << "not 7250, its low 32 bits";
    EXPECT_EQ(load("port 4294967296\n").Port(), INT32_MAX) << "not 0, any free port";
    EXPECT_EQ(load("port -4294967296\n").Port(), INT32_MIN);
    EXPECT_EQ(load("timeout 4294967326\n").Timeout(), INT32_MAX);
}

// A limit key takes a whole decimal number; any other text keeps the key's
// default (not 0, which turns the limit off) and is reported.
TEST_F(ServerSettingsTest, ALimitThatIsNotAWholeNumberKeepsItsDefault)
{
    const std::pair<const char*, int> rows[] = {
        { "abc", 60 },
        { "10s", 60 },
        { "-5", 60 },
        { "+5", 60 },
        { "1.5", 60 },
        { "0x10", 60 },
        { "4294967296", 60 },
        { "010", 10 },
        { "0", 0 },
        { "2147483647", 2147483647 },
    };
    for (const auto& [value, seconds] : rows) {
        const ServerSettings settings = load(std::string("send_limit ") + value + "\n");
        EXPECT_EQ(settings.SendLimit(), seconds) << value;
        EXPECT_EQ(settings.Problems().size(), seconds == 60 ? 1u : 0u) << value;
    }
    const ServerSettings settings = load("reply_memory many\nunauthenticated_per_host 2x\n");
    EXPECT_EQ(settings.ReplyMemory(), 256);
    EXPECT_EQ(settings.UnauthenticatedPerHost(), 16);
    EXPECT_EQ(settings.Problems(),
        (std::vector<std::string> { "reply_memory \"many\" is not a whole number; the limit stays at 256",
            "unauthenticated_per_host \"2x\" is not a whole number; the limit stays at 16" }));
}

TEST_F(ServerSettingsTest, FlagsTakeOnlyTheirWords)
{
    EXPECT_TRUE(load("append yes\n").Append());
    EXPECT_FALSE(load("append FALSE\n").Append());
    EXPECT_FALSE(load("proxy 0\n").Proxy());
    EXPECT_FALSE(load("console false\nlogfile 0\n").LogFile());
}

TEST_F(ServerSettingsTest, TextKeysTakeTheTrimmedRestOfTheLine)
{
    const ServerSettings settings = load("service    My Server  \r\ndump_dir /var/dumps\n");
    EXPECT_EQ(settings.ServiceName(), "My Server");
    EXPECT_EQ(settings.DumpFolder(), "/var/dumps");
}

TEST_F(ServerSettingsTest, AcceptHostRepeats)
{
    const ServerSettings settings = load("accept_host alpha\naccept_host beta\n");
    EXPECT_EQ(settings.AcceptedHosts(), (std::vector<std::string> { "alpha", "beta" }));
}

TEST_F(ServerSettingsTest, CommentsBareKeysAndUnknownKeysChangeNothing)
{
    const ServerSettings settings = load("# port 1\n! port 2\n #port 3\ndebug\n   \nunknown 4\nport 9000\nport 9001\n");
    EXPECT_EQ(settings.Port(), 9001);
    EXPECT_EQ(settings.DebugLevel(), 0);
}

TEST_F(ServerSettingsTest, LongLineContinuesAsALineOfItsOwn)
{
    const std::string filler(511 - std::string("dump_dir ").size(), 'x');
    const ServerSettings settings = load("dump_dir " + filler + "port 6000\n");
    EXPECT_EQ(settings.Port(), 6000);
}

// A file saved by an editor on another system: a UTF-8 byte-order mark
// before the first key, CR LF line ends, no line end after the last line.
TEST_F(ServerSettingsTest, AByteOrderMarkAndCrLfLinesAreNoPartOfTheKeysAndValues)
{
    const ServerSettings settings = load("\xEF\xBB\xBFport 8000\r\ndump_dir /srv/dumps \r\nservice My Server");
    EXPECT_EQ(settings.Port(), 8000);
    EXPECT_EQ(settings.DumpFolder(), "/srv/dumps");
    EXPECT_EQ(settings.ServiceName(), "My Server");
}

// A file whose lines end in a lone CR, as old Mac editors save them: every
// line counts, not the first alone, whatever that first line is.
TEST_F(ServerSettingsTest, LinesEndedByALoneCrAreLinesOfTheirOwn)
{
    const ServerSettings settings = load("# Tarnwell server\rlocal_bind 1\raccept_host 10.1.1.1\rport 6000\r");
    EXPECT_TRUE(settings.LocalBind());
    EXPECT_EQ(settings.AcceptedHosts(), (std::vector<std::string> { "10.1.1.1" }));
    EXPECT_EQ(settings.Port(), 6000);

    const ServerSettings unended = load("port 6001\rservice My Server");
    EXPECT_EQ(unended.Port(), 6001);
    EXPECT_EQ(unended.ServiceName(), "My Server");
}

} // namespace server_settings_test
} // namespace tw::authserver
