// Settings, files, users, status reports, locks and library marks, served by
// the real server to authenticated clients over loopback.

#include "authserver/tests/LargeText.h"
#include "authserver/tests/ServerFixture.h"

#include "platform/registry/Registry.h"
#include "testing/SteppedClock.h"

#include <filesystem>
#include <thread>

namespace tw::authserver::testing {
namespace auth_server_requests_test {

namespace authsvr = tw::net::authsvr;

using Lines = std::vector<std::string>;

// Drives a running authorization server through real client connections and checks its replies,
// the files in its folder and its log output. A client builds a request and reads the reply
// through one message: Request begins it with an opcode, Put fills its fields, and after Transact
// the same message, with Status and Text, gives the reply. The helpers here wrap that cycle for
// settings, files, locks and library marks, so whatever a test still wants from a reply must be
// read before the next request on that client. Two further fixtures run the server with a clock
// the test can step and with a small limit on reply memory.
class RequestsTest : public ServerFixture {
protected:
    // The default travels in the same field that brings the value back, so an entry that is not
    // stored returns what was sent: asking for "Missing" with 17 yields 17.
    static std::uint32_t getInt(AuthTestClient& client, const std::string& entry, std::uint32_t defaultValue)
    {
        client.Request(authsvr::kRegGetInt).Put(authsvr::setting::kEntry, entry);
        client.Message().Put(authsvr::setting::kIntValue, defaultValue);
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns
        // one. A failed exchange is recorded here and the read below still runs.
        EXPECT_TRUE(client.Transact());
        return client.Message().Get(authsvr::setting::kIntValue);
    }
    static std::string getString(AuthTestClient& client, const std::string& entry, const std::string& defaultValue)
    {
        client.Request(authsvr::kRegGetString).Put(authsvr::setting::kEntry, entry);
        client.Message().Put(authsvr::setting::kTextValue, defaultValue);
        EXPECT_TRUE(client.Transact());
        return client.Message().Get(authsvr::setting::kTextValue);
    }
    // False covers both a broken exchange and a reply with another status. After a refusal the
    // reply stays in the client, so callers can go on to check its Text.
    static bool write(AuthTestClient& client, bool system, const std::string& name, const Lines& lines)
    {
        client.Request(authsvr::kWriteFile).Put(authsvr::file::kSystemArea, system);
        client.Message().Put(authsvr::file::kFileName, name);
        client.Message().Put(authsvr::file::kLines, lines);
        return client.Transact() && client.Status() == 1;
    }
    static bool read(AuthTestClient& client, bool system, const std::string& name, Lines& lines)
    {
        client.Request(authsvr::kReadFile).Put(authsvr::file::kSystemArea, system);
        client.Message().Put(authsvr::file::kFileName, name);
        if (!client.Transact())
            return false;
        // Lines are taken before the status is judged, so a refused read replaces what the caller
        // held with what the refusal carries. A failed exchange returns earlier and leaves them as
        // they were.
        lines = client.Message().Get(authsvr::file::kLines);
        return client.Status() == 1;
    }
    // Opcodes 27 to 29 with an item; returns the reply's status.
    static std::uint32_t lockRequest(AuthTestClient& client, std::uint32_t opcode, std::uint32_t type,
        const std::string& name, const std::string& location)
    {
        client.Request(opcode).Put(authsvr::lock::kItemType, type);
        client.Message().Put(authsvr::lock::kItemName, name);
        client.Message().Put(authsvr::lock::kItemLocation, location);
        // The reply outlives this call: callers read the holder's user and computer from the
        // client's message afterwards, also when the status is 0.
        EXPECT_TRUE(client.Transact());
        return client.Status();
    }
    static std::uint32_t libraryRequest(
        AuthTestClient& client, std::uint32_t opcode, std::uint32_t type, const std::string& location)
    {
        client.Request(opcode).Put(authsvr::library_change::kLibraryType, type);
        client.Message().Put(authsvr::library_change::kLibraryLocation, location);
        EXPECT_TRUE(client.Transact());
        return client.Status();
    }
};

TEST_F(RequestsTest, SettingsDefaultsAndStoredValues)
{
    auto client = LogOn("Admin");
    EXPECT_EQ(getInt(*client, "Missing", 17), 17u);
    EXPECT_EQ(getString(*client, "Missing", "fallback"), "fallback");

    client->Request(authsvr::kRegSetInt).Put(authsvr::setting::kEntry, "Width");
    client->Message().Put(authsvr::setting::kIntValue, 640);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 1u);
    client->Request(authsvr::kRegSetString).Put(authsvr::setting::kEntry, "Title");
    client->Message().Put(authsvr::setting::kTextValue, "Café");
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Status(), 1u);

