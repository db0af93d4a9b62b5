// TarnwellSetup against a real authorization server on loopback, with the
// console's key in a private machine registry.

#include "console/access/AccessEntries.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/setup/tests/ServerReader.h"

#include "common/security/SecurityKeyPaths.h"
#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::setup {
namespace tarnwell_setup_test {

namespace fs = std::filesystem;
using connections::testing::kServerKeys;

const QStringList kDefaultAccounts = { QStringLiteral("programmer"), QStringLiteral("simple"), QStringLiteral("demo"),
    QStringLiteral("filesync"), QStringLiteral("helpdesk"), QStringLiteral("system") };

class TarnwellSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_reader.Keys().SetKey(security::kConsoleKeys, 0, kServerKeys[0]));
        QString error;
        ASSERT_TRUE(m_reader.Connect(m_bed.Server().Port(), error)) << error.toStdString();
    }

    // Runs the program with the console key `key` and the arguments after
    // the server's address and port; returns its exit code.
    int RunSetup(const std::vector<std::string>& arguments, const std::string& key = kServerKeys[0],
        std::vector<int> closed = {})
    {
        connections::testing::PrivateKeyStore keys(Registry());
        EXPECT_TRUE(keys.Store().SetKey(security::kConsoleKeys, 0, key));
        testsupport::ChildSpec spec;
        spec.arguments = { TW_SETUP_PROGRAM, "--address=127.0.0.1", "--port=" + m_bed.Port().toStdString() };
        spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
        spec.environment = testsupport::childEnvironment(
            { "TARNWELL_REGISTRY_MACHINE=" + Registry(), "TARNWELL_REGISTRY_USER=" + m_folder.file("registry/user") });
        spec.outputFile = m_outputTo.empty() ? m_folder.file("output.txt") : m_outputTo;
        spec.closedDescriptors = std::move(closed);
        if (m_outputTo.empty())
            fs::remove(spec.outputFile);
        return testsupport::runToEnd(spec);
    }
    std::string Registry() const { return m_folder.file("registry/machine"); }
    std::string Output() const { return m_folder.read("output.txt"); }
    std::string PasswordFile() const { return m_folder.file("passwords.txt"); }
    // "<account>: <password>" lines of the password file.
    QMap<QString, QString> Passwords() const
    {
        QMap<QString, QString> passwords;
        const QString text = QString::fromStdString(m_folder.read("passwords.txt"));
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(u'#'))
                passwords.insert(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1));
        }
        return passwords;
    }

    connections::testing::AuthSvrTestBed m_bed;
    testsupport::TempFolder m_folder;
    // Where RunSetup sends the output instead of the file Output() reads.
    std::string m_outputTo;
    testing::ServerReader m_reader { m_folder.file("reader-registry") };
};

