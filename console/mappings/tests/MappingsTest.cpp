/*
 * Drives CMappings against a test definition server and checks which users' and libraries'
 * definitions it maps, loads, lists and writes back to Mappings.txt. The fixture first stores
 * accounts, profiles and libraries, then signs in as "ann"; the mappings under test work through
 * the same client and session. The user registered with the client decides whose area a file call
 * reaches, so the helpers switch to an owner and afterwards back to "ann". Two reload hosts record
 * what a reload asks for and count its open windows. The last test drives LoadWindowMappingsHost
 * alone, without the server.
 */
#include "console/mappings/Mappings.h"
#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/FilterDefinitionList.h"
#include "console/definitions/DefinitionLoadWindow.h"
#include "console/definitions/LibraryList.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/definitions/ui/LoadingDefinitionsDlg.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/MappingsReloadHost.h"
#include "console/mappings/ui/LoadWindowMappingsHost.h"

#include "console/access/AccessProfiles.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/scripts/IncludeResolver.h"
#include "console/ui/BusyState.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace mappings_test {

const QString kMappingsFile = QStringLiteral("Mappings.txt");

// Records what a reload asks of its host and opens the real window.
class RecordingHost final : public MappingsReloadHost {
public:
    std::unique_ptr<DefinitionLoadWindow> OpenLoadWindow() override
    {
        // Counted apart from `calls`, so the call lists the tests expect have no entry for the
        // opening of the window.
        ++opened;
        auto window = std::make_unique<CLoadingDefinitionsDlg>(nullptr, 150, 150);
        window->show();
        return window;
    }
    void SetBusy(bool busy) override { calls.append(busy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    bool FavouritesNeedLoading() const override { return favouritesPending; }
    void LoadFavourites(DefinitionLoadWindow* window) override
    {
        calls.append(QStringLiteral("favourites"));
        // Loading clears the flag, so a later reload with the same host finds no favourites left
        // and opens a window only if mappings need one.
        favouritesPending = false;
        // Favourites report their progress in the load window, so a reload that has favourites to
        // load must open the window before this call.
        EXPECT_NE(window, nullptr);
    }
    void TrimWorkingSet() override { calls.append(QStringLiteral("trim")); }
    void RefreshSelectionTree() override { calls.append(QStringLiteral("refresh")); }

    int opened = 0;
    // Set by a test to give the next reload favourites to load; it is enough to make the window
    // open without a single mapping.
    bool favouritesPending = false;
    QStringList calls;
};

// Opens the real windows and counts how many are open at once.
class CountingHost final : public MappingsReloadHost {
public:
    // Keeps references to the real host and to the test's two counters, so these must outlive this
    // object and the windows it opened.
    CountingHost(MappingsReloadHost& real, int& open, int& mostOpen)
        : m_real(real)
        , m_open(open)
        , m_mostOpen(mostOpen)
    {
    }
    std::unique_ptr<DefinitionLoadWindow> OpenLoadWindow() override
    {
        std::unique_ptr<DefinitionLoadWindow> window = m_real.OpenLoadWindow();
        // The counter rises before the comparison, so the first window already makes the maximum
        // 1; a reload nested in another one would make it 2.
        m_mostOpen = std::max(m_mostOpen, ++m_open);
        // The window interface is not itself used as a QObject, hence the cast to reach
        // `destroyed`. The signal comes from the window's destructor, so the count falls when the
        // owner lets go of the window, not when it is merely hidden. The lambda uses this host,
        // which therefore has to live longer than the window.
        QObject::connect(dynamic_cast<QObject*>(window.get()), &QObject::destroyed, [this] { --m_open; });
        return window;
    }
    void SetBusy(bool busy) override { m_real.SetBusy(busy); }
    // With no favourites to load, the windows counted are opened for mappings alone.
    bool FavouritesNeedLoading() const override { return false; }
    void LoadFavourites(DefinitionLoadWindow*) override { }
    void TrimWorkingSet() override { }
    void RefreshSelectionTree() override { }

private:
    MappingsReloadHost& m_real;
    int& m_open;
    int& m_mostOpen;
};

// Gives the tests a server with three plain accounts, one mirror account and two libraries, and a
// session signed in as "ann". Tests that act as someone else must change both the client's
// registered user and the session's user name, since the two are set separately.
class MappingsTest : public test::DefinitionServerFixture {
protected:
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        access::CUserAccounts accounts(m_services);
        access::CAccessProfiles profiles(m_services);
        for (const char* name : { "ann", "bob", "Carl" }) {
            access::CUserAccount account;
            account.SetUserName(QString::fromLatin1(name));
            account.SetProfile(QString::fromLatin1(name));
            accounts.Add(account);
            access::CAccessProfile profile;
            // The privileges start as a string of zeros, one character for each privilege; the
            // next statement then sets the single one the tests depend on.
            profile.Set(QString::fromLatin1(name), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
            // Only "ann" may manage other users' mappings. The string_view makes this a comparison
            // of text; comparing two `const char*` would compare addresses.
            profile.SetPrivilege(int(shell::Privilege::ManageOtherUsersMappings), name == std::string_view("ann"));
            profiles.Add(profile);
        }
        access::CUserAccount mirror;
        mirror.SetUserName(QStringLiteral("mia"));
        mirror.SetAccountType(access::CUserAccount::kMirror);
        // "mia" works on the base account "bob", which is what sends her mappings to bob's area.
        mirror.SetBaseAccount(QStringLiteral("bob"));
        accounts.Add(mirror);
        CLibraryList libraries(m_services);
        libraries.Add(QStringLiteral("{Library} Tools"));
        // A library whose name would lead out of its folder is put in the list on purpose, so that
        // tests can show that being listed is not enough for it to be mapped.
        libraries.Add(QStringLiteral("{Library} ../Escape"));
        QString error;
        // The accounts, profiles and libraries must be on the server before the session loads,
        // because LoadAccount and LoadSessionProfile look up "ann" there.
        ASSERT_TRUE(accounts.Save(error) && libraries.Save(error) && profiles.Save(error)) << error.toStdString();
        m_session.SetUserName(QStringLiteral("ann"));
        ASSERT_TRUE(m_session.LoadAccount() && m_session.LoadSessionProfile());
    }

    // Writes a file into an owner's area and registers "ann" again.
    void WriteOwnerFile(const QString& owner, const QString& fileName, const QStringList& lines)
    {
        // Registering as the owner makes the write land in the owner's area; the same call as
        // "ann" would change her own file.
        m_client->RegisterUser(owner, QStringLiteral("PC"));
        QString error;
        EXPECT_TRUE(m_client->WriteFile(false, fileName, lines, error)) << error.toStdString();
        m_client->RegisterUser(QStringLiteral("ann"), QStringLiteral("PC"));
    }
    // Reads a file of an owner's area as that owner and leaves "ann" registered, whoever was
    // registered before. Tests that run as another user must register that user again afterwards.
    // A failed read is not reported: the caller gets whatever lines were read, which for a missing
    // file is an empty list.
    QStringList ReadOwnerFile(const QString& owner, const QString& fileName)
    {
        m_client->RegisterUser(owner, QStringLiteral("PC"));
        QStringList lines;
        QString error;
        m_client->ReadFileLines(false, fileName, lines, error);
        m_client->RegisterUser(QStringLiteral("ann"), QStringLiteral("PC"));
        return lines;
    }
    // Puts a link to its own folder in the place of a file of an area, so
    // that the file is there but cannot be read; the file waits beside it.
    void MakeUnreadable(const std::string& area, const std::string& fileName)
    {
        const std::filesystem::path folder = m_bed.Server().ProgramFolder() + "/" + area;
        // The real file has to move away first, because the link takes over its name.
        std::filesystem::rename(folder / fileName, folder / (fileName + ".kept"));
        // The target "." is resolved from the folder the link lies in, so opening the file name
        // reaches a directory: the name exists, yet there are no lines to read.
        std::filesystem::create_directory_symlink(".", folder / fileName);
    }
    // Puts the file back in its place, unless something was written over the link.
    void MakeReadable(const std::string& area, const std::string& fileName)
    {
        const std::filesystem::path folder = m_bed.Server().ProgramFolder() + "/" + area;
        // is_symlink looks at the link itself and not at its target. If a write replaced the link,
        // the new file stays in place, so the test's comparison sees the changed content instead
        // of the restored original.
        if (!std::filesystem::is_symlink(folder / fileName))
            return;
        std::filesystem::remove(folder / fileName);
        std::filesystem::rename(folder / (fileName + ".kept"), folder / fileName);
    }
    // Builds the lines of a DOS command file from pairs of title and folder, using the list's own
    // serializer so that the tests do not spell out the file format. An empty folder string leaves
    // the command at the top level, and "Net;Checks" puts it in two folders.
    QStringList DosCommandLines(const std::vector<std::pair<const char*, const char*>>& titlesAndFolders)
    {
        tools::CDosCommandList list(m_services);
        for (const auto& [title, folder] : titlesAndFolders) {
            tools::CDosCommandDef command;
            command.SetTitle(QString::fromLatin1(title));
            command.SetFolder(QString::fromLatin1(folder));
            command.SetApplication(QStringLiteral("/bin/true"));
            list.Add(command);
        }
        QStringList lines;
        list.SerializeAll(lines);
        return lines;
    }

    // The order of these members matters: the session takes the boxes, the resolver takes the
    // include files, and the mappings take the session and the resolver. Members are constructed
    // in this order and destroyed in reverse, so the mappings go first.
    tw::test::RecordedBoxes m_boxes;
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    CIncludeFiles m_ownIncludes { m_services };
    scripts::CIncludeResolver m_resolver { m_ownIncludes };
    CMappings m_mappings { m_services, *m_client, m_session, m_resolver };
};

TEST_F(MappingsTest, TheLibraryListKeepsOnlyPrefixedLinesAndRoundTrips)
{
    CLibraryList libraries(m_services);
    QString error;
    ASSERT_TRUE(libraries.Load(nullptr, error)) << error.toStdString();
    EXPECT_EQ(libraries.GetNames(),
        (QStringList { QStringLiteral("{Library} Tools"), QStringLiteral("{Library} ../Escape") }));
    QStringList lines;
    libraries.SerializeAll(lines);
    EXPECT_TRUE(lines.first().startsWith(QLatin1Char('#')));
    EXPECT_TRUE(lines.last().startsWith(QLatin1StringView("#{{CHECKSUM:")));
    // Inserts ahead of the last four lines, which keeps the checksum line last. The list grows by
    // one with each insertion, so the next position is one further on and the three lines stay in
    // the order written here.
    lines.insert(lines.size() - 4, QStringLiteral("#{Library} Commented"));
    lines.insert(lines.size() - 4, QStringLiteral("Plain"));
    lines.insert(lines.size() - 4, QStringLiteral("{Library} Late"));
    WriteAreaFile(kSystemArea, QStringLiteral("Libraries.txt"), lines);
    CLibraryList again(m_services);
    ASSERT_TRUE(again.Load(nullptr, error));
    // The commented line and the line without the prefix are both skipped; only "{Library} Late"
    // joins the two names that were there before.
    EXPECT_EQ(again.GetNames(),
        (QStringList { QStringLiteral("{Library} Tools"), QStringLiteral("{Library} ../Escape"),
            QStringLiteral("{Library} Late") }));
}

TEST_F(MappingsTest, AHeaderOnlyOrMissingFileGivesNoMappings)
{
    // No file has been written yet, so this first load covers the missing file; the second one
    // covers a file that holds the header and no mapping.
    m_mappings.Load();
    EXPECT_EQ(m_mappings.GetCount(), 0);
    WriteAreaFile(kUserArea, kMappingsFile, WriteMappingLines({}));
    m_mappings.Load();
    EXPECT_EQ(m_mappings.GetCount(), 0);
}

TEST_F(MappingsTest, OwnersThatNoLongerExistAreDroppedAndNothingIsWrittenBack)
{
    // No line here may give a mapping: "gone" has no account, "BOB" differs from "bob" in case,
    // "5" is not padded to ten digits, "Old" is not in the library list, and "../Escape" is listed
    // but is not a usable name.
    WriteAreaFile(kUserArea, kMappingsFile,
        { QStringLiteral("# mine"), QStringLiteral("> 0000000005 gone"), QStringLiteral("> 0000000001 BOB"),
            QStringLiteral("> 5 bob"), QStringLiteral("> 4294967295 {Library} Old"),
            QStringLiteral("> 4294967295 {Library} ../Escape") });
    const QByteArray before = ReadAreaFile(kUserArea, kMappingsFile);
    m_mappings.Load();
    EXPECT_EQ(m_mappings.GetCount(), 0);
    // Loading drops entries from memory only. Comparing the bytes shows that the file still holds
    // the dropped lines, so they remain for a later load.
    EXPECT_EQ(ReadAreaFile(kUserArea, kMappingsFile), before);
}

TEST_F(MappingsTest, AMappingsFileThatCannotBeReadIsNotWrittenOver)
{
    const QStringList anns
        = WriteMappingLines({ { 3, QStringLiteral("Carl") }, { 5, QStringLiteral("{Library} Tools") } });
    WriteAreaFile(kUserArea, kMappingsFile, anns);
    // The file exists but cannot be read, which must be told apart from a missing file: an empty
    // result here does not mean that there are no mappings.
    MakeUnreadable("ann", "Mappings.txt");
    m_mappings.Load();
    EXPECT_EQ(m_mappings.GetCount(), 0);
    // Both calls normally save at once. After the failed load, a save would replace Carl and Tools
    // with bob alone, so neither call may reach the file.
    m_mappings.MapUser(QStringLiteral("bob"), 1);
    m_mappings.RemoveLibrary(QStringLiteral("Tools"));
    MakeReadable("ann", "Mappings.txt");
    // Had a call written over the link, MakeReadable would have left that new file in place and
    // this comparison would fail.
    EXPECT_EQ(ReadOwnerFile(QStringLiteral("ann"), kMappingsFile), anns);

    // Read again, the file takes changes as before.
    m_mappings.Load();
    // A load that succeeds allows saving again, and it also discards the change made to the list
    // in memory: there are two mappings here, without bob.
    ASSERT_EQ(m_mappings.GetCount(), 2);
    m_mappings.MapUser(QStringLiteral("bob"), 1);
    EXPECT_EQ(ReadMappingLines(ReadOwnerFile(QStringLiteral("ann"), kMappingsFile)),
        (QList<MappingLine> {
            { 3, QStringLiteral("Carl") }, { 5, QStringLiteral("{Library} Tools") }, { 1, QStringLiteral("bob") } }));
}

TEST_F(MappingsTest, OwnersAreKeptWhileTheirListCannotBeRead)
{
    // Four cases in one file: an existing user, an existing library, a user without an account,
    // and a library whose name is not usable.
    WriteAreaFile(kUserArea, kMappingsFile,
        WriteMappingLines({ { 3, QStringLiteral("Carl") }, { 5, QStringLiteral("{Library} Tools") },
            { 1, QStringLiteral("gone") }, { 1, QStringLiteral("{Library} ../Escape") } }));
    MakeUnreadable("System", "Libraries.txt");
    // The mappings are loaded while the library list cannot be read, so Tools cannot be looked up
    // and is kept. The accounts can still be read, so "gone" is dropped as usual, and "../Escape"
    // is refused for its name, whatever the list says.
    m_mappings.Load();
    MakeReadable("System", "Libraries.txt");
    QStringList users;
    QStringList libraries;
    m_mappings.GetNames(users, libraries);
    EXPECT_EQ(users, QStringList { QStringLiteral("Carl") });
    EXPECT_EQ(libraries, QStringList { QStringLiteral("Tools") });
    m_mappings.MapUser(QStringLiteral("bob"), 1);
    // The save that follows must still contain Tools; dropping it during the failed read would
    // have lost it from the file for good.
    EXPECT_EQ(ReadMappingLines(ReadOwnerFile(QStringLiteral("ann"), kMappingsFile)),
        (QList<MappingLine> {
            { 3, QStringLiteral("Carl") }, { 5, QStringLiteral("{Library} Tools") }, { 1, QStringLiteral("bob") } }));

    // The same with the account list: Carl and bob cannot be looked up and are kept, while Tools
    // is checked against the readable library list.
    MakeUnreadable("System", "User Accounts.txt");
    m_mappings.Load();
    MakeReadable("System", "User Accounts.txt");
    m_mappings.GetNames(users, libraries);
    // GetNames replaces the content of the lists it is given; had it appended, Carl would appear
    // twice after the earlier call.
    EXPECT_EQ(users, (QStringList { QStringLiteral("Carl"), QStringLiteral("bob") }));
    EXPECT_EQ(libraries, QStringList { QStringLiteral("Tools") });
}

TEST_F(MappingsTest, MappingsAreReadAndWrittenByteExact)
{
    const QStringList lines = WriteMappingLines({ { 0x41, QStringLiteral("bob") },
        { 0xFFFFFFFFU, QStringLiteral("{Library} Tools") }, { 0x80, QStringLiteral("Carl") } });
    WriteAreaFile(kUserArea, kMappingsFile, lines);
    const QByteArray written = ReadAreaFile(kUserArea, kMappingsFile);
    // Kind bits are written in decimal, padded to ten digits: 0x41 becomes 0000000065 and 0x80
    // becomes 0000000128. The largest 32-bit value, 4294967295, fills the ten digits exactly.
    // Lines are separated by CR LF, with none after the last.
    EXPECT_EQ(written,
        QByteArray("########################\r\n#\r\n#   Library mappings\r\n#\r\n#\r\n> 0000000065 bob\r\n"
                   "> 4294967295 {Library} Tools\r\n> 0000000128 Carl"));
    m_mappings.Load();
    ASSERT_EQ(m_mappings.GetCount(), 3);
    EXPECT_EQ(m_mappings.GetAt(0).GetUserName(), QStringLiteral("bob"));
    EXPECT_EQ(m_mappings.GetAt(1).GetLibraryName(), QStringLiteral("Tools"));
    // A mapping has either a user or a library as its owner; for a library the user name stays
    // empty.
    EXPECT_TRUE(m_mappings.GetAt(1).GetUserName().isEmpty());
    EXPECT_EQ(m_mappings.GetAt(1).GetKinds(), kMapEverything);
    // Loading the file only reads owners and kinds. The definitions themselves wait for a reload,
    // and until then the mapping reports that it needs one.
    EXPECT_TRUE(m_mappings.GetAt(2).NeedsReload());
    QStringList users;
    QStringList libraries;
    m_mappings.GetNames(users, libraries);
    EXPECT_EQ(users, (QStringList { QStringLiteral("bob"), QStringLiteral("Carl") }));
    EXPECT_EQ(libraries, QStringList { QStringLiteral("Tools") });
    EXPECT_EQ(m_mappings.GetKindBits(QStringLiteral("Tools")), kMapEverything);
    // Carl is mapped with 0x80, but the lookup is case-sensitive, so "carl" gives no bits at all.
    EXPECT_EQ(m_mappings.GetKindBits(QStringLiteral("carl")), 0U);
    // The file is emptied first, so the bytes compared below must come from Save and cannot be
    // left over from the earlier write.
    WriteAreaFile(kUserArea, kMappingsFile, {});
    m_mappings.Save();
    EXPECT_EQ(ReadAreaFile(kUserArea, kMappingsFile), written);
}

TEST_F(MappingsTest, MapUserIgnoresCaseWhereFindUserDoesNot)
{
    m_mappings.MapUser(QStringLiteral("bob"), 1);
    m_mappings.MapUser(QStringLiteral("BOB"), 0x10);
    ASSERT_EQ(m_mappings.GetCount(), 1);
    // Mapping an owner again replaces the kinds and does not combine them: 1 followed by 0x10
    // gives 0x10, not 0x11. The entry keeps its first spelling, "bob".
    EXPECT_EQ(m_mappings.GetAt(0).GetKinds(), 0x10U);
    EXPECT_EQ(m_mappings.FindUser(QStringLiteral("bob")), 0);
    EXPECT_EQ(m_mappings.FindUser(QStringLiteral("BOB")), -1);
    // MapLibrary returns the index of the new or updated entry. Tools comes after bob and gets 1,
    // and "tools" updates that same entry.
    EXPECT_EQ(m_mappings.MapLibrary(QStringLiteral("Tools"), 4), 1);
    EXPECT_EQ(m_mappings.MapLibrary(QStringLiteral("tools"), 8), 1);
    EXPECT_EQ(m_mappings.FindLibrary(QStringLiteral("tools")), -1);
    // Names that could lead out of the owner's folder are refused: the library gives -1, and the
    // user "a/b" in the next call adds nothing, so the count stays at two.
    EXPECT_EQ(m_mappings.MapLibrary(QStringLiteral("../Escape"), 8), -1);
    m_mappings.MapUser(QStringLiteral("a/b"), 8);
    EXPECT_EQ(m_mappings.GetCount(), 2);
    // The file is already up to date although Save was not called here, because mapping an owner
    // stores the list itself.
    EXPECT_EQ(ReadMappingLines(ReadOwnerFile(QStringLiteral("ann"), kMappingsFile)),
        (QList<MappingLine> { { 0x10, QStringLiteral("bob") }, { 8, QStringLiteral("{Library} Tools") } }));
}

TEST_F(MappingsTest, RemovingLibrariesNeverRemovesAUserMapping)
{
    // A user and a library may share a name; this one has no account either, which MapUser does
    // not check.
    m_mappings.MapUser(QStringLiteral("Tools"), 1);
    m_mappings.MapLibrary(QStringLiteral("Tools"), 2);
    m_mappings.MapLibrary(QStringLiteral("Other"), 2);
    // The names are matched without regard to case, but against library mappings only, so the user
    // called Tools has to survive "TOOLS".
    m_mappings.RemoveLibraries({ QStringLiteral("TOOLS"), QStringLiteral("other") });
    ASSERT_EQ(m_mappings.GetCount(), 1);
    EXPECT_EQ(m_mappings.GetAt(0).GetUserName(), QStringLiteral("Tools"));
    EXPECT_EQ(ReadMappingLines(ReadOwnerFile(QStringLiteral("ann"), kMappingsFile)),
        (QList<MappingLine> { { 1, QStringLiteral("Tools") } }));
}

TEST_F(MappingsTest, AReloadLoadsTheMappedKindsAddsTheConfigurationBitsAndMarksChangesSeen)
{
    WriteOwnerFile(
        QStringLiteral("bob"), m_services.Files().GetFileName(kDosCommands), DosCommandLines({ { "Ping", "" } }));
    {
        customdisplay::CCusDspList displays(m_services, m_resolver);
        customdisplay::CCusDspDef display;
        display.SetTitle(QStringLiteral("Disks"));
        displays.Add(display);
        QStringList lines;
        displays.SerializeAll(lines);
        WriteOwnerFile(QStringLiteral("bob"), m_services.Files().GetFileName(kCustomDisplayDefinitions), lines);
    }
    // Value 5 is 0x1 and 0x4, without the DOS command bit, although bob has a DOS command file.
    // 2048 is the single bit 0x800.
    WriteAreaFile(
        kUserArea, kMappingsFile, { QStringLiteral("> 0000000005 bob"), QStringLiteral("> 0000002048 Carl") });
    m_mappings.Load();
    ASSERT_EQ(m_mappings.GetCount(), 2);
    m_mappings.ReloadOne(0);
    CMapping& bob = m_mappings.GetAt(0);
    EXPECT_FALSE(bob.NeedsReload());
    // The reload adds the configurations bit 0x1000 to the 0x0005 read from the file, giving
    // 0x1005.
    EXPECT_EQ(bob.GetKinds(), 0x1005U);
    EXPECT_EQ(bob.GetCustomDisplays().GetCount(), 1);
    // bob's file does contain "Ping", but only mapped kinds are loaded, so it stays out.
    EXPECT_EQ(bob.GetDosCommands().GetCount(), 0);
    // The definitions are read as the owner; the client must be back on "ann" afterwards, or her
    // next file call would reach bob's area.
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
    EXPECT_EQ(m_mappings.GetAt(1).GetDosCommands().GetCount(), 0) << "Carl was not marked for reloading";
    // Seen: alarms (6), custom displays (2) and the configurations (20); not seen: sessions (3).
    const QString source = QStringLiteral("User: bob");
    EXPECT_FALSE(m_client->HasLibraryChanged(6, source));
    EXPECT_FALSE(m_client->HasLibraryChanged(2, source));
    EXPECT_FALSE(m_client->HasLibraryChanged(20, source));
    EXPECT_TRUE(m_client->HasLibraryChanged(3, source));
    m_mappings.Save();
    // The bit added by the reload is kept by the save, while Carl's 2048 stays as it was.
    EXPECT_EQ(ReadMappingLines(ReadOwnerFile(QStringLiteral("ann"), kMappingsFile)),
        (QList<MappingLine> { { 0x1005, QStringLiteral("bob") }, { 2048, QStringLiteral("Carl") } }));

    m_mappings.ReloadAll();
    EXPECT_EQ(m_mappings.GetAt(1).GetKinds(), 2048U);
    EXPECT_TRUE(m_client->HasLibraryChanged(20, QStringLiteral("User: Carl")))
        << "no configurations mapped, no mark of kind 20";
}

TEST_F(MappingsTest, ReloadShowsTheWindowOnlyWhenThereIsWork)
{
    RecordingHost host;
    m_mappings.SetHost(&host);
    // With no mappings and no favourites there is nothing to show progress for, so no window
    // opens. Trimming and refreshing still take place, between the busy and idle calls.
    m_mappings.Reload(true);
    EXPECT_EQ(host.opened, 0);
    EXPECT_EQ(host.calls,
        (QStringList {
            QStringLiteral("busy"), QStringLiteral("trim"), QStringLiteral("refresh"), QStringLiteral("idle") }));
    host.calls.clear();
    host.favouritesPending = true;
    // The argument decides on the refresh: with false, the selection tree is left alone. Pending
    // favourites are enough to open the window.
    m_mappings.Reload(false);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(host.calls,
        (QStringList {
            QStringLiteral("busy"), QStringLiteral("favourites"), QStringLiteral("trim"), QStringLiteral("idle") }));
    host.calls.clear();
    m_mappings.MapLibrary(QStringLiteral("Tools"), kMappedDosCommands);
    WriteOwnerFile(QStringLiteral("{Library} Tools"), m_services.Files().GetFileName(kDosCommands),
        DosCommandLines({ { "Ping", "" }, { "Trace", "Net" } }));
    m_mappings.Reload(true);
    EXPECT_EQ(host.opened, 2);
    EXPECT_EQ(m_mappings.GetAt(0).GetDosCommands().GetCount(), 2);
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
    // The mappings belong to the fixture and outlive this local host, so they must let go of it
    // before the test returns.
    m_mappings.SetHost(nullptr);
}

TEST_F(MappingsTest, AReloadAskedForWhileOneRunsWaitsForItAndThenRuns)
{
    // The load window lets events through, so the "Reload Mappings" command
    // (Load, then ReloadAll) can come while a mapping's definitions load.
    WriteOwnerFile(QStringLiteral("bob"), m_services.Files().GetFileName(kDosCommands),
        DosCommandLines({ { "Ping", "" }, { "Top", "" } }));
    m_mappings.MapUser(QStringLiteral("bob"), kMappedDosCommands);
    m_mappings.MapLibrary(QStringLiteral("Tools"), kMappedDosCommands);
    // Loading again marks both mappings as needing a reload, so the ReloadAll below has work for
    // each.
    m_mappings.Load();
    int open = 0;
    int mostOpen = 0;
    bool asked = false;
    // The real host is used here because its window is what lets the timer run in the middle of a
    // load.
    LoadWindowMappingsHost host(nullptr);
    CountingHost counting(host, open, mostOpen);
    m_mappings.SetHost(&counting);
    // Once the window shows a mapping's kinds, the mapping is loading.
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CLoadingDefinitionsDlg*>(widget);
            if (!asked && window && window->GetBar(CLoadingDefinitionsDlg::kKindBarId)->maximum() > 2) {
                // Set before the calls, because they may let events through again and the timer
                // would otherwise ask a second time.
                asked = true;
                // Both requests arrive while the outer ReloadAll is still working on a mapping.
                // They have to wait until it has finished, since loading now would replace the
                // list it is going through.
                m_mappings.Load();
                m_mappings.ReloadAll();
            }
        }
    });
    // An interval of zero makes the timer fire whenever events are processed, so it gets its
    // chance during the load.
    trigger.start(0);
    m_mappings.ReloadAll();
    trigger.stop();
    m_mappings.SetHost(nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(mostOpen, 1) << "the second reload ran inside the first";
    ASSERT_EQ(m_mappings.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The postponed Load marks the mappings as needing a reload once more, so this holds only
        // if the postponed ReloadAll ran after it.
        EXPECT_FALSE(m_mappings.GetAt(i).NeedsReload()) << "the asked reload did not run after the first";
        // bob has two commands; Tools is mapped for the same kind but has no file, which gives an
        // empty list and no failure.
        EXPECT_EQ(m_mappings.GetAt(i).GetDosCommands().GetCount(), i == 0 ? 2 : 0);
    }
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
}