    // Stored as "Width" and asked for as "width": entry names match whatever their case. The
    // default of 0 differs from 640, so a miss could not pass for a hit.
    EXPECT_EQ(getInt(*client, "width", 0), 640u);
    EXPECT_EQ(getString(*client, "Title", ""), "Café");

    // The same user on another connection shares the settings; another user does not.
    auto second = LogOn("Admin", "Other PC");
    EXPECT_EQ(getInt(*second, "Width", 0), 640u);
    auto third = LogOn("Guest");
    // The default of 5 comes back instead of 640, which shows that Guest has no "Width" of its own
    // and does not see Admin's.
    EXPECT_EQ(getInt(*third, "Width", 5), 5u);
}

TEST_F(RequestsTest, ATracedSettingIsCutBeforeTheCharacterThatDoesNotFitWhole)
{
    ASSERT_TRUE(m_server.Start({ "-debug", "-D9" })) << m_server.Output();
    auto client = LogOn("Admin");
    // The trace shows at most 64 bytes of a value read; a String field carries
    // Latin-1, so "é" and "ß" are the characters that can reach the cut.
    for (const std::string character : { "é", "ß" }) {
        client->Request(authsvr::kRegSetString).Put(authsvr::setting::kEntry, "Title");
        // In UTF-8 both characters take two bytes and begin with 0xC3, so the value is 63 + 2 = 65
        // bytes, one more than the trace shows. A plain cut after 64 bytes would keep the 0xC3 and
        // lose the byte that completes it.
        client->Message().Put(authsvr::setting::kTextValue, std::string(63, 'a') + character);
        ASSERT_TRUE(client->Transact());
        // Only the trace is shortened; the client still gets the value whole.
        EXPECT_EQ(getString(*client, "Title", ""), std::string(63, 'a') + character);
    }
    // The server is stopped before its output is read, so the search that must find nothing runs
    // over a finished trace.
    client.reset();
    m_server.Stop();
    const std::string output = m_server.Output();
    // The first pattern is the half character left by a cut at 64 bytes. The second is the cut
    // moved back to byte 63, with the line ending straight after the last "a".
    EXPECT_EQ(output.find("Value ...: " + std::string(63, 'a') + "\xC3\n"), std::string::npos);
    EXPECT_NE(output.find("Value ...: " + std::string(63, 'a') + "\n"), std::string::npos) << output;
}

TEST_F(RequestsTest, ASettingThatCannotBeWrittenIsCutBeforeTheCharacterThatDoesNotFitWhole)
{
    ASSERT_TRUE(m_server.Start({ "-debug" })) << m_server.Output();
    auto client = LogOn("Admin");
    client->Request(authsvr::kRegSetString).Put(authsvr::setting::kEntry, "Title");
    client->Message().Put(authsvr::setting::kTextValue, "first");
    ASSERT_TRUE(client->Transact());
    // A folder in place of the settings key's file makes every write of it fail.
    const auto folder = registry::Registry(m_server.Folder().file("registry/user"))
                            .folderOf("Software\\Dervo\\Tarnwell Authorization Server\\Users\\Admin\\Settings");
    // The result is dereferenced below, so the test has to stop here if the key has no folder. The
    // write of "first" is what brings the key's file into being beforehand.
    ASSERT_TRUE(folder.isOk());
    std::filesystem::remove(*folder / ".key");
    // The file has to go first, because a folder cannot be created under a name a file still
    // holds. The inner folder keeps ".key" from being empty, so a plain remove cannot clear it out
    // of the way either.
    std::filesystem::create_directories(*folder / ".key" / "in the way");

    // The error report shows at most 40 bytes of the value: "é" is the
    // character that can reach the cut.
    client->Request(authsvr::kRegSetString).Put(authsvr::setting::kEntry, "Title");
    // 39 + 2 = 41 bytes, one over the report's limit. The cut falls back to 39 bytes, and the
    // report marks it with "...".
    client->Message().Put(authsvr::setting::kTextValue, std::string(39, 'a') + "é");
    ASSERT_TRUE(client->Transact());
    // The exchange itself succeeds: a write that fails on disk is answered with status 0 and does
    // not cost the client its connection.
    EXPECT_EQ(client->Status(), 0u);
    client.reset();
    m_server.Stop();
    const std::string output = m_server.Output();
    EXPECT_EQ(output.find("Value ...: " + std::string(39, 'a') + "\xC3"), std::string::npos);
    EXPECT_NE(output.find("Value ...: " + std::string(39, 'a') + "...\n"), std::string::npos) << output;
}