TEST_F(TarnwellSetupTest, WritesTheDefaultAccountsWithGeneratedPasswordsAndTheLocalAgent)
{
    ASSERT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=127.0.0.1:7251" }), 0) << Output();

    const auto accounts = m_reader.Accounts();
    EXPECT_EQ(testing::AccountNames(accounts), kDefaultAccounts) << "all six, with valid entry checksums";
    EXPECT_EQ(fs::status(PasswordFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const QMap<QString, QString> passwords = Passwords();
    ASSERT_EQ(passwords.keys().size(), kDefaultAccounts.size()) << m_folder.read("passwords.txt");
    for (const QString& name : kDefaultAccounts) {
        QString error;
        EXPECT_EQ(passwords.value(name).size(), 16) << name.toStdString();
        EXPECT_TRUE(m_reader.Validate(name, passwords.value(name), error)) << name.toStdString() << error.toStdString();
        EXPECT_FALSE(m_reader.Validate(name, QStringLiteral("plumet"), error)) << name.toStdString();
        EXPECT_TRUE(QString::fromStdString(Output()).contains(name + QStringLiteral(": ") + passwords.value(name)))
            << "shown once";
    }
    EXPECT_NE(passwords.value(QStringLiteral("demo")), passwords.value(QStringLiteral("simple")));

    // "system" may do everything; the others what a new profile may.
    const auto profiles = m_reader.Profiles();
    ASSERT_EQ(profiles.size(), 2u);
    const auto* system = access::FindAccessProfile(
        profiles, access::FindUserAccount(accounts, QStringLiteral("system"))->GetProfile());
    const auto* demo
        = access::FindAccessProfile(profiles, access::FindUserAccount(accounts, QStringLiteral("demo"))->GetProfile());
    ASSERT_TRUE(system && demo);
    EXPECT_TRUE(system->HasAllPrivileges());
    EXPECT_TRUE(system->IsAllAgentTypes());
    EXPECT_EQ(demo->GetPrivilegeString(), access::DefaultPrivileges(false));

    const auto agents = m_reader.Read(false, QStringLiteral("Server Definitions.txt"));
    ASSERT_TRUE(agents.has_value());
    for (const char* line : { "101 : Local", "102 : 127.0.0.1", "103 : 7251", "105 : 1" })
        EXPECT_TRUE(agents->contains(QLatin1String(line))) << line << "\n" << agents->join(u'\n').toStdString();
    for (const char* said : { "Wrote \"User Profiles.txt\": Standard, System.",
             "Wrote \"User Accounts.txt\": programmer, simple, demo, filesync, helpdesk, system.",
             "Wrote \"Server Definitions.txt\" of \"system\": the agent \"Local\" at 127.0.0.1 port 7251." })
        EXPECT_NE(Output().find(said), std::string::npos) << said << "\n" << Output();
}

// The report and the passwords shown once, sent to a file the disk cannot
// take whole, fail the run, which ended as done with nothing shown; the
// accounts stay written and their passwords in the password file.
TEST_F(TarnwellSetupTest, AReportThatCannotBeWrittenWholeFailsTheRun)
{
    m_outputTo = "/dev/full";
    EXPECT_EQ(RunSetup({ "--password-file=" + PasswordFile() }), 1);
    EXPECT_EQ(testing::AccountNames(m_reader.Accounts()), kDefaultAccounts);
    const QMap<QString, QString> passwords = Passwords();
    ASSERT_EQ(passwords.keys().size(), kDefaultAccounts.size()) << m_folder.read("passwords.txt");
    QString error;
    EXPECT_TRUE(m_reader.Validate(QStringLiteral("demo"), passwords.value(QStringLiteral("demo")), error))
        << error.toStdString();
}

TEST_F(TarnwellSetupTest, ExistingFilesStayUnlessOverwriteIsGiven)
{
    ASSERT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=127.0.0.1:7251" }), 0) << Output();
    const auto accounts = m_reader.Read(true, QStringLiteral("User Accounts.txt"));
    const auto profiles = m_reader.Read(true, QStringLiteral("User Profiles.txt"));
    const auto agents = m_reader.Read(false, QStringLiteral("Server Definitions.txt"));
    const std::string passwords = m_folder.read("passwords.txt");

    EXPECT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=127.0.0.1:7300" }), 2) << Output();
    EXPECT_EQ(m_reader.Read(true, QStringLiteral("User Accounts.txt")), accounts);
    EXPECT_EQ(m_reader.Read(true, QStringLiteral("User Profiles.txt")), profiles);
    EXPECT_EQ(m_reader.Read(false, QStringLiteral("Server Definitions.txt")), agents);
    EXPECT_EQ(m_folder.read("passwords.txt"), passwords);
    EXPECT_NE(Output().find("\"User Accounts.txt\" is already on the server: left as it is."), std::string::npos)
        << Output();

    ASSERT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=127.0.0.1:7300", "--overwrite" }), 0)
        << Output();
    EXPECT_NE(m_folder.read("passwords.txt"), passwords);
    QString error;
    EXPECT_TRUE(m_reader.Validate(QStringLiteral("system"), Passwords().value(QStringLiteral("system")), error))
        << error.toStdString();
    const auto replaced = m_reader.Read(false, QStringLiteral("Server Definitions.txt"));
    ASSERT_TRUE(replaced.has_value());
    EXPECT_TRUE(replaced->contains(QStringLiteral("103 : 7300"))) << replaced->join(u'\n').toStdString();
    EXPECT_EQ(replaced->filter(QStringLiteral("101 : Local")).size(), 1);
}

// Started as a service manager or a double fork may leave it, with standard
// descriptors closed: the report and the passwords shown once go nowhere,
// not into the server's connection that took the number of standard output.
TEST_F(TarnwellSetupTest, StandardDescriptorsClosedAtTheStartTakeNoOutput)
{
    for (const std::vector<int>& closed : std::vector<std::vector<int>> { { 0, 1 }, { 0, 1, 2 } }) {
        ASSERT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=127.0.0.1:7251", "--overwrite" },
                      kServerKeys[0], closed),
            0);
        QString error;
        EXPECT_TRUE(m_reader.Validate(QStringLiteral("system"), Passwords().value(QStringLiteral("system")), error))
            << error.toStdString();
    }
    EXPECT_EQ(m_bed.Server().Output().find("Communication Error"), std::string::npos) << m_bed.Server().Output();
}