TEST_F(MappingsTest, LoadingOneMappingShowsItsSourceAndKindsInTheWindow)
{
    WriteOwnerFile(QStringLiteral("bob"), m_services.Files().GetFileName(kDosCommands),
        DosCommandLines({ { "Ping", "" }, { "Top", "" } }));
    m_mappings.MapUser(QStringLiteral("bob"), kMappedDosCommands | kMappedIntegrationClasses);
    CLoadingDefinitionsDlg window(nullptr);
    window.show();
    // Calls the mapping directly, without the host or the busy state, so the bars show this one
    // mapping only.
    m_mappings.GetAt(0).LoadDefinitions(&window);
    const QProgressBar* set = window.GetBar(CLoadingDefinitionsDlg::kSetBarId);
    const QProgressBar* kinds = window.GetBar(CLoadingDefinitionsDlg::kKindBarId);
    const QProgressBar* items = window.GetBar(CLoadingDefinitionsDlg::kItemBarId);
    EXPECT_EQ(set->text(), QStringLiteral("User: bob"));
    EXPECT_EQ(kinds->text(), QStringLiteral("Finished"));
    EXPECT_EQ(kinds->maximum(), 14);
    // The bars must end full, even though just two kinds are mapped and the range covers 14 steps.
    EXPECT_EQ(kinds->value(), kinds->maximum());
    EXPECT_EQ(items->value(), items->maximum());
    EXPECT_EQ(m_mappings.GetAt(0).GetDosCommands().GetCount(), 2);
    // bob has no file of this kind; it still counts as loaded once the load has looked for it.
    EXPECT_TRUE(m_mappings.GetAt(0).GetIntegrationClasses().IsLoaded());
    // The mapping itself marks the changes of its loaded kinds as seen; no reload through
    // CMappings is needed for that.
    EXPECT_FALSE(m_client->HasLibraryChanged(11, QStringLiteral("User: bob")));
    EXPECT_FALSE(m_client->HasLibraryChanged(18, QStringLiteral("User: bob")));
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
}

