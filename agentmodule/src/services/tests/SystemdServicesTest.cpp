/*
 * Checks how the systemd backend reads systemctl's output and how it creates, controls and deletes
 * units, working in a temporary folder. The first two tests call the parsing functions directly.
 * The others run a shell script as systemctl, named by TARNWELL_SYSTEMCTL: its canned "show" texts
 * decide what state a unit seems to have, and its "calls" file tells which changes were asked for.
 * Tests that create units must also point TARNWELL_SYSTEMD_UNIT_DIR into that folder before the
 * first Create; they then look at the unit files there. Some replace the script to make a chosen
 * verb fail.
 */
#include "agentmodule/src/services/SystemdServices.h"

#include "agentmodule/src/services/ServiceFunctions.h"

#include <array>
#include <barrier>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/AccountSwitch.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"
#include "testing/UnitVerifier.h"

namespace tw::quenra::services {
namespace systemd_services_test {

TEST(SystemdServicesTest, UnitListLines)
{
    // Five lines give three services: the socket is no service unit and "broken" lacks the
    // columns. The unit that was not found stays in the list as stopped. Everything after the
    // fourth column is the display name, blanks included.
    const std::vector<ServiceStatus> services
        = ParseUnitList("cron.service loaded active running Regular background program processing daemon\n"
                        "ssh.service loaded activating start OpenBSD Secure Shell server\n"
                        "gone.service not-found inactive dead gone.service\n"
                        "dbus.socket loaded active running D-Bus Socket\n"
                        "broken\n");
    ASSERT_EQ(services.size(), 3U);
    EXPECT_EQ(services[0].name, "cron");
    EXPECT_EQ(services[0].displayName, "Regular background program processing daemon");
    EXPECT_EQ(services[0].state, 4U);
    // 5 is stop (1) plus shutdown (4), given to a running unit; the activating one accepts nothing
    // yet.
    EXPECT_EQ(services[0].controlsAccepted, 5U);
    EXPECT_EQ(services[1].state, 2U);
    EXPECT_EQ(services[1].controlsAccepted, 0U);
    EXPECT_EQ(services[2].state, 1U);
}

TEST(SystemdServicesTest, States)
{
    // The active state alone is not enough: "activating" is 2 while starting, but 1 when the sub
    // state is "auto-restart", where the unit waits between two runs. A reloading unit still
    // counts as running.
    const std::tuple<const char*, const char*, std::uint32_t> rows[] = { { "active", "running", 4 },
        { "reloading", "reload", 4 }, { "activating", "start", 2 }, { "activating", "auto-restart", 1 },
        { "deactivating", "stop", 3 }, { "inactive", "dead", 1 }, { "failed", "failed", 1 } };
    for (const auto& [active, sub, state] : rows)
        EXPECT_EQ(StateOf(active, sub), state) << active << "/" << sub;
}

// systemctl replaced by a script that answers "show" from canned texts (the
// unit is the last word) and records every other call.
class SystemdStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Holds what Config reads: the command line inside ExecStart's argv[] part, the enabled
        // state, the requirements and an empty User.
        m_folder.write("show-cron",
            "LoadState=loaded\nDescription=Cron daemon\nActiveState=active\nSubState=running\n"
            "ExecMainCode=1\nExecMainStatus=0\n"
            "ExecStart={ path=/usr/sbin/cron ; argv[]=/usr/sbin/cron -f ; ignore_errors=no }\n"
            "UnitFileState=enabled\nRequires=sysinit.target other.service\nUser=\n"
            "RequiredBy=\nWantedBy=multi-user.target\n");
        // systemd's ExecMainCode is the siginfo code: 1 exited, 2 killed, 3 dumped.
        m_folder.write("show-failed",
            "LoadState=loaded\nDescription=Failed\nActiveState=failed\nSubState=failed\n"
            "ExecMainCode=1\nExecMainStatus=3\n");
        m_folder.write("show-killed",
            "LoadState=loaded\nDescription=Killed\nActiveState=failed\nSubState=failed\n"
            "ExecMainCode=2\nExecMainStatus=9\n");
        m_folder.write("show-dumped",
            "LoadState=loaded\nDescription=Dumped\nActiveState=failed\nSubState=failed\n"
            "ExecMainCode=3\nExecMainStatus=11\n");
        // The script's answer for a unit without a canned text, so that an unknown name looks to
        // the backend like one systemd cannot find.
        m_folder.write("show-gone", "LoadState=not-found\nActiveState=inactive\nSubState=dead\n");
        // The loop leaves the last argument, without ".service", in "unit". A "show" prints that
        // unit's text and exits 0 without being recorded, so "calls" lists just the other verbs,
        // one line of arguments per call.
        m_folder.write("systemctl",
            "#!/bin/sh\nfolder=" + m_folder.path().string()
                + "\nfor word; do unit=${word%.service}; done\n"
                  "if [ \"$1\" = show ]; then cat \"$folder/show-$unit\" 2>/dev/null || "
                  "cat \"$folder/show-gone\"; exit 0; fi\necho \"$*\" >> \"$folder/calls\"\n");
        ::chmod(m_folder.file("systemctl").c_str(), 0755);
        m_environment.set("TARNWELL_SYSTEMCTL", m_folder.file("systemctl"));
    }