TEST_F(TarnwellSetupTest, AnIpv6AgentIsDefinedByItsBareAddressWithOrWithoutBrackets)
{
    for (const std::string agent : { "[::1]:7251", "::1:7251" }) {
        ASSERT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=" + agent, "--overwrite" }), 0) << Output();
        const auto agents = m_reader.Read(false, QStringLiteral("Server Definitions.txt"));
        ASSERT_TRUE(agents.has_value());
        for (const char* line : { "102 : ::1", "103 : 7251" })
            EXPECT_TRUE(agents->contains(QLatin1String(line))) << agent << ": " << agents->join(u'\n').toStdString();
    }
}

// Blanks around a value, as a quoted shell variable brings them, are no part
// of the address or the port: the program connects and defines the agent
// without them.
TEST_F(TarnwellSetupTest, BlanksAroundTheAddressesAndPortsAreNoPartOfThem)
{
    ASSERT_EQ(RunSetup({ "--address= 127.0.0.1\t", "--port= " + m_bed.Port().toStdString() + " ",
                  "--password-file=" + PasswordFile(), "--agent= 127.0.0.1 : 7251 " }),
        0)
        << Output();
    const auto agents = m_reader.Read(false, QStringLiteral("Server Definitions.txt"));
    ASSERT_TRUE(agents.has_value());
    for (const char* line : { "102 : 127.0.0.1", "103 : 7251" })
        EXPECT_TRUE(agents->contains(QLatin1String(line))) << agents->join(u'\n').toStdString();
}

// A folder in which no file can be made or replaced, even by root (the
// immutable flag, where the file system has it), while its files stay
// readable; the flag is taken back when the object goes away.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& folder)
        : m_folder(folder)
    {
        if (::geteuid() != 0) {
            m_locked = ::chmod(folder.c_str(), 0555) == 0;
            return;
        }
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &m_flags) == 0) {
            int locked = m_flags | FS_IMMUTABLE_FL;
            m_locked = ::ioctl(m_fd, FS_IOC_SETFLAGS, &locked) == 0;
        }
    }
    ~UnwritableFolder()
    {
        if (m_locked && m_fd >= 0)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        else if (m_locked)
            ::chmod(m_folder.c_str(), 0755);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool locked() const { return m_locked; }

private:
    fs::path m_folder;
    int m_fd = -1;
    int m_flags = 0;
    bool m_locked = false;
};