TEST_F(MappingsTest, SavingDefinitionsWritesTheOwnersFileAndRereadsIt)
{
    m_mappings.MapLibrary(QStringLiteral("Tools"), kMappedDosCommands | kMappedAlarms | kMappedReports);
    CMapping& tools = m_mappings.GetAt(0);
    QString error;
    ASSERT_TRUE(tools.SaveDefinitions(kMappedDosCommands, DosCommandLines({ { "Ping", "" } }), error))
        << error.toStdString();
    // The list in memory already holds the saved command, because a successful save reads the file
    // again.
    EXPECT_EQ(tools.GetDosCommands().GetCount(), 1);
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
    // The stored file is parsed into a separate list, so the check does not depend on what the
    // mapping keeps in memory.
    tools::CDosCommandList stored(m_services);
    stored.ParseLines(
        nullptr, ReadOwnerFile(QStringLiteral("{Library} Tools"), m_services.Files().GetFileName(kDosCommands)));
    EXPECT_EQ(stored.GetCount(), 1);

    alarms::CAlarmDefinitionList alarmList(m_services, m_resolver);
    alarms::CAlarmDefinition alarm;
    alarm.SetTitle(QStringLiteral("Disk"));
    alarmList.Add(alarm);
    QStringList alarmLines;
    alarmList.SerializeAll(alarmLines);
    ASSERT_TRUE(tools.SaveDefinitions(kMappedAlarms, alarmLines, error)) << error.toStdString();
    EXPECT_EQ(tools.Stores().FindMapped(kMappedAlarms)->GetCount(), 1);
    EXPECT_EQ(ReadOwnerFile(QStringLiteral("{Library} Tools"), m_services.Files().GetFileName(kAlarmDefinitions)),
        alarmLines);
    // Mapping the reports kind is allowed, but saving it fails with a message for the user.
    EXPECT_FALSE(tools.SaveDefinitions(kMappedReports, { QStringLiteral("#") }, error));
    EXPECT_EQ(error, QStringLiteral("Reports are not available in this build."));
    // A save takes exactly one kind it knows: the bit 0x4000 is refused, and so are two known bits
    // together, since the lines could belong to only one file.
    EXPECT_FALSE(tools.SaveDefinitions(0x4000, DosCommandLines({}), error));
    EXPECT_FALSE(tools.SaveDefinitions(kMappedDosCommands | kMappedAlarms, DosCommandLines({}), error));
    // The refused saves carried an empty command list; the one command still there shows that they
    // changed nothing.
    EXPECT_EQ(tools.GetDosCommands().GetCount(), 1);
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
}

