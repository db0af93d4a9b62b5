/*
 * Checks the unit files that the installer writes, the input it refuses and the systemctl calls it
 * makes. The fixture points a UnitControl at a temporary folder with systemctl switched off; tests
 * that need the calls put a small shell script in its place and read back what it recorded or how
 * its failure was noted. Expected text is compared literally, and where systemd's own verifier is
 * installed the units are also read by it. The last test checks how the control is derived from
 * environment variables.
 */
#include "platform/service/ServiceInstaller.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/winerror/WinErrorCodes.h"
#include "testing/TempFolder.h"
#include "testing/UnitVerifier.h"

namespace tw::service {
namespace service_installer_test {

// A file that cannot be opened gives an empty string, not an error, so a missing unit shows up as
// a failed text comparison.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ServiceInstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_control.unitFolder = m_folder / "units";
        m_control.whyNotCalled = "testing";
    }

    // A stand-in for systemctl that records its words, one call per line.
    void useRecordingSystemctl(int exitCode)
    {
        const auto script = m_folder / "systemctl";
        // The stream is a temporary that ends with this statement, so the script is written and
        // closed before it is made executable and run. "$*" joins the words of a call with blanks,
        // and ">>" keeps earlier calls.
        std::ofstream(script) << "#!/bin/sh\necho \"$*\" >> '" << (m_folder / "calls").string() << "'\nexit "
                              << exitCode << "\n";
        ::chmod(script.c_str(), 0755);
        m_control.systemctl = script.string();
        m_control.callSystemctl = true;
    }
    std::string calls() const { return readFile(m_folder / "calls"); }

    // Must stay declared before m_folder, which is initialized from it.
    testsupport::TempFolder m_temp { "twunit" };
    std::filesystem::path m_folder = m_temp.path();
    UnitControl m_control;
    // The sample values carry what needs escaping: a percent sign in the display name, a blank in
    // the program path and a dollar sign in an argument.
    ServiceUnit m_unit { "Tarnwell Authorization Server", "Tarnwell 100% Server", "/opt/tarnwell/bin/auth server",
        { "-service", "$HOME" }, "tarnwell", true, {} };
};

TEST(UnitNameTest, DerivesSystemdNames)
{
    // Letters become lower case, a run of other characters becomes one hyphen, and hyphens at
    // either end are dropped. So "../etc/passwd" loses its leading "../" and cannot lead out of
    // the unit folder, and the two adjacent non-ASCII letters of "Grüße" leave a single hyphen. A
    // name of blanks alone gives an empty unit name.
    const std::pair<const char*, const char*> cases[] = {
        { "Tarnwell Authorization Server", "tarnwell-authorization-server.service" },
        { "  KOR--Server 2 ", "kor-server-2.service" },
        { "../etc/passwd", "etc-passwd.service" },
        { "Grüße", "gr-e.service" },
        { "   ", "" },
    };
    for (const auto& [service, unit] : cases)
        EXPECT_EQ(unitNameFor(service), unit) << service;
}

TEST_F(ServiceInstallerTest, WritesTheUnitWithoutCallingSystemctl)
{
    const InstallResult result = ServiceInstaller(m_control).install(m_unit);
    ASSERT_TRUE(result.status) << result.status.message();
    EXPECT_EQ(result.unitFile, m_folder / "units" / "tarnwell-authorization-server.service");
    // The whole text is compared, so a change to any line or to the order the installer writes
    // must be made here too. "%" is doubled because systemd expands specifiers, and "$" because it
    // expands variables in command lines.
    EXPECT_EQ(readFile(result.unitFile),
        "[Unit]\nDescription=Tarnwell 100%% Server\nAfter=network.target\n\n"
        "[Service]\nType=simple\nExecStart=\"/opt/tarnwell/bin/auth server\" \"-service\" \"$$HOME\"\n"
        "User=tarnwell\nKillSignal=SIGTERM\nTimeoutStopSec=60\nNotifyAccess=main\n\n"
        "[Install]\nWantedBy=multi-user.target\n");
    struct stat info { };
    ASSERT_EQ(::stat(result.unitFile.c_str(), &info), 0);
    // Others may read the unit, but only its owner may write it.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // Not calling systemctl leaves the install successful but must be noted, since
    // SystemdServiceControl::Create turns notes into a failure.
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0], "systemctl was not called (testing): the unit is written but not enabled");
}

