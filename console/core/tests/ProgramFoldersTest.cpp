/*
 * Checks where CProgramFolders places its data, work, temporary and program folders, and which
 * permissions the private ones get. The fixture points HOME and TMPDIR into a fresh QTemporaryDir
 * and clears XDG_DATA_HOME, so the expected paths can be built from m_home. Tests about names
 * register a ResellerBranding through UseBranding, which puts it into the service root. Init
 * changes the current directory, and like the environment this belongs to the whole process, so
 * the fixture puts both back after each test.
 */
#include "console/core/ProgramFolders.h"

#include "console/core/Branding.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/LogCapture.h"
#include "testing/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {
namespace program_folders_test {

class ResellerBranding final : public BrandingNames {
public:
    explicit ResellerBranding(QString reseller, QString product = {})
        : m_reseller(std::move(reseller))
        , m_product(std::move(product))
    {
    }
    QString GetProduct() const override { return m_product; }
    QString GetReseller() const override { return m_reseller; }

    QString m_reseller;
    QString m_product;
};

// Uses lstat, so a link is reported itself and not the folder it leads to. The mask 07777 keeps
// the set-id and sticky bits beside the permissions, so a comparison with 0700 also fails on one
// of those. A path that cannot be examined gives 0, which no test expects.
mode_t modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Each test runs under a home and a temporary folder of its own.
class ProgramFoldersTest : public testing::Test {
protected:
    // m_folders is constructed before this runs, so the tests also rely on CProgramFolders reading
    // the environment when it is asked and not in its constructor.
    void SetUp() override
    {
        m_oldDirectory = QDir::currentPath();
        m_environment.set("HOME", m_home.path().toStdString());
        // This variable takes precedence over ~/.local/share; a value from the developer's session
        // would move the data folder out of m_home.
        m_environment.unset("XDG_DATA_HOME");
        QDir().mkpath(m_home.filePath(QStringLiteral("tmp")));
        m_environment.set("TMPDIR", m_home.filePath(QStringLiteral("tmp")).toStdString());
    }
    void TearDown() override
    {
        // Init may have entered a folder below m_home, so the process must leave it before the
        // fixture's destruction removes that folder.
        QDir::setCurrent(m_oldDirectory);
        m_branding.reset();
    }
    // Registers the branding as the root's (null: the defaults again).
    void UseBranding(const BrandingNames* branding)
    {
        // Ending the earlier registration first makes the new one replace the root the test
        // started with; with null none is left.
        m_branding.reset();
        if (branding)
            m_branding.emplace(ServiceRoot { .branding = branding });
    }