    // Members are destroyed in reverse order, so the environment override goes before the folder
    // its values point into.
    testsupport::TempFolder m_folder { "tw-systemctl" };
    testsupport::EnvironmentOverride m_environment;
    // Built before SetUp sets the variable, so these tests depend on TARNWELL_SYSTEMCTL being read
    // when a call is made, not at construction.
    SystemdServices m_services;
};

TEST_F(SystemdStandInTest, ConfigurationAndControls)
{
    const Result<ServiceConfig> config = m_services.Config("cron");
    ASSERT_TRUE(config.isOk()) << config.status().message();
    EXPECT_EQ(config->binaryPath, "/usr/sbin/cron -f");
    EXPECT_EQ(config->startType, 2U);
    // "other.service" loses its suffix and becomes a service name, while a target keeps its full
    // unit name.
    EXPECT_EQ(config->dependencies, (std::vector<std::string> { "sysinit.target", "other" }));
    // An empty User means that systemd runs the system service as root.
    EXPECT_EQ(config->startName, "root");
    EXPECT_EQ(m_services.Config("gone").status().code(), 1060);

    EXPECT_EQ(m_services.Start("cron").code(), 1056); // already running
    EXPECT_TRUE(m_services.Stop("cron").isOk());
    EXPECT_EQ(m_services.Pause("cron").code(), 1052);
    EXPECT_EQ(m_services.Stop("gone").code(), 1060);
    // One recorded line for all the calls above: starting a running service, pausing, and stopping
    // an unknown one are refused from the "show" answer or outright, before any changing verb
    // runs. With --no-block, systemctl returns without waiting for the stop to finish.
    EXPECT_EQ(m_folder.read("calls"), "stop --no-block -- cron.service\n");
}

TEST_F(SystemdStandInTest, AServiceEndedByASignalGivesItsCodeAsAShellDoes)
{
    // A normal exit gives its own status (0 and 3). For a signal, ExecMainStatus holds the
    // signal's number and 128 is added: 9 becomes 137 and 11 becomes 139.
    const std::pair<const char*, std::uint32_t> rows[]
        = { { "cron", 0 }, { "failed", 3 }, { "killed", 128 + 9 }, { "dumped", 128 + 11 } };
    for (const auto& [name, code] : rows) {
        const Result<ServiceStatus> status = m_services.Query(name);
        ASSERT_TRUE(status.isOk()) << name << ": " << status.status().message();
        EXPECT_EQ(status->specificExitCode, code) << name;
    }
}

// A systemctl that answers "show" without the properties asked for (another
// version, a stand-in for systemd) fails the call with a text naming it.
TEST_F(SystemdStandInTest, AShowWithoutTheStatePropertiesFailsNamingSystemctl)
{
    m_folder.write("show-terse", "LoadState=loaded\nDescription=Terse\n");
    // Leaves out Description and ExecMainCode, neither of which is required, unlike the three
    // properties named in the error below.
    m_folder.write("show-nameless", "LoadState=loaded\nActiveState=active\nSubState=running\nExecMainStatus=0\n");
    const Result<ServiceStatus> terse = m_services.Query("terse");
    ASSERT_FALSE(terse.isOk());
    EXPECT_EQ(terse.status().code(), 31);
    EXPECT_EQ(terse.status().message(),
        m_folder.file("systemctl") + " show gave no ActiveState, SubState, ExecMainStatus for terse.service");
    // Start asks for the state first, so it fails in the same way and no "start" reaches the
    // script.
    EXPECT_EQ(m_services.Start("terse").code(), 31);
    EXPECT_EQ(m_folder.read("calls"), "");

    // Without a description the service is still known, by its name.
    const Result<ServiceStatus> nameless = m_services.Query("nameless");
    ASSERT_TRUE(nameless.isOk()) << nameless.status().message();
    EXPECT_EQ(nameless->displayName, "");
    EXPECT_EQ(nameless->state, 4U);
}