TEST_F(RequestsTest, SettingsNeedAUsableUser)
{
    // The link is secured but no user name is registered on it. Reading a setting then still
    // returns the caller's default, with the reason in the text, while storing one returns status
    // 0.
    auto unregistered = Connect();
    ASSERT_TRUE(unregistered->SecureLink(kServerKeys, true));
    EXPECT_EQ(getInt(*unregistered, "Width", 9), 9u);
    EXPECT_EQ(unregistered->Text(), "No user is registered on this connection.");
    unregistered->Request(authsvr::kRegSetInt).Put(authsvr::setting::kEntry, "Width");
    ASSERT_TRUE(unregistered->Transact());
    EXPECT_EQ(unregistered->Status(), 0u);

    // Logging on under this name works; it is refused once a setting has to be stored under it.
    // The backslash separates registry keys, so ".." and "Admin" would otherwise be read as two
    // steps of a path.
    auto pathLike = LogOn("..\\Admin");
    pathLike->Request(authsvr::kRegSetString).Put(authsvr::setting::kEntry, "Title");
    ASSERT_TRUE(pathLike->Transact());
    EXPECT_EQ(pathLike->Status(), 0u);
    EXPECT_EQ(pathLike->Text(), "The registered user name cannot name a folder or a settings key.");
}

TEST_F(RequestsTest, UserAndSystemFiles)
{
    auto admin = LogOn("Admin");
    // Lines are joined with CR LF and none is added after the last, so the empty third line is
    // what ends the file with a line break: "a\r\nb\r\n". The single line "root" gets no break at
    // all. Reading drops that empty last line again and returns two lines.
    ASSERT_TRUE(write(*admin, false, "Displays.txt", { "a", "b", "" }));
    ASSERT_TRUE(write(*admin, true, "User Accounts.txt", { "root" }));
    // The user's folder carries the name in lower case, "admin" for "Admin", while the shared area
    // keeps its capital in "System".
    EXPECT_EQ(m_server.Folder().read("program/admin/Displays.txt"), "a\r\nb\r\n");
    EXPECT_EQ(m_server.Folder().read("program/System/User Accounts.txt"), "root");

    Lines lines;
    ASSERT_TRUE(read(*admin, false, "Displays.txt", lines));
    EXPECT_EQ(lines, (Lines { "a", "b" }));

    // Another user has an area of its own but shares "System".
    auto guest = LogOn("guest");
    EXPECT_FALSE(read(*guest, false, "Displays.txt", lines));
    EXPECT_EQ(guest->Message().Get(authsvr::file::kErrorCause), 2u);
    EXPECT_FALSE(guest->Text().empty());
    ASSERT_TRUE(read(*guest, true, "User Accounts.txt", lines));
    EXPECT_EQ(lines, (Lines { "root" }));
}

TEST_F(RequestsTest, FileNamesStayInTheirArea)
{
    auto admin = LogOn("Admin");
    // "sub/file.txt" would stay below the area and is refused all the same, because a file name
    // may not contain a path. "/etc/hostname" matters since joining an absolute path to a folder
    // discards the folder.
    for (const std::string name : { "../escape.txt", "/etc/hostname", "sub/file.txt", "..", "" }) {
        EXPECT_FALSE(write(*admin, true, name, { "x" })) << name;
        // The text belongs to the refused write and has to be checked before read replaces the
        // reply.
        EXPECT_EQ(admin->Text(), "Invalid file name.") << name;
        Lines lines;
        EXPECT_FALSE(read(*admin, false, name, lines)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_server.Folder().path() / "escape.txt"));
}