TEST_F(MappingsTest, MappedEntriesAreListedUnderTheirFoldersWithMarkerRows)
{
    WriteOwnerFile(QStringLiteral("bob"), m_services.Files().GetFileName(kDosCommands),
        DosCommandLines({ { "Ping", "Net;Checks" }, { "Top", "" } }));
    m_mappings.MapUser(QStringLiteral("bob"), kMappedDosCommands);
    alarms::CFilterDefinitionList filters(m_services);
    alarms::CFilterDefinition filter;
    filter.SetTitle(QStringLiteral("Errors"));
    filters.Add(filter);
    QStringList filterLines;
    filters.SerializeAll(filterLines);
    WriteOwnerFile(QStringLiteral("{Library} Tools"), m_services.Files().GetFileName(kFilterDefinitions), filterLines);
    m_mappings.MapLibrary(QStringLiteral("Tools"), kMappedFilters);
    m_mappings.ReloadAll();
    // The lists start with an entry of the caller's own, to show that mapped entries are appended
    // and the four lists stay parallel.
    QStringList titles { QStringLiteral("Own") };
    QStringList folders { QStringLiteral("Mine") };
    QList<std::uint32_t> owners { 0 };
    QList<std::uint32_t> indexes { 0 };
    m_mappings.AddMappedEntriesNamed(kMappedDosCommands, titles, folders, owners, indexes, QStringLiteral("DOS"));
    // "Ping" has two folders and gets a row for each, "Top" has none and gets one, and the "Edit"
    // marker row closes the owner's block.
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Own"), QStringLiteral("Ping"), QStringLiteral("Ping"), QStringLiteral("Top"),
            QStringLiteral("Edit") }));
    // A folder path is made of the owner, the given kind name and the entry's own folder; without
    // a folder, the row lies directly under bob\DOS.
    EXPECT_EQ(folders,
        (QStringList { QStringLiteral("Mine"), QStringLiteral("bob\\DOS\\Net"), QStringLiteral("bob\\DOS\\Checks"),
            QStringLiteral("bob\\DOS"), QStringLiteral("bob\\DOS") }));
    // Owner 0 marks the caller's own entry, and bob's rows, from the first mapping, carry 0x10001.
    // Both rows of "Ping" have index 0, as they stand for the same command; the marker has 0xFFFF
    // instead of an index.
    EXPECT_EQ(owners, (QList<std::uint32_t> { 0, 0x10001, 0x10001, 0x10001, 0x10001 }));
    EXPECT_EQ(indexes, (QList<std::uint32_t> { 0, 0, 0, 1, 0xFFFF }));

    int count = 0;
    QStringList filterTitles;
    QStringList filterFolders;
    QList<std::uint32_t> filterOwners;
    QList<std::uint32_t> filterIndexes;
    m_mappings.AddMappedEntriesPlain(kMappedFilters, filterTitles, filterFolders, filterOwners, filterIndexes, count);
    EXPECT_EQ(filterTitles, (QStringList { QStringLiteral("Errors"), QStringLiteral("Edit") }));
    // Tools is the second mapping, hence 0x20002. bob adds no rows here, because filters are not
    // among his mapped kinds.
    EXPECT_EQ(filterOwners, (QList<std::uint32_t> { 0x20002, 0x20002 }));
    // The count includes the marker row: one filter and one "Edit" give 2.
    EXPECT_EQ(count, 2);
}