    // Declared first and therefore destroyed last: the folder goes only after m_environment has
    // stopped pointing HOME and TMPDIR into it.
    QTemporaryDir m_home;
    // Restored after each test, so that later tests of the program see the
    // home and temporary folder it was started with.
    testsupport::EnvironmentOverride m_environment;
    std::optional<ServiceRootRegistration> m_branding;
    QString m_oldDirectory;
    CProgramFolders m_folders;
};

TEST_F(ProgramFoldersTest, InitCreatesAndEntersTheWorkFoldersBelowTheDataFolder)
{
    // The work folders are unknown until Init has run; asking for them does not create them.
    EXPECT_TRUE(m_folders.GetWorkFolder().isEmpty());
    EXPECT_TRUE(m_folders.GetCommonWorkFolder().isEmpty());

    ASSERT_TRUE(m_folders.Init());
    // With no branding registered the default names apply: the reseller gives the first level, the
    // product the second.
    const QString expected = m_home.path() + QStringLiteral("/.local/share/QUENRA/Tarnwell");
    EXPECT_EQ(m_folders.GetAppDataFolder(), m_home.path() + QStringLiteral("/.local/share"));
    EXPECT_EQ(m_folders.GetWorkFolder(), expected);
    EXPECT_EQ(m_folders.GetCommonWorkFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_EQ(QDir::currentPath(), expected);
    // Only the data folder ends in a slash, ready for a file name to be appended; the work folder
    // does not.
    EXPECT_EQ(m_folders.GetDataFolder(), expected + QLatin1Char('/'));
}

// The console's private files go into these folders: a loose umask must not
// show them to the group or to everyone.
TEST_F(ProgramFoldersTest, TheDataAndWorkFoldersAreTheUsersAloneWhateverTheUmask)
{
    // Neither mask gives 0700 by itself: a folder made with 0777 would end as 0755 under 022 and
    // as 0775 under 002.
    for (const mode_t mask : { mode_t(022), mode_t(002) }) {
        // Printed in base 8, so the rounds use data-22 and data-2 and neither finds the other's
        // folders.
        const QString data = m_home.filePath(QStringLiteral("data-%1").arg(mask, 0, 8));
        m_environment.set("XDG_DATA_HOME", data.toStdString());
        CProgramFolders folders;
        const mode_t old = ::umask(mask);
        const QString dataFolder = folders.GetDataFolder();
        // The data folder itself does not exist yet either, so all three levels are created and
        // each must be private.
        const QStringList made { data, data + QStringLiteral("/QUENRA"), data + QStringLiteral("/QUENRA/Tarnwell") };
        for (const QString& folder : made)
            EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
        // Removed so that Init has to create the levels itself; otherwise it would find the ones
        // GetDataFolder made.
        QDir(data).removeRecursively();
        // The result is only kept here and asserted once the mask is back: ASSERT_TRUE leaves the
        // test on failure, and the umask is the whole process's.
        const bool initialised = folders.Init();
        ::umask(old);
        ASSERT_TRUE(initialised);
        EXPECT_EQ(dataFolder, made.last() + QLatin1Char('/'));
        EXPECT_EQ(folders.GetWorkFolder(), made.last());
        for (const QString& folder : made)
            EXPECT_EQ(modeOf(folder), 0700u) << "after Init: " << folder.toStdString();
    }
}

// Init succeeds although the last level is blocked, and settles for the parent it could enter.
TEST_F(ProgramFoldersTest, TheWorkFolderIsTheDeepestLevelThatCanBeEntered)
{
    const QString data = m_home.filePath(QStringLiteral("xdg-data"));
    m_environment.set("XDG_DATA_HOME", data.toStdString());
    QDir().mkpath(data + QStringLiteral("/QUENRA"));
    QFile blocker(data + QStringLiteral("/QUENRA/Tarnwell")); // a file where the folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(m_folders.Init());
    EXPECT_EQ(m_folders.GetWorkFolder(), data + QStringLiteral("/QUENRA"));
    // The data folder has no such fallback: it is the full path or empty.
    EXPECT_TRUE(m_folders.GetDataFolder().isEmpty());
}

TEST_F(ProgramFoldersTest, ProgramFoldersLieBesideTheExecutable)
{
    const QString program = m_folders.GetProgramFolder();
    EXPECT_TRUE(program.endsWith(QLatin1Char('/')));
    // On Linux this link names the running binary, whatever the current directory or the command
    // line said.
    EXPECT_EQ(m_folders.GetProgramPath(), QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    // Holds only if the program folder ends in exactly one slash and is the executable's own
    // folder.
    EXPECT_EQ(program + QFileInfo(m_folders.GetProgramPath()).fileName(), m_folders.GetProgramPath());
    EXPECT_EQ(m_folders.GetHtmlSamplesFolder(), program + QStringLiteral("HTML Samples/"));
    EXPECT_EQ(m_folders.GetChartTexturesFolder(), program + QStringLiteral("Chart/Textures/"));
    EXPECT_EQ(m_folders.GetStyleSheetsFolder(), program + QStringLiteral("Style Sheets/"));
    EXPECT_FALSE(QFileInfo::exists(m_folders.GetExamplesFolder()));
}

TEST_F(ProgramFoldersTest, TemporaryFoldersArePrivateToTheUser)
{
    const QString temp = m_folders.GetTempFolder();
    // The effective user id is part of the name, so users who share one temporary folder get
    // separate ones: id 1000 gives tarnwell-1000.
    EXPECT_EQ(temp, m_home.filePath(QStringLiteral("tmp/tarnwell-%1").arg(::geteuid())));
    EXPECT_EQ(modeOf(temp), 0700u);

    const ResellerBranding branding(QStringLiteral("Acme"), QStringLiteral("Acme Console"));
    UseBranding(&branding);
    const QString programTemp = m_folders.GetProgramTempFolder();
    EXPECT_EQ(programTemp, temp + QStringLiteral("/Acme"));
    EXPECT_EQ(modeOf(programTemp), 0700u);
    QDir(programTemp).removeRecursively();
    m_folders.GetProgramTempFolder();
    EXPECT_TRUE(QFileInfo(programTemp).isDir()); // created again at every call

    // The two files lie directly in the user's folder and not in the reseller's subfolder; the
    // product name keeps them apart there.
    EXPECT_EQ(m_folders.GetTempTextFile(), temp + QStringLiteral("/Acme Console tmp.txt"));
    EXPECT_EQ(m_folders.GetTempHtmlFile(), temp + QStringLiteral("/Acme Console tmp.htm"));
}

TEST_F(ProgramFoldersTest, AnExistingTemporaryFolderIsNarrowedOrRefused)
{
    const QString temp = m_home.filePath(QStringLiteral("tmp/tarnwell-%1").arg(::geteuid()));
    // Stands for a folder left with loose permissions: it is accepted, but 0755 must become 0700.
    ASSERT_TRUE(QDir().mkpath(temp));
    ::chmod(QFile::encodeName(temp).constData(), 0755);
    EXPECT_EQ(m_folders.GetTempFolder(), temp);
    EXPECT_EQ(modeOf(temp), 0700u);

    // A new object, so that the answer m_folders gave above cannot simply be repeated.
    CProgramFolders other;
    QDir(temp).removeRecursively();
    // The link leads to a folder the user owns, so looking only at the target would accept it; the
    // link itself must be noticed.
    ASSERT_TRUE(QFile::link(m_home.path(), temp)); // somebody planted a link
    EXPECT_TRUE(other.GetTempFolder().isEmpty());
    // Without a temporary folder the file name is empty too, not a bare name that would land in
    // some other folder.
    EXPECT_TRUE(other.GetTempTextFile().isEmpty());
}

TEST_F(ProgramFoldersTest, AProgramTemporaryFolderThatCannotBeMadeIsLogged)
{
    const ResellerBranding branding(QStringLiteral("Acme"));
    UseBranding(&branding);
    // GetTempFolder must come first: it creates the parent, without which the blocking file could
    // not be opened.
    const QString programTemp = m_folders.GetTempFolder() + QStringLiteral("/Acme");
    QFile blocker(programTemp); // a file where the folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    test::LogCapture capture;
    // The path is returned even though no folder is there; the failure shows only in the log.
    EXPECT_EQ(m_folders.GetProgramTempFolder(), programTemp);
    const auto entries = capture.WithTitle(QStringLiteral("The temporary folder could not be prepared"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogErrors);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusWarning);
    EXPECT_EQ(entries[0]->GetLines(), (QStringList { programTemp, programTemp + QStringLiteral(" is not a folder") }));
}

TEST_F(ProgramFoldersTest, AResellerNameThatIsNoPlainFolderNameIsRefused)
{
    // The reseller must be a single path component: "../escape" and ".." would leave the user's
    // folder, "a/b" would make two levels, and an empty name would mean the user's folder itself.
    for (const char* name : { "../escape", "a/b", "..", "" }) {
        const ResellerBranding branding(QString::fromUtf8(name));
        UseBranding(&branding);
        CProgramFolders folders;
        EXPECT_TRUE(folders.GetProgramTempFolder().isEmpty()) << name;
    }
    UseBranding(nullptr);
    EXPECT_TRUE(m_folders.GetProgramTempFolder().endsWith(QStringLiteral("/QUENRA")));
}

TEST_F(ProgramFoldersTest, TheVersionedFileFollowsTheBrandingButTemporaryNamesStay)
{
    EXPECT_EQ(m_folders.GetVersionedTextFile(), QStringLiteral("Tarnwell.txt"));
    // Asked before the branding is registered, because the first call fixes the name; the
    // versioned file name is worked out anew from the current branding.
    const QString first = m_folders.GetTempTextFile();
    const ResellerBranding branding(QStringLiteral("Acme"), QStringLiteral("Acme Console"));
    UseBranding(&branding);
    EXPECT_EQ(m_folders.GetVersionedTextFile(), QStringLiteral("Acme Console.txt"));
    EXPECT_EQ(m_folders.GetTempTextFile(), first);
}

TEST_F(ProgramFoldersTest, DocumentsAreTheUsersDocumentsFolder)
{
    EXPECT_EQ(m_folders.GetDocumentsFolder(), m_home.path() + QStringLiteral("/Documents"));
}

// Started without HOME (a service manager, cron, `env -i`): the folders lie in
// the home the account database names, as Qt would put them below "/".
TEST_F(ProgramFoldersTest, WithoutHomeTheFoldersLieInTheAccountsHome)
{
    const passwd* account = ::getpwuid(::getuid());
    // With "/" as home the expected paths could not be told from the ones this test is meant to
    // rule out.
    if (account == nullptr || account->pw_dir == nullptr || std::string_view(account->pw_dir) == "/")
        GTEST_SKIP() << "this account has no home folder of its own";
    // Copied at once: getpwuid returns static storage, which another account lookup, such as one
    // in the calls below, may overwrite.
    const QString home = QFile::decodeName(account->pw_dir);
    m_environment.unset("HOME");
    EXPECT_EQ(m_folders.GetAppDataFolder(), home + QStringLiteral("/.local/share"));
    EXPECT_EQ(m_folders.GetDocumentsFolder(), home + QStringLiteral("/Documents"));
}

} // namespace program_folders_test
} // namespace tw
