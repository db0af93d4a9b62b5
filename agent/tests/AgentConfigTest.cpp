/*
 * Checks how configuration text becomes the agent's settings, and how bad text or an unreadable
 * file is refused. Most cases hand a string straight to Parse; those about files go through Load
 * with a temporary folder. The tests pin down the defaults, the spellings accepted for each kind
 * of value, and the exact wording of the error messages, so a change to any of these shows up
 * here.
 */
#include "agent/AgentConfig.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace tw::agent {
namespace agent_config_test {

// An empty text is valid and leaves each setting at its default. Listening on loopback and keeping
// clock setting and keepers off means that these must be asked for.
TEST(AgentConfigTest, DefaultsListenOnLoopbackWithTheTruthfulUnixWord)
{
    const auto config = AgentConfig::Parse("");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->bindAddress, "127.0.0.1");
    EXPECT_EQ(config->port, 7251);
    EXPECT_EQ(config->mode, AgentMode::Unix);
    EXPECT_EQ(config->TypeWord(), 0x30008004u);
    EXPECT_TRUE(config->relayTargets.empty());
    EXPECT_FALSE(config->domainId);
    EXPECT_TRUE(config->eventLogFolder.empty());
    EXPECT_EQ(config->eventLogs, (std::vector<std::string> { "Application", "Security", "System" }));
    EXPECT_FALSE(config->setTime);
    EXPECT_FALSE(config->runKeepers);
}

// One text holds the accepted variations together: both comment signs, a key in capitals, a CR LF
// line end among LF ones, and yes, true and 1 as ways to switch something on.
TEST(AgentConfigTest, EveryKeyIsRead)
{
    const auto config = AgentConfig::Parse("# comment\n"
                                           "! another\n"
                                           "BIND 0.0.0.0\r\n"
                                           "port 0\n"
                                           "mode Windows\n"
                                           "domain 0x2a\n"
                                           "title  Box one \n"
                                           "work_folder /srv/work\n"
                                           "perl /opt/perl/bin/perl\n"
                                           "module_folder /opt/quenra\n"
                                           "run_limit 5\n"
                                           "output_limit 1000\n"
                                           "receive_limit 7\n"
                                           "relay 10.0.0.1:7251\n"
                                           "relay [::1]:7251\n"
                                           "record_folder /tmp/rec\n"
                                           "information yes\n"
                                           "compatibility true\n"
                                           "log_file /var/log/agent.log\n"
                                           "eventlog_folder /srv/logs\n"
                                           "event_logs Application , Tarnwell\n"
                                           "set_time 1\n"
                                           "run_keepers yes\n");
    ASSERT_TRUE(config) << config.status().message();
    EXPECT_EQ(config->bindAddress, "0.0.0.0");
    // Port 0 is accepted as a value and is not replaced by the default 7251.
    EXPECT_EQ(config->port, 0);
    EXPECT_EQ(config->mode, AgentMode::Windows);
    EXPECT_EQ(config->TypeWord(), 0x30000002u);
    // Numbers may be hexadecimal: 0x2a is 42.
    EXPECT_EQ(config->domainId, 42u);
    // Blanks around the value are dropped, but the one inside it stays.
    EXPECT_EQ(config->title, "Box one");
    EXPECT_EQ(config->workFolder, "/srv/work");
    EXPECT_EQ(config->perl, "/opt/perl/bin/perl");
    EXPECT_EQ(config->moduleFolder, "/opt/quenra");
    EXPECT_EQ(config->runLimit, std::chrono::seconds(5));
    EXPECT_EQ(config->outputLimit, 1000u);
    EXPECT_EQ(config->receiveLimit, std::chrono::seconds(7));
    // A repeated relay line adds a target and keeps the order of the file.
    EXPECT_EQ(config->relayTargets, (std::vector<std::string> { "10.0.0.1:7251", "[::1]:7251" }));
    EXPECT_EQ(config->recordFolder, "/tmp/rec");
    EXPECT_TRUE(config->information);
    EXPECT_TRUE(config->compatibility);
    EXPECT_EQ(config->logFile, "/var/log/agent.log");
    EXPECT_EQ(config->eventLogFolder, "/srv/logs");
    // This list is split at commas with the blanks around each name removed, and it replaces the
    // three default logs instead of adding to them.
    EXPECT_EQ(config->eventLogs, (std::vector<std::string> { "Application", "Tarnwell" }));
    EXPECT_TRUE(config->setTime);
    EXPECT_TRUE(config->runKeepers);
}