TEST_F(MappingsTest, AnotherUsersLibraryMappingIsReadAndChangedInTheirFile)
{
    WriteOwnerFile(QStringLiteral("bob"), kMappingsFile,
        WriteMappingLines({ { 3, QStringLiteral("Carl") }, { 5, QStringLiteral("{Library} Tools") } }));
    EXPECT_TRUE(m_mappings.IsLibraryMappedFor(QStringLiteral("bob"), QStringLiteral("Tools")));
    // The library name is compared with its exact case here.
    EXPECT_FALSE(m_mappings.IsLibraryMappedFor(QStringLiteral("bob"), QStringLiteral("tools")));
    // Switching a library on raises an existing entry from 5 to everything and keeps its place;
    // "New" is appended, although it is not in the library list.
    EXPECT_TRUE(m_mappings.SetLibraryMappingFor(QStringLiteral("bob"), QStringLiteral("Tools"), true));
    EXPECT_TRUE(m_mappings.SetLibraryMappingFor(QStringLiteral("bob"), QStringLiteral("New"), true));
    EXPECT_EQ(ReadMappingLines(ReadOwnerFile(QStringLiteral("bob"), kMappingsFile)),
        (QList<MappingLine> { { 3, QStringLiteral("Carl") }, { kMapEverything, QStringLiteral("{Library} Tools") },
            { kMapEverything, QStringLiteral("{Library} New") } }));
    EXPECT_TRUE(m_mappings.SetLibraryMappingFor(QStringLiteral("bob"), QStringLiteral("Tools"), false));
    EXPECT_FALSE(m_mappings.IsLibraryMappedFor(QStringLiteral("bob"), QStringLiteral("Tools")));
    EXPECT_FALSE(m_mappings.SetLibraryMappingFor(QStringLiteral("../bob"), QStringLiteral("Tools"), true));
    // These calls work on bob's file alone and leave the session's own list empty.
    EXPECT_EQ(m_mappings.GetCount(), 0);
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
}