TEST_F(ServiceInstallerTest, AWorkingFolderIsWrittenWithItsSpecifiersEscaped)
{
    m_unit.workingFolder = "/opt/tarnwell 100%";
    const InstallResult result = ServiceInstaller(m_control).install(m_unit);
    ASSERT_TRUE(result.status) << result.status.message();
    // The blank stays as it is, without quotes around the path; only the percent sign is doubled.
    EXPECT_NE(
        readFile(result.unitFile).find("User=tarnwell\nWorkingDirectory=/opt/tarnwell 100%%\n"), std::string::npos)
        << readFile(result.unitFile);
}

// systemd strips the blanks at the end of a line: "WorkingDirectory=/opt/app "
// would start the program in "/opt/app".
TEST_F(ServiceInstallerTest, AWorkingFolderEndingInABlankKeepsIt)
{
    const std::filesystem::path folder = m_folder / "app ";
    std::filesystem::create_directories(folder);
    // A real program is put at the path so that the verifier finds something executable there.
    std::filesystem::copy_file("/bin/true", m_folder / "server");
    m_unit.executable = m_folder / "server";
    m_unit.workingFolder = folder;
    const InstallResult result = ServiceInstaller(m_control).install(m_unit);
    ASSERT_TRUE(result.status) << result.status.message();
    const std::string text = readFile(result.unitFile);
    // The added slash names the same folder but makes the last character of the line something
    // other than a blank, so systemd has nothing to strip.
    EXPECT_NE(text.find("\nWorkingDirectory=" + folder.string() + "/\n"), std::string::npos) << text;
    const testsupport::UnitVerdict verdict = testsupport::verifyUnit(result.unitFile);
    if (verdict.toolMissing)
        GTEST_SKIP() << "systemd-analyze is not installed: the unit was not read by systemd";
    EXPECT_TRUE(verdict.passed) << text << verdict.messages;
}

TEST_F(ServiceInstallerTest, LocalSystemAccountOmitsUser)
{
    m_unit.account.clear();
    const InstallResult result = ServiceInstaller(m_control).install(m_unit);
    ASSERT_TRUE(result.status);
    // Without a User line, systemd runs a system service as root.
    EXPECT_EQ(readFile(result.unitFile).find("User="), std::string::npos);
}

TEST_F(ServiceInstallerTest, RefusesWhatCouldRewriteTheUnit)
{
    // Each change is made to a fresh copy of the valid unit, so a refusal can only come from that
    // one change.
    const auto refused = [&](auto change) {
        ServiceUnit unit = m_unit;
        change(unit);
        return !ServiceInstaller(m_control).install(unit).status.isOk();
    };
    // Written as it stands, the line break would end the User line and start an ExecStartPre line
    // of the caller's choosing.
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.account = "tarnwell\nExecStartPre=/bin/sh"; }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.account = "DOMAIN\\user"; }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.account = "-x"; }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.displayName = "two\nlines"; }));
    // systemd joins a line that ends in a backslash to the next one.
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.displayName = "ends in\\"; }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.workingFolder = "/opt/ends in\\"; }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.arguments.push_back("a\nb"); }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.workingFolder = "/opt\nExecStartPre=/bin/sh"; }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.workingFolder = "relative"; }));
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.executable = "relative/server"; }));
    // Nothing in this name is a letter or a digit, so there is nothing to build a unit name from.
    EXPECT_TRUE(refused([](ServiceUnit& u) { u.serviceName = "!!!"; }));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "units" / "tarnwell-authorization-server.service"));
}