TEST_F(TarnwellSetupTest, AnOverwriteTheServerRefusesKeepsThePasswordFileInForce)
{
    ASSERT_EQ(RunSetup({ "--password-file=" + PasswordFile() }), 0) << Output();
    const std::string passwords = m_folder.read("passwords.txt");
    fs::path area;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_bed.Server().ProgramFolder())) {
        if (entry.path().filename() == "User Profiles.txt")
            area = entry.path().parent_path();
    }
    ASSERT_FALSE(area.empty());
    {
        const UnwritableFolder refused(area);
        if (!refused.locked())
            GTEST_SKIP() << "the server's folder cannot be made unwritable here";
        EXPECT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--overwrite" }), 1) << Output();
    }
    // The passwords of accounts that were never written are not shown as
    // the ones in force; the run says the accounts were not set up.
    EXPECT_EQ(Output().find("shown this once"), std::string::npos) << Output();
    EXPECT_NE(Output().find("The default accounts were not set up"), std::string::npos) << Output();
    EXPECT_EQ(m_folder.read("passwords.txt"), passwords);
    QString error;
    EXPECT_TRUE(m_reader.Validate(QStringLiteral("system"), Passwords().value(QStringLiteral("system")), error))
        << error.toStdString();
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "passwords.txt" || !name.starts_with("passwords.txt")) << name << " is left";
    }
}

// A run killed while it wrote the new passwords left their temporary file
// beside the password file; the next run removes it, and leaves a fresh
// one, which a run going on now may still rename.
TEST_F(TarnwellSetupTest, ARunRemovesTheOldTemporaryOfAKilledPasswordWrite)
{
    using namespace std::chrono_literals;
    m_folder.write("passwords.txt.new.partial-Ab3dE9", "system: killed\n");
    ASSERT_TRUE(m_folder.setAge("passwords.txt.new.partial-Ab3dE9", 11min));
    m_folder.write("passwords.txt.new.partial-Fresh1", "system: going on\n");
    ASSERT_EQ(RunSetup({ "--password-file=" + PasswordFile() }), 0) << Output();
    EXPECT_FALSE(fs::exists(m_folder.path() / "passwords.txt.new.partial-Ab3dE9"));
    EXPECT_TRUE(fs::exists(m_folder.path() / "passwords.txt.new.partial-Fresh1"));
    EXPECT_EQ(Passwords().size(), kDefaultAccounts.size());
}

TEST_F(TarnwellSetupTest, AWrongKeyFailsWithTheMismatchTextAndWritesNothing)
{
    EXPECT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=127.0.0.1:7251" }, "not the server's key"), 1);
    EXPECT_NE(Output().find("Console <-> Authorization Server security key mismatch."), std::string::npos) << Output();
    EXPECT_FALSE(m_reader.Read(true, QStringLiteral("User Accounts.txt")).has_value());
    EXPECT_FALSE(m_reader.Read(true, QStringLiteral("User Profiles.txt")).has_value());
    EXPECT_FALSE(m_reader.Read(false, QStringLiteral("Server Definitions.txt")).has_value());
    EXPECT_FALSE(fs::exists(PasswordFile()));
}

// "--agent=$AGENT" with the variable unset: the run stops at its command
// line instead of laying down an installation without its agent.
TEST_F(TarnwellSetupTest, AnAgentOptionWithoutItsValueWritesNothing)
{
    EXPECT_EQ(RunSetup({ "--password-file=" + PasswordFile(), "--agent=" }), 1) << Output();
    EXPECT_NE(Output().find("The agent \"\" is not <address>:<port>"), std::string::npos) << Output();
    EXPECT_NE(Output().find("Usage: TarnwellSetup"), std::string::npos) << Output();
    EXPECT_FALSE(m_reader.Read(true, QStringLiteral("User Accounts.txt")).has_value());
    EXPECT_FALSE(fs::exists(PasswordFile()));
}

TEST_F(TarnwellSetupTest, TheShippedPasswordIsTheInstalledDefault)
{
    ASSERT_EQ(RunSetup({ "--shipped-password" }), 0) << Output();
    for (const QString& name : kDefaultAccounts) {
        QString error;
        EXPECT_TRUE(m_reader.Validate(name, QStringLiteral("plumet"), error))
            << name.toStdString() << error.toStdString();
    }
    EXPECT_NE(Output().find("the console asks to change it"), std::string::npos) << Output();
    EXPECT_EQ(Output().find("shown this once"), std::string::npos) << Output();
}

} // namespace tarnwell_setup_test
} // namespace tw::setup