TEST_F(MappingsTest, AnotherUsersFileThatCannotBeReadIsNotWrittenOver)
{
    const QStringList bobs = WriteMappingLines({ { 3, QStringLiteral("Carl") } });
    WriteOwnerFile(QStringLiteral("bob"), kMappingsFile, bobs);
    MakeUnreadable("bob", "Mappings.txt");
    // Writing now would put Tools in place of bob's unread entries, so the call has to fail and
    // leave the file alone.
    EXPECT_FALSE(m_mappings.SetLibraryMappingFor(QStringLiteral("bob"), QStringLiteral("Tools"), true));
    MakeReadable("bob", "Mappings.txt");
    EXPECT_EQ(ReadOwnerFile(QStringLiteral("bob"), kMappingsFile), bobs);
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
}

TEST_F(MappingsTest, AnotherUsersMappingsNeedTheSessionsPrivilege)
{
    const QStringList bobs = WriteMappingLines({ { 5, QStringLiteral("{Library} Tools") } });
    WriteOwnerFile(QStringLiteral("bob"), kMappingsFile, bobs);
    // Carl's profile lacks the privilege. The client and the session both have to change to him,
    // and the profile is loaded again so that ann's rights do not remain in force.
    m_client->RegisterUser(QStringLiteral("Carl"), QStringLiteral("PC"));
    m_session.SetUserName(QStringLiteral("Carl"));
    ASSERT_TRUE(m_session.LoadAccount() && m_session.LoadSessionProfile());
    EXPECT_FALSE(m_mappings.IsLibraryMappedFor(QStringLiteral("bob"), QStringLiteral("Tools")));
    EXPECT_FALSE(m_mappings.SetLibraryMappingFor(QStringLiteral("bob"), QStringLiteral("Tools"), false));
    EXPECT_EQ(ReadOwnerFile(QStringLiteral("bob"), kMappingsFile), bobs);
    // ReadOwnerFile left "ann" registered, so Carl has to be registered again before the next
    // calls.
    m_client->RegisterUser(QStringLiteral("Carl"), QStringLiteral("PC"));
    // One message for the refused query and one for the refused change.
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Library Mappings")).size(), 2U);
    // The session's own mappings need no privilege, and its name is recognised in a different
    // case.
    EXPECT_TRUE(m_mappings.SetLibraryMappingFor(QStringLiteral("carl"), QStringLiteral("Tools"), true));
    EXPECT_TRUE(m_mappings.IsLibraryMappedFor(QStringLiteral("Carl"), QStringLiteral("Tools")));
}