// The mode supplies a type word, and an explicit type line takes its place: 0x200 becomes 0x40
// although the mode is still proxy.
TEST(AgentConfigTest, TheProxyWordAndAnyGivenWord)
{
    EXPECT_EQ(AgentConfig::Parse("mode proxy\n")->TypeWord(), 0x200u);
    EXPECT_EQ(AgentConfig::Parse("mode proxy\ntype 0x40\n")->TypeWord(), 0x40u);
}

TEST(AgentConfigTest, BadLinesAreRefusedWithTheirNumber)
{
    // The values fail for different reasons: 70000 is above the highest port 65535, 0x1FFFFFFFF
    // needs 33 bits, a limit of 0 is too small, ",," holds no log name, and "../secret" is not
    // accepted as one.
    for (const char* text :
        { "port 70000", "port seven", "mode vms", "run_limit 0", "receive_limit 0", "information maybe", "colour blue",
            "title", "type 0x1FFFFFFFF", "event_logs ,,", "event_logs System, ../secret", "set_time sometimes" }) {
        const auto config = AgentConfig::Parse(std::string("# first\n") + text + "\n");
        ASSERT_FALSE(config) << text;
        EXPECT_EQ(config.status().message(), std::string("Invalid configuration line 2: ") + text);
    }
}

// An empty text would load as valid defaults, so a failed read has to be told apart from an empty
// file. A readable file is loaded first to show that the path itself works.
TEST(AgentConfigTest, AFileThatCannotBeReadWholeIsRefusedNotTakenAsEmpty)
{
    const testsupport::TempFolder folder("tw-agent-config");
    folder.write("agent.cfg", "port 7300\n");
    const auto read = AgentConfig::Load(folder.file("agent.cfg"));
    ASSERT_TRUE(read) << read.status().message();
    EXPECT_EQ(read->port, 7300);
    // A folder opens, but reading it fails. The message names the cause.
    for (const auto& [path, cause] :
        { std::pair { folder.file("missing.cfg"), ENOENT }, std::pair { folder.path().string(), EISDIR } }) {
        const auto config = AgentConfig::Load(path);
        ASSERT_FALSE(config) << path;
        EXPECT_EQ(
            config.status().message(), "Cannot read the configuration file " + path + ": " + std::strerror(cause));
    }
}

// A file saved by an editor on another system: a UTF-8 byte-order mark,
// CR LF line ends, blank lines, trailing blanks and tabs, no line end after
// the last line.
TEST(AgentConfigTest, AFileWrittenOnAnotherSystemReadsAsItsLinesSay)
{
    const testsupport::TempFolder folder("tw-agent-config");
    // A hexadecimal escape runs on as long as hexadecimal digits follow. It ends here because "p"
    // and "#" are not such digits; a key starting with a letter from a to f would be drawn into
    // the mark.
    const std::pair<const char*, std::string> files[] = {
        { "mark", "\xEF\xBB\xBFport 7300\r\ntitle Box one\r\n" },
        { "mark before a comment", "\xEF\xBB\xBF# agent\r\nport 7300\r\ntitle Box one\r\n" },
        { "no last line end", "port 7300\r\ntitle Box one" },
        { "blank lines, blanks and tabs", "\r\n  port 7300 \t\r\n\r\ntitle Box one\t \r\n\r\n" },
    };
    // Each content overwrites the same file and must give the same two settings; the name tells
    // which one failed.
    for (const auto& [name, content] : files) {
        folder.write("agent.cfg", content);
        const auto config = AgentConfig::Load(folder.file("agent.cfg"));
        ASSERT_TRUE(config) << name << ": " << config.status().message();
        EXPECT_EQ(config->port, 7300) << name;
        EXPECT_EQ(config->title, "Box one") << name;
    }
}

} // namespace agent_config_test
} // namespace tw::agent