TEST_F(SystemdStandInTest, HostileNamesNeverReachSystemctl)
{
    // The code matters as much as the empty "calls" file, since the script does not record "show":
    // a name that got that far would be answered from "show-gone" and give 1060 instead of 123.
    for (const char* name : { "../etc", "a/b", "line\nbreak", "", "-h", "-Hother.example" }) {
        EXPECT_EQ(m_services.Query(name).status().code(), 123) << name;
        EXPECT_EQ(m_services.Stop(name).code(), 123) << name;
        EXPECT_EQ(m_services.Delete(name).code(), 123) << name;
    }
    EXPECT_EQ(m_folder.read("calls"), "");
}

TEST_F(SystemdStandInTest, CreateTakesAQuotedProgramPath)
{
    // The "units" folder is not made here, so creating the service has to make it as well.
    m_environment.set("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.file("units"));
    const std::string program = m_folder.makeFolder("my tools") + "/svc";
    // A real executable is needed at this path, because the unit is later handed to a verifier
    // that may look at the program.
    std::filesystem::copy_file("/bin/true", program);
    std::string error;
    ASSERT_TRUE(CreateService(
        m_services, { "mysvc", "My service", false, '"' + program + "\" -d \"two words\" 100%", "" }, error))
        << error;
    const std::string unit = m_folder.read("units/mysvc.service");
    // Each word is quoted on its own, which keeps the blank in "my tools" and in "two words". The
    // percent sign is doubled because systemd expands a single one as a specifier.
    EXPECT_NE(unit.find("\nExecStart=\"" + program + "\" \"-d\" \"two words\" \"100%%\"\n"), std::string::npos) << unit;
    const testsupport::UnitVerdict verdict = testsupport::verifyUnit(m_folder.file("units/mysvc.service"));
    // Without the verifying tool on the computer this check passes, and the text comparison above
    // carries the test.
    EXPECT_TRUE(verdict.passed || verdict.toolMissing) << unit << verdict.messages;
}

TEST_F(SystemdStandInTest, CreateRefusesWhatNamesNoUsableProgram)
{
    m_environment.set("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.file("units"));
    // Covers the three kinds of refusal: a program without an absolute path, no program at all (an
    // empty quoted word counts as none), and a path holding a quote or a backslash. In the fifth
    // row the backslash escapes the quote, so the quotes around the path do not end there.
    const std::pair<const char*, const char*> rows[] = {
        { "svc -d", "the program must be given by its absolute path: svc" },
        { "bin/svc", "the program must be given by its absolute path: bin/svc" },
        { "", "the command line names no program" },
        { "  \"\" -d", "the command line names no program" },
        { "\"/opt/a\\\"b/svc\"", "systemd cannot start a program whose path holds a quote or a backslash" },
        { "/opt/a\\b/svc", "systemd cannot start a program whose path holds a quote or a backslash" },
    };
    // Each command goes in twice: straight to the backend, whose message begins with the problem,
    // and through CreateService, which puts its own name and the text for 87 in front but must
    // keep the problem.
    for (const auto& [command, problem] : rows) {
        const Status created = m_services.Create({ "mysvc", "My service", false, command, "" });
        EXPECT_EQ(created.code(), 87) << command;
        EXPECT_TRUE(created.message().starts_with(problem)) << created.message();
        std::string error;
        EXPECT_FALSE(CreateService(m_services, { "mysvc", "My service", false, command, "" }, error));
        EXPECT_TRUE(error.starts_with("CreateService(): The parameter is incorrect.")) << error;
        EXPECT_NE(error.find(problem), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("units/mysvc.service")));
}

TEST_F(SystemdStandInTest, CreateFailsWhenSystemctlRefusesTheUnit)
{
    m_environment.set("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.file("units"));
    // Unlike the script from SetUp, this one records "show" too and prints nothing for it, which
    // leaves the name free to create. The verb equal to REFUSED writes an error and exits 1; the
    // others succeed. The file has to keep the executable mode that SetUp gave it.
    m_folder.write("systemctl",
        "#!/bin/sh\necho \"$*\" >> " + m_folder.file("calls")
            + "\n[ \"$1\" = \"$REFUSED\" ] && { echo \"Failed to $1 unit\" >&2; exit 1; }\nexit 0\n");
    for (const char* refused : { "daemon-reload", "enable" }) {
        m_environment.set("REFUSED", refused);
        std::string error;
        EXPECT_FALSE(CreateService(m_services, { "mysvc", "My service", true, "/bin/true", "" }, error)) << refused;
        EXPECT_TRUE(error.starts_with("CreateService(): A device attached to the system is not functioning.")) << error;
    }
    // No verb is called "none", so this third attempt succeeds. It can reuse the name because the
    // two failed attempts removed their unit files.
    m_environment.set("REFUSED", "none");
    std::string error;
    EXPECT_TRUE(CreateService(m_services, { "mysvc", "My service", true, "/bin/true", "" }, error)) << error;
    // Each creation first asks whether systemd knows the name; each failed
    // one takes its unit away again.
    const std::string asked = "show -p LoadState,Description -- mysvc.service\n";
    // The same five calls follow either refusal. When the first daemon-reload is refused, enable
    // is still tried; then the unit is stopped, disabled and removed, and the last daemon-reload
    // makes systemd forget it.
    const std::string failed
        = "daemon-reload\nenable mysvc.service\nstop mysvc.service\ndisable mysvc.service\ndaemon-reload\n";
    EXPECT_EQ(
        m_folder.read("calls"), asked + failed + asked + failed + asked + "daemon-reload\nenable mysvc.service\n");
}

// A service name in use, by a unit file in the unit folder or by a unit
// that systemd has loaded from elsewhere, is refused and its unit left alone.
TEST_F(SystemdStandInTest, CreateRefusesANameInUse)
{
    m_environment.set("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.file("units"));
    m_folder.makeFolder("units");
    m_folder.write("units/oldsvc.service", "[Service]\nExecStart=/bin/false\n");
    // The two names are found in different ways: "cron" has no file in the folder but its "show"
    // answers LoadState=loaded, while "oldsvc" is unknown to "show" and is found by its file.
    for (const char* name : { "cron", "oldsvc" }) {
        std::string error;
        EXPECT_FALSE(CreateService(m_services, { name, "New service", true, "/bin/true", "" }, error)) << name;
        EXPECT_TRUE(error.starts_with("CreateService(): The specified service already exists.")) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("units/cron.service")));
    EXPECT_EQ(m_folder.read("units/oldsvc.service"), "[Service]\nExecStart=/bin/false\n");
    // Refused before any daemon-reload or enable, either of which the script would have recorded.
    EXPECT_EQ(m_folder.read("calls"), "");
}

// Two scripts creating a service of the same name at once: one creates it,
// the other is told that it exists, and the unit is the creator's.
TEST_F(SystemdStandInTest, OfTwoCreatingOneNameOnlyOneCreates)
{
    m_environment.set("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.file("units"));
    m_folder.makeFolder("units");
    // Each round uses a new name, so the race is run 40 times without deleting anything in
    // between.
    constexpr int kRounds = 40;
    constexpr int kCreators = 2;
    // Each thread writes only its own row, so no lock is needed; the results are read after both
    // threads have been joined.
    std::array<std::array<Status, kRounds>, kCreators> created;
    std::barrier start(kCreators);
    std::vector<std::thread> creators;
    for (int creator = 0; creator < kCreators; ++creator) {
        // The creator's number is captured by value, because the loop variable changes while the
        // thread runs.
        creators.emplace_back([&, creator] {
            SystemdServices services;
            for (int round = 0; round < kRounds; ++round) {
                // Holds both threads until the other arrives, so that the two Create calls of a
                // round start together. The barrier resets itself for the next round.
                start.arrive_and_wait();
                created[creator][round] = services.Create(
                    { "svc" + std::to_string(round), "Creator " + std::to_string(creator), false, "/bin/true", "" });
            }
        });
    }
    for (std::thread& creator : creators)
        creator.join();
    for (int round = 0; round < kRounds; ++round) {
        const std::string unit = m_folder.read("units/svc" + std::to_string(round) + ".service");
        int made = 0;
        for (int creator = 0; creator < kCreators; ++creator) {
            const Status& status = created[creator][round];
            if (status.isOk()) {
                ++made;
                // The winner's description must be in the file; if the loser had written over it,
                // the other creator's number would stand there.
                EXPECT_NE(unit.find("Description=Creator " + std::to_string(creator) + "\n"), std::string::npos)
                    << unit;
            } else {
                EXPECT_EQ(status.code(), 1073) << status.message();
            }
        }
        EXPECT_EQ(made, 1) << "round " << round;
    }
}

// A creation that systemctl refuses takes its unit away again, or puts back
// the unit it replaced, so the failed call leaves no half-made service.
TEST_F(SystemdStandInTest, FailedCreateLeavesTheUnitsAsTheyWere)
{
    m_environment.set("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.file("units"));
    m_folder.write("systemctl",
        "#!/bin/sh\necho \"$*\" >> " + m_folder.file("calls")
            + "\n[ \"$1\" = \"$REFUSED\" ] && { echo \"Failed to $1 unit\" >&2; exit 1; }\nexit 0\n");
    // The unit file is already written when enable runs, so refusing this verb tests the removal
    // of a finished file.
    m_environment.set("REFUSED", "enable");
    const Status created = m_services.Create({ "mysvc", "My service", true, "/bin/true", "" });
    EXPECT_EQ(created.code(), 31);
    // What systemctl writes to its error output has to reach the caller in the message.
    EXPECT_NE(created.message().find("Failed to enable unit"), std::string::npos) << created.message();
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("units/mysvc.service")));

    m_folder.makeFolder("units");
    m_folder.write("units/oldsvc.service", "[Service]\nExecStart=/bin/false\n");
    std::string error;
    // Here the name already has a unit file. Whatever error comes back, what counts is that the
    // old file is unchanged afterwards.
    EXPECT_FALSE(CreateService(m_services, { "oldsvc", "Old service", true, "/bin/true", "" }, error));
    EXPECT_EQ(m_folder.read("units/oldsvc.service"), "[Service]\nExecStart=/bin/false\n");
}

// An ordinary user, who may not write the unit folder, creating and deleting
// services (root gives its rights up in a child for that): both fail as
// access denied, the deletion before it stops or disables the service, and
// the units stay as they were.
TEST_F(SystemdStandInTest, AnOrdinaryUserCannotCreateOrDeleteAService)
{
    // Only root can switch to another account, so the test is skipped for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test gives root's rights up to be an ordinary user";
    constexpr uid_t kNobody = 65534;
    m_environment.set("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.file("units"));
    m_folder.makeFolder("units");
    m_folder.write("units/oldsvc.service", "[Service]\nExecStart=/bin/false\n");
    // The file must exist and be writable for the other account. Otherwise a stop or disable run
    // by that user could not be recorded, and the empty file at the end would prove nothing.
    m_folder.write("calls", "");
    // The empty name is the temporary folder itself. 0755 lets the other account enter and read,
    // as the script needs for "show-gone", but not write, which is what makes the create and the
    // delete fail.
    for (const char* name : { "", "units", "units/oldsvc.service", "show-gone" })
        ASSERT_EQ(::chmod(m_folder.file(name).c_str(), 0755), 0) << name;
    ASSERT_EQ(::chmod(m_folder.file("calls").c_str(), 0666), 0);

    // Runs the change under user and group 65534 with a backend built there, and hands back just
    // the status code for comparison here.
    const auto asOrdinaryUser = [](const auto& change) {
        return testsupport::codeAsAccount(kNobody, kNobody, [&change] {
            SystemdServices services;
            return change(services).code();
        });
    };
    EXPECT_EQ(asOrdinaryUser([](SystemdServices& services) {
        return services.Create({ "newsvc", "New service", true, "/bin/true", "" });
    }),
        5);
    // The order inside Delete is what counts: lacking write access has to be noticed before the
    // service is stopped or disabled, or a refused deletion would still have taken it down.
    EXPECT_EQ(asOrdinaryUser([](SystemdServices& services) { return services.Delete("oldsvc"); }), 5);
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("units/newsvc.service")));
    EXPECT_EQ(m_folder.read("units/oldsvc.service"), "[Service]\nExecStart=/bin/false\n");
    // No stop, disable, enable or daemon-reload was recorded, so neither refused call changed
    // anything through systemctl.
    EXPECT_EQ(m_folder.read("calls"), "");
}

} // namespace systemd_services_test
} // namespace tw::quenra::services