TEST_F(MappingsTest, AMirrorAccountKeepsItsMappingsInItsBaseAccountsArea)
{
    m_client->RegisterUser(QStringLiteral("mia"), QStringLiteral("PC"));
    m_session.SetUserName(QStringLiteral("mia"));
    ASSERT_TRUE(m_session.LoadAccount());
    WriteOwnerFile(QStringLiteral("bob"), kMappingsFile, WriteMappingLines({ { 2, QStringLiteral("Carl") } }));
    // WriteOwnerFile registered "ann" again, and loading as her would read the wrong area.
    m_client->RegisterUser(QStringLiteral("mia"), QStringLiteral("PC"));
    m_mappings.Load();
    ASSERT_EQ(m_mappings.GetCount(), 1);
    EXPECT_EQ(m_mappings.GetAt(0).GetUserName(), QStringLiteral("Carl"));
    m_mappings.MapLibrary(QStringLiteral("Tools"), 1);
    // Checked before the next read, because ReadOwnerFile leaves "ann" registered.
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("mia"));
    EXPECT_EQ(ReadMappingLines(ReadOwnerFile(QStringLiteral("bob"), kMappingsFile)),
        (QList<MappingLine> { { 2, QStringLiteral("Carl") }, { 1, QStringLiteral("{Library} Tools") } }));
    // Nothing may be stored under the mirror's own name, or her mappings would be split over two
    // areas.
    EXPECT_TRUE(ReadOwnerFile(QStringLiteral("mia"), kMappingsFile).isEmpty());
}