TEST_F(ServiceInstallerTest, ProgramPathsSystemdCannotStartAreRefusedBeforeWriting)
{
    // Quotes and backslashes are refused in the program path only; as arguments they are accepted
    // and escaped. The last two paths are refused for being relative.
    for (const char* path : { "/opt/a\"b/server", "/opt/it's/server", "/opt/a\\b/server", "server", "./server" }) {
        ServiceUnit unit = m_unit;
        unit.executable = path;
        const InstallResult result = ServiceInstaller(m_control).install(unit);
        EXPECT_EQ(result.status.code(), int(winerror::ERROR_INVALID_PARAMETER)) << path;
        // The message must name the path, so that the caller can tell which value was refused.
        EXPECT_NE(result.status.message().find(path), std::string::npos) << result.status.message();
        EXPECT_FALSE(std::filesystem::exists(m_folder / "units" / "tarnwell-authorization-server.service")) << path;
    }
}

// Each unit is read back by systemd itself: the program it names must be
// found where the path says, whatever the path holds.
TEST_F(ServiceInstallerTest, SystemdReadsTheUnitsWithOddPathsAndArguments)
{
    // The service name is the same in each round, so from the second round on the install has to
    // replace the unit of the round before.
    for (const char* name : { "plain", "with blank", "cost$HOME", "100%", "a;b&c|d" }) {
        const std::filesystem::path folder = m_folder / name;
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file("/bin/true", folder / "server", std::filesystem::copy_options::overwrite_existing);
        ServiceUnit unit = m_unit;
        unit.executable = folder / "server";
        unit.arguments
            = { "-auto=" + (folder / "Autostart.txt").string(), "$HOME", "a\\b", "say \"hi\"", "it's", "50%", ";" };
        unit.workingFolder = folder;
        const InstallResult result = ServiceInstaller(m_control).install(unit);
        ASSERT_TRUE(result.status) << result.status.message();
        const std::string text = readFile(result.unitFile);
        std::string program = unit.executable.string();
        // Doubles each "%" as the installer should. After an insertion at position p the pair
        // fills p and p + 1, so the search goes on at p + 2; from p + 1 it would find the same
        // sign again and never end.
        for (std::size_t at = program.find('%'); at != std::string::npos; at = program.find('%', at + 2))
            program.insert(at, "%");
        // A dollar sign in the program path is expected unchanged: "cost$HOME" stays as it is
        // here, while the argument "$HOME" becomes "$$HOME".
        EXPECT_NE(text.find("ExecStart=\"" + program + "\" "), std::string::npos) << text;
        // Inside the double quotes, backslashes and double quotes get a backslash in front, while
        // a single quote needs none. The lone ";" must be quoted, as systemd would otherwise take
        // it as the separator between two commands.
        EXPECT_NE(text.find(" \"$$HOME\" \"a\\\\b\" \"say \\\"hi\\\"\" \"it's\" \"50%%\" \";\"\n"), std::string::npos)
            << text;
        const testsupport::UnitVerdict verdict = testsupport::verifyUnit(result.unitFile);
        if (verdict.toolMissing)
            GTEST_SKIP() << "systemd-analyze is not installed: the units were not read by systemd";
        EXPECT_TRUE(verdict.passed) << name << ":\n" << text << verdict.messages;
    }
}

TEST_F(ServiceInstallerTest, InstallAndRemoveDriveSystemctl)
{
    useRecordingSystemctl(0);
    const ServiceInstaller installer(m_control);
    ASSERT_TRUE(installer.install(m_unit).status);
    const RemoveResult removed = installer.remove("Tarnwell Authorization Server");
    ASSERT_TRUE(removed.status) << removed.status.message();
    EXPECT_TRUE(removed.stopped);
    EXPECT_TRUE(removed.removed);
    EXPECT_TRUE(removed.notes.empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "units" / "tarnwell-authorization-server.service"));
    // The exact text fixes the order and rules out further calls: the new unit is loaded before it
    // is enabled, and on removal it is stopped and disabled before systemd reloads.
    EXPECT_EQ(calls(),
        "daemon-reload\nenable tarnwell-authorization-server.service\n"
        "stop tarnwell-authorization-server.service\ndisable tarnwell-authorization-server.service\ndaemon-reload\n");
}