TEST_F(RequestsTest, ReadingAFolderFails)
{
    // On POSIX a folder can be opened for reading and fails only when it is read, so a server that
    // checked the open alone would report an empty file.
    m_server.Folder().makeFolder("program/System/Folder.txt");
    auto admin = LogOn("Admin");
    Lines lines;
    EXPECT_FALSE(read(*admin, true, "Folder.txt", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(admin->Message().GetUInt(0), 0u);
    EXPECT_FALSE(admin->Text().empty());
    // A missing file keeps its answer: cause 2 and its text.
    EXPECT_FALSE(read(*admin, true, "Missing.txt", lines));
    EXPECT_EQ(admin->Message().GetUInt(0), 2u);
}

TEST_F(RequestsTest, SymbolicLinksOutOfTheServerFolderAreRefused)
{
    const std::filesystem::path root = m_server.Folder().path();
    m_server.Folder().write("outside/secret.txt", "secret");
    m_server.Folder().write("program/System/Shared.txt", "shared");
    // A link can only be created in a folder that exists, so "program/admin" comes before the
    // links placed in it. "program/guest" must not exist yet, because the link itself takes that
    // name.
    m_server.Folder().makeFolder("program/admin");
    std::filesystem::create_symlink(root / "outside/secret.txt", root / "program/admin/Secret.txt");
    std::filesystem::create_symlink(root / "outside", root / "program/guest");
    std::filesystem::create_symlink(root / "program/System/Shared.txt", root / "program/admin/Shared.txt");

    struct Case {
        const char* user;
        const char* file;
        bool allowed;
    };
    const Case cases[] = {
        { "Admin", "Secret.txt", false }, // a file link out of the area's folder
        { "guest", "secret.txt", false }, // an area that is a link out of the server's folder
        { "Admin", "Shared.txt", true }, // a link that stays inside is followed
    };
    for (const Case& c : cases) {
        auto client = LogOn(c.user);
        Lines lines;
        EXPECT_EQ(read(*client, false, c.file, lines), c.allowed) << c.user << " " << c.file;
        EXPECT_EQ(lines.empty(), !c.allowed) << c.user << " " << c.file;
        // The write is tried after the read because both directions must obey the same rule. Had a
        // refused write gone through the link, the outside file would now hold "changed".
        EXPECT_EQ(write(*client, false, c.file, { "changed" }), c.allowed) << c.user << " " << c.file;
    }
    EXPECT_EQ(m_server.Folder().read("outside/secret.txt"), "secret");
    EXPECT_TRUE(m_server.Output().find("File Refused\n") != std::string::npos);
}

TEST_F(RequestsTest, UserAreaNeedsARegisteredUser)
{
    auto client = Connect();
    ASSERT_TRUE(client->SecureLink(kServerKeys, true));
    EXPECT_FALSE(write(*client, false, "Displays.txt", { "x" }));
    EXPECT_EQ(client->Text(), "No user is registered on this connection.");
    // The shared area does not depend on a user, so the same connection that was just refused may
    // write there.
    EXPECT_TRUE(write(*client, true, "Shared.txt", { "x" }));
}

TEST_F(RequestsTest, AdminEditedFileWithLineFeeds)
{
    // The server writes CR LF itself but must also accept bare line feeds. The final one ends
    // "two" and does not add an empty third line.
    m_server.Folder().write("program/System/Edited.txt", "one\ntwo\n");
    auto client = LogOn("Admin");
    Lines lines;
    ASSERT_TRUE(read(*client, true, "Edited.txt", lines));
    EXPECT_EQ(lines, (Lines { "one", "two" }));
}

TEST_F(RequestsTest, EveryUserSwitchIsLoggedWithTheFirstRegisteredName)
{
    auto console = LogOn("alice", "PC-A");
    // These registrations reuse the connection that LogOn registered as alice. "First user"
    // therefore stays alice through both, including the switch back to her own name.
    for (const char* user : { "{Library} Tools", "alice" }) {
        console->Request(authsvr::kRegisterUser).Put(authsvr::register_user::kUserName, std::string(user));
        console->Message().Put(authsvr::register_user::kComputerName, std::string("PC-A"));
        ASSERT_TRUE(console->Transact());
    }
    // The output is read while the server still runs, so the test relies on the log lines being
    // out by the time the reply arrives.
    const std::string output = m_server.Output();
    EXPECT_NE(output.find("Username ...: alice\nFirst user .: alice\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Username ...: {Library} Tools\nFirst user .: alice\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("First user .: {Library} Tools"), std::string::npos) << output;
}

TEST_F(RequestsTest, ALineEndOrEscapeInAUserNameIsLoggedOnItsOwnLine)
{
    auto console = LogOn("bob\nUser admin logged on", "PC\x1B[2J\r");
    const std::string output = m_server.Output();
    // The log must show the line feed as a backslash and an "n", two ordinary characters. Written
    // raw, the rest of the name would begin a line of its own and read like a separate log entry.
    EXPECT_NE(output.find("\nUsername ...: bob\\nUser admin logged on\nFirst user .: bob\\nUser admin logged on\n"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("\nComputer ...: PC\\x1B[2J\\r\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("\nUser admin"), std::string::npos) << output;
    EXPECT_EQ(output.find('\x1B'), std::string::npos) << output;
}

TEST_F(RequestsTest, GetUsersListsRegisteredConnectionsInOrder)
{
    auto first = LogOn("alice", "PC-A");
    // This connection stays open but registers no user, so it must not take a place between alice
    // and bob. The three lists run in step: the same index describes the same connection in each.
    auto anonymous = Connect();
    auto second = LogOn("bob", "PC-B");
    second->Request(authsvr::kGetUsers);
    ASSERT_TRUE(second->Transact());
    EXPECT_EQ(second->Message().Get(authsvr::get_users::kUserNames), (Lines { "alice", "bob" }));
    EXPECT_EQ(second->Message().Get(authsvr::get_users::kComputerNames), (Lines { "PC-A", "PC-B" }));
    EXPECT_EQ(second->Message().Get(authsvr::get_users::kAddresses), (Lines { "127.0.0.1", "127.0.0.1" }));
}

// A server whose wall clock the test steps while it runs.
class SteppedClockRequestsTest : public ServerFixture {
protected:
    // The base class has built m_server and the member m_clock exists by the time this body runs.
    // The environment has to be in place before the server process starts, since a process
    // receives it at its start.
    SteppedClockRequestsTest() { m_server.AddEnvironment(m_clock.environment()); }

    testsupport::SteppedClock m_clock { m_server.Folder().file("clock-step") };
};

TEST_F(SteppedClockRequestsTest, GetUsersKeepsUsersActiveAWhileAgoWhenTheClockIsSetForward)
{
    auto first = LogOn("alice", "PC-A");
    auto second = LogOn("bob", "PC-B");
    // Measured by the wall clock, alice would now seem to have been idle for an hour. Both users
    // must still be listed, so the step may not count as idle time.
    m_clock.Step(std::chrono::hours(1));
    second->Request(authsvr::kGetUsers);
    ASSERT_TRUE(second->Transact());
    EXPECT_EQ(second->Message().Get(authsvr::get_users::kUserNames), (Lines { "alice", "bob" }));
}

TEST_F(RequestsTest, StatusReports)
{
    auto first = LogOn("alice");
    auto second = LogOn("bob");
    first->Request(authsvr::kNewSession);
    ASSERT_TRUE(first->Transact());
    const std::uint32_t session = first->Message().Get(authsvr::status_report::kSessionId);
    second->Request(authsvr::kNewSession);
    ASSERT_TRUE(second->Transact());
    // Session numbers are handed out in sequence across connections, not per connection.
    EXPECT_EQ(second->Message().Get(authsvr::status_report::kSessionId), session + 1);

    first->Request(authsvr::kSaveStatusReport).Put(authsvr::status_report::kSessionId, session);
    first->Message().Put(authsvr::status_report::kLines, { "101 up", "102 ok", "201 detail" });
    ASSERT_TRUE(first->Transact());
    EXPECT_EQ(first->Status(), 1u);

    second->Request(authsvr::kGetStatusSummary);
    ASSERT_TRUE(second->Transact());
    const Lines summary = second->Message().Get(authsvr::status_report::kLines);
    // Three lines were saved, yet "201 detail" is absent here: the summary keeps the 101 and 102
    // lines and frames them with 100, 110 and a closing "@". The full report requested below does
    // contain it.
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary[0], "100 " + std::to_string(session));
    EXPECT_EQ(summary[1], "101 up");
    EXPECT_EQ(summary[2], "102 ok");
    EXPECT_EQ(summary[3].substr(0, 4), "110 ");
    EXPECT_EQ(summary[4], "@");

    second->Request(authsvr::kGetStatusReport).Put(authsvr::status_report::kSessionId, session);
    ASSERT_TRUE(second->Transact());
    const Lines report = second->Message().Get(authsvr::status_report::kLines);
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[2], "201 detail");

    // The session ends with the connection that opened it.
    first->Close();
    // The server notices the closed connection in its own time, so the test asks again every 10
    // ms, up to 500 times or about five seconds. The last reply stays in the message for the check
    // after the loop.
    for (int attempt = 0; attempt < 500; ++attempt) {
        second->Request(authsvr::kGetStatusSummary);
        ASSERT_TRUE(second->Transact());
        if (second->Message().Get(authsvr::status_report::kLines).empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(second->Message().Get(authsvr::status_report::kLines).empty());
}

TEST_F(RequestsTest, EveryReportAConnectionLeftEndsWithIt)
{
    auto watcher = LogOn("bob");
    const auto summaryLines = [&watcher] {
        watcher->Request(authsvr::kGetStatusSummary);
        EXPECT_TRUE(watcher->Transact());
        return watcher->Message().Get(authsvr::status_report::kLines).size();
    };
    const auto save = [](AuthTestClient& client, std::uint32_t session) {
        client.Request(authsvr::kSaveStatusReport).Put(authsvr::status_report::kSessionId, session);
        client.Message().Put(authsvr::status_report::kLines, { "101 up" });
        EXPECT_TRUE(client.Transact());
    };
    // Each round opens several sessions on one connection, saves under each
    // and under a number nobody opened, and leaves.
    constexpr int kRounds = 100;
    constexpr int kSessionsPerRound = 20;
    for (int round = 0; round < kRounds; ++round) {
        auto console = LogOn("alice");
        for (int opened = 0; opened < kSessionsPerRound; ++opened) {
            console->Request(authsvr::kNewSession);
            ASSERT_TRUE(console->Transact());
            save(*console, console->Message().Get(authsvr::status_report::kSessionId));
        }
        // This number was not handed out by kNewSession, yet the report is accepted and must
        // vanish with the connection like the others. That makes 20 + 1 = 21 reports, or 84
        // summary lines.
        save(*console, 1'000'000u + static_cast<std::uint32_t>(round));
        // While it is connected, every report it left is listed (four lines each).
        ASSERT_EQ(summaryLines(), 4u * (kSessionsPerRound + 1));
        console->Close();
        for (int attempt = 0; attempt < 500 && summaryLines() != 0; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The summary must be empty before the next round, as that round expects exactly 84 lines
        // and a leftover report would spoil its count.
        ASSERT_EQ(summaryLines(), 0u) << "round " << round;
    }
}

TEST_F(RequestsTest, LocksBetweenTwoConnections)
{
    auto first = LogOn("alice", "PC-A");
    auto second = LogOn("bob", "PC-B");
    EXPECT_EQ(lockRequest(*first, authsvr::kTakeLock, 5, "Disk Space", "Library"), 1u);
    EXPECT_EQ(first->Message().Get(authsvr::lock::kHolderUser), "alice");
    // Taking a lock one already holds succeeds again. A refused taker gets status 0 together with
    // the holder's name and computer.
    EXPECT_EQ(lockRequest(*first, authsvr::kTakeLock, 5, "Disk Space", "Library"), 1u);
    EXPECT_EQ(lockRequest(*second, authsvr::kTakeLock, 5, "Disk Space", "Library"), 0u);
    EXPECT_EQ(second->Message().Get(authsvr::lock::kHolderUser), "alice");
    EXPECT_EQ(second->Message().Get(authsvr::lock::kHolderComputer), "PC-A");

    EXPECT_EQ(lockRequest(*second, authsvr::kForceLock, 5, "Disk Space", "Library"), 1u);
    EXPECT_EQ(lockRequest(*first, authsvr::kTakeLock, 5, "Disk Space", "Library"), 0u);
    EXPECT_EQ(first->Message().Get(authsvr::lock::kHolderUser), "bob");
    // Bob holds the lock after forcing it, yet alice's release succeeds and frees it, as her next
    // take shows.
    EXPECT_EQ(lockRequest(*first, authsvr::kReleaseLock, 5, "Disk Space", "Library"), 1u);
    EXPECT_EQ(lockRequest(*first, authsvr::kTakeLock, 5, "Disk Space", "Library"), 1u);

    // Locks end with their connection.
    first->Close();
    std::uint32_t taken = 0;
    // Bob's take doubles as the probe: it fails for as long as the server still counts alice's
    // connection, and the first success leaves him holding the lock.
    for (int attempt = 0; attempt < 500 && taken == 0; ++attempt) {
        taken = lockRequest(*second, authsvr::kTakeLock, 5, "Disk Space", "Library");
        if (taken == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(taken, 1u);
}

TEST_F(RequestsTest, LibraryChangeMarks)
{
    auto first = LogOn("alice");
    auto second = LogOn("bob");
    // The server remembers per connection what it has told each client. The first question about a
    // library answers 1 and asking again answers 0. After alice's mark bob gets 1 once, while
    // alice, who made the change, gets 0.
    EXPECT_EQ(libraryRequest(*first, authsvr::kHasLibraryChanged, 3, "Lib"), 1u);
    EXPECT_EQ(libraryRequest(*second, authsvr::kHasLibraryChanged, 3, "Lib"), 1u);
    EXPECT_EQ(libraryRequest(*first, authsvr::kHasLibraryChanged, 3, "Lib"), 0u);
    EXPECT_EQ(libraryRequest(*first, authsvr::kMarkLibraryChange, 3, "Lib"), 1u);
    EXPECT_EQ(libraryRequest(*second, authsvr::kHasLibraryChanged, 3, "Lib"), 1u);
    EXPECT_EQ(libraryRequest(*second, authsvr::kHasLibraryChanged, 3, "Lib"), 0u);
    EXPECT_EQ(libraryRequest(*first, authsvr::kHasLibraryChanged, 3, "Lib"), 0u);
    // A type of 99 answers 0 even to the first question, where type 3 answered 1.
    EXPECT_EQ(libraryRequest(*first, authsvr::kHasLibraryChanged, 99, "Lib"), 0u);
}

TEST_F(RequestsTest, SeveralClientsAtOnce)
{
    constexpr int kClients = 8;
    constexpr int kRounds = 20;
    std::vector<std::thread> threads;
    std::vector<int> failures(kClients, 0);
    for (int c = 0; c < kClients; ++c) {
        // Each thread has its own client and writes only its own element of failures, so no lock
        // is needed; the vector is read after the joins. The index is captured by value because
        // the loop goes on changing it.
        threads.emplace_back([this, c, &failures] {
            auto client = std::make_unique<AuthTestClient>(m_server.Port());
            if (!client->LogOn({ kServerKeys[0] }, "user" + std::to_string(c))) {
                ++failures[c];
                return;
            }
            for (int round = 0; round < kRounds; ++round) {
                const Lines lines { "client " + std::to_string(c), "round " + std::to_string(round) };
                Lines back;
                // All clients use the same file name, each in its own user's area, so a mix-up
                // between users would bring back another client's number.
                if (!write(*client, false, "Mine.txt", lines) || !read(*client, false, "Mine.txt", back)
                    || back != lines)
                    ++failures[c];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(kClients, 0));
}

// Replies may hold 1 MiB, all connections together.
class ReplyMemoryTest : public ServerFixture {
protected:
    // The limit is handed to the base class as a configuration line, so it is known before the
    // server starts.
    ReplyMemoryTest()
        : ServerFixture({ "reply_memory 1" })
    {
    }
};

TEST_F(ReplyMemoryTest, AFileReplyThatWouldPassTheReplyMemoryIsRefusedWithAText)
{
    // 2 MB of lines whose letters do not repeat.
    m_server.Folder().write("program/System/Large.txt", LargeText(2'000'000));
    m_server.Folder().write("program/System/Small.txt", "one\r\ntwo\r\n");

    auto client = LogOn("alice");
    // Returns only whether the exchange worked. A refused file still counts as true, which lets
    // the test look at status and text itself.
    const auto read = [&client](const std::string& name) {
        client->Request(authsvr::kReadFile).Put(authsvr::file::kSystemArea, true);
        client->Message().Put(authsvr::file::kFileName, name);
        return client->Transact();
    };
    // About 2,000,000 bytes cannot fit in the 1,048,576 allowed, so the server sends a short
    // refusal in place of the file.
    ASSERT_TRUE(read("Large.txt"));
    EXPECT_EQ(client->Status(), 0u);
    EXPECT_EQ(client->Text(),
        "The Authorization Server is holding too many replies that have not been taken; please try again later.");
    // The connection goes on; a reply that fits is sent.
    ASSERT_TRUE(read("Small.txt"));
    EXPECT_EQ(client->Status(), 1u);
    EXPECT_EQ(client->Message().Get(authsvr::file::kLines), (Lines { "one", "two" }));
}

} // namespace auth_server_requests_test
} // namespace tw::authserver::testing