TEST(LoadWindowMappingsHostTest, TheWindowOpensCentredOverTheMainWindowAtAThirdOfItsTop)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 300, 900, 600);
    mainWindow.show();
    int refreshed = 0;
    int favourites = 0;
    // The favourites callback counts only calls that pass a window, so the check below also proves
    // that the host hands it on.
    LoadWindowMappingsHost host(&mainWindow, [&refreshed] { ++refreshed; },
        { [] { return true; }, [&favourites](DefinitionLoadWindow* window) { favourites += window ? 1 : 0; } });
    std::unique_ptr<DefinitionLoadWindow> window = host.OpenLoadWindow();
    auto* dialog = dynamic_cast<CLoadingDefinitionsDlg*>(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    const QRect over = mainWindow.frameGeometry();
    const QRect frame = dialog->frameGeometry();
    EXPECT_EQ(frame.left(), over.center().x() - frame.width() / 2);
    // Without window decorations, the main window's centre is at y 599. A dialog 200 high would
    // have a centred top of 499 and so open at 166.
    EXPECT_EQ(frame.top(), (over.center().y() - frame.height() / 2) / 3);
    EXPECT_TRUE(host.FavouritesNeedLoading());
    host.LoadFavourites(window.get());
    EXPECT_EQ(favourites, 1);
    host.SetBusy(true);
    EXPECT_TRUE(ui::CBusyState::IsBusy());
    host.SetBusy(false);
    EXPECT_FALSE(ui::CBusyState::IsBusy());
    host.RefreshSelectionTree();
    EXPECT_EQ(refreshed, 1);
    window.reset();
    // With no main window and no callbacks, the remaining calls must simply return.
    LoadWindowMappingsHost bare(nullptr);
    EXPECT_FALSE(bare.FavouritesNeedLoading());
    bare.RefreshSelectionTree();
    bare.TrimWorkingSet();
}

} // namespace mappings_test
} // namespace tw::definitions