TEST_F(ServiceInstallerTest, FailingSystemctlIsNotedAndTheFileStillGoes)
{
    useRecordingSystemctl(5);
    const ServiceInstaller installer(m_control);
    // Without automatic start there is no enable call, so the install makes one systemctl call and
    // leaves one note.
    m_unit.automaticStart = false;
    const InstallResult installed = installer.install(m_unit);
    ASSERT_TRUE(installed.status);
    EXPECT_EQ(
        installed.notes, std::vector<std::string> { m_control.systemctl + " daemon-reload failed with exit code 5" });
    const RemoveResult removed = installer.remove("Tarnwell Authorization Server");
    // The removal succeeds although its systemctl calls fail: what counts is that the file is
    // gone. The failed stop shows only in "stopped" and the notes, and the three notes match the
    // stop, disable and daemon-reload calls of a removal.
    EXPECT_TRUE(removed.status);
    EXPECT_FALSE(removed.stopped);
    EXPECT_TRUE(removed.removed);
    EXPECT_EQ(removed.notes.size(), 3u);
}

// A systemctl that a signal ended is noted with the signal, not with an exit
// code it never gave.
TEST_F(ServiceInstallerTest, ASystemctlEndedByASignalIsNotedWithTheSignal)
{
    const auto script = m_folder / "systemctl";
    // "$$" is the shell's own process id, so the script kills itself before it can return an exit
    // code.
    std::ofstream(script) << "#!/bin/sh\nkill -KILL $$\n";
    ::chmod(script.c_str(), 0755);
    m_control.systemctl = script.string();
    m_control.callSystemctl = true;
    m_unit.automaticStart = false;
    const InstallResult installed = ServiceInstaller(m_control).install(m_unit);
    ASSERT_TRUE(installed.status);
    EXPECT_EQ(installed.notes,
        std::vector<std::string> { m_control.systemctl + " daemon-reload was ended by signal 9 (SIGKILL)" });
}

TEST_F(ServiceInstallerTest, RemovingAMissingUnitFails)
{
    const RemoveResult removed = ServiceInstaller(m_control).remove("Tarnwell Authorization Server");
    // Unlike a failing systemctl, a missing unit file is an error and not just a note.
    EXPECT_FALSE(removed.status);
    EXPECT_FALSE(removed.removed);
}

TEST_F(ServiceInstallerTest, ControlComesFromTheEnvironment)
{
    ::setenv("TARNWELL_SYSTEMD_UNIT_DIR", m_folder.c_str(), 1);
    ::unsetenv("TARNWELL_SYSTEMCTL");
    // Setting the unit folder alone switches systemctl off, since the running systemd may not read
    // that folder. Naming a systemctl as well, as done further down, switches it on again.
    UnitControl control = UnitControl::fromEnvironment();
    EXPECT_EQ(control.unitFolder, m_folder);
    EXPECT_FALSE(control.callSystemctl);
    EXPECT_EQ(control.whyNotCalled, "the unit folder is set by TARNWELL_SYSTEMD_UNIT_DIR");

    ::setenv("TARNWELL_SYSTEMCTL", "/usr/local/bin/fake-systemctl", 1);
    control = UnitControl::fromEnvironment();
    EXPECT_TRUE(control.callSystemctl);
    EXPECT_EQ(control.systemctl, "/usr/local/bin/fake-systemctl");
    ::unsetenv("TARNWELL_SYSTEMCTL");
    ::unsetenv("TARNWELL_SYSTEMD_UNIT_DIR");
    // Both variables are cleared first, because the environment belongs to the whole process and
    // later tests would see them. Without them the unit folder is the system-wide one.
    EXPECT_EQ(UnitControl::fromEnvironment().unitFolder, "/etc/systemd/system");
}

} // namespace service_installer_test
} // namespace tw::service
