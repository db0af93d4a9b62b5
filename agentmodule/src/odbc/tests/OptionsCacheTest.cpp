// The options-cache functions against the real authorization server on
// loopback.

#include "agentmodule/src/odbc/OptionsCache.h"
#include "agentmodule/src/odbc/tests/RecordMap.h"
#include "libs/authclient/tests/ClientServerFixture.h"
#include "testing/LimitedChild.h"
#include "testing/Loopback.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

namespace tw::quenra::odbc::test {
namespace options_cache_test {

using authclient::testing::ClientServerFixture;

constexpr std::string_view kNoDataText
    = "No data was returned (file was empty, or not CR/LF-delimited text?); please upgrade Authorization Server.";

// Points the library's calls at the fixture's server. The address stays in force for later calls,
// so it is set again before each test.
class OptionsCacheTest : public ClientServerFixture {
protected:
    void SetUp() override
    {
        // The base setup comes first because the port is read from its server.
        ClientServerFixture::SetUp();
        KORAuthSvrAddrPort("127.0.0.1", std::to_string(m_server.Port()));
    }
};

TEST_F(OptionsCacheTest, WriteJoinsTheLinesAndReadSplitsThem)
{
    std::string error = "old";
    ASSERT_TRUE(KORAuthSvrOptionsCacheWrite("lines.txt", { "a", "b", "c" }, error)) << error;
    // CR/LF stands between the lines and not after the last one, so three lines give two
    // separators.
    EXPECT_EQ(CacheFile("lines.txt"), "a\r\nb\r\nc");

    Texts data = { "old" };
    ASSERT_TRUE(KORAuthSvrOptionsCacheRead("lines.txt", data, error)) << error;
    EXPECT_EQ(data, (Texts { "a", "b", "c" }));
    EXPECT_EQ(error, "");

    ASSERT_TRUE(KORAuthSvrOptionsCacheWrite("empty.txt", {}, error)) << error;
    EXPECT_EQ(CacheFile("empty.txt"), "");
    // Writing no lines succeeds and leaves an empty file, but reading that file is a failure: it
    // empties data and reports that nothing came back.
    EXPECT_FALSE(KORAuthSvrOptionsCacheRead("empty.txt", data, error));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(error, kNoDataText);
}

TEST_F(OptionsCacheTest, ReadKeepsAnEmptyLastLine)
{
    PutCacheFile("trailing.txt", "x\r\ny\r\n\r\n");
    Texts data;
    std::string error;
    ASSERT_TRUE(KORAuthSvrOptionsCacheRead("trailing.txt", data, error)) << error;
    // A final CR/LF ends the last line and does not begin another. The text holds three line ends
    // and so gives three lines, the third of them empty.
    EXPECT_EQ(data, (Texts { "x", "y", "" }));

    EXPECT_FALSE(KORAuthSvrOptionsCacheRead("missing.txt", data, error));
    EXPECT_TRUE(data.empty());
    EXPECT_NE(error, "");
}

TEST_F(OptionsCacheTest, ListAndStatGiveTheFileFields)
{
    PutCacheFile("one.txt", "1\r\n");
    std::filesystem::create_directories(CacheFolder() / "sub");
    PutCacheFile("sub/two.txt", "22\r\n");

    RecordMap files;
    files.records["stale"] = {};
    std::string error;
    ASSERT_TRUE(KORAuthSvrOptionsListFiles(files, error)) << error;
    // Files in subfolders are listed too, but the folder "sub" gets no record of its own.
    ASSERT_EQ(files.records.size(), 2u);
    std::map<std::string, std::string> sizes;
    for (const auto& [number, record] : files.records) {
        EXPECT_TRUE(number == "0" || number == "1") << number;
        // The server leaves the owner empty: only three fields.
        EXPECT_EQ(record.size(), 3u);
        // The numbers used as keys say nothing about which file comes first, so the sizes are
        // collected by file name to make the check independent of the listing order.
        sizes[record.at("filename")] = record.at("size");
        EXPECT_FALSE(record.at("date").empty());
    }
    EXPECT_EQ(sizes.size(), 2u);
    // The file one.txt sorts before the one in sub, and its content "1" with CR/LF is 3 bytes.
    EXPECT_EQ(sizes.begin()->second, "3");

    // Unlike the map called Record in this namespace, quenra::Record keeps its fields in sequence,
    // so the checks below go by position: filename, size, date.
    quenra::Record stat = { { "stale", std::string("x") } };
    ASSERT_TRUE(KORAuthSvrOptionsStatFile("one.txt", stat, error)) << error;
    ASSERT_EQ(stat.size(), 3u);
    EXPECT_EQ(stat[0].key, "filename");
    EXPECT_NE(std::get<std::string>(stat[0].value).find("one.txt"), std::string::npos);
    EXPECT_EQ(stat[1].key, "size");
    EXPECT_EQ(std::get<std::string>(stat[1].value), "3");
    EXPECT_EQ(stat[2].key, "date");

    EXPECT_FALSE(KORAuthSvrOptionsStatFile("none.txt", stat, error));
    // The record was filled by the successful call above, so this shows that a failure empties it.
    EXPECT_TRUE(stat.empty());
}

TEST_F(OptionsCacheTest, FoldersAndDeletion)
{
    std::string error;
    ASSERT_TRUE(KORAuthSvrOptionsCreateFolder("made", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(CacheFolder() / "made"));
    ASSERT_TRUE(KORAuthSvrOptionsCacheWrite("made/f.txt", { "x" }, error)) << error;
    ASSERT_TRUE(KORAuthSvrOptionsDeleteFile("made/f.txt", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "made/f.txt"));
    // Deleting is not repeatable: a file that is already gone is an error.
    EXPECT_FALSE(KORAuthSvrOptionsDeleteFile("made/f.txt", error));
    EXPECT_NE(error, "");

    // A path that climbs out of the cache folder must be refused.
    EXPECT_FALSE(KORAuthSvrOptionsCreateFolder("../outside", error));
    EXPECT_NE(error, "");
}

TEST_F(OptionsCacheTest, FetchMakesAPrivateCopy)
{
    PutCacheFile("fetch.txt", "a\r\nb\r\n");
    std::string localfile = "old";
    std::string error;
    ASSERT_TRUE(KORAuthSvrOptionsCacheFetch("fetch.txt", localfile, error)) << error;
    ASSERT_FALSE(localfile.empty());
    struct stat info { };
    ASSERT_EQ(::stat(localfile.c_str(), &info), 0);
    // The mask keeps the set-id and sticky bits in the comparison, so the mode must be exactly
    // read and write for the owner.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(std::filesystem::path(localfile).filename().string().substr(0, 3), "KOR");
    // Binary mode keeps the CR/LF pairs as they are, since the copy must match the cached file
    // byte for byte.
    std::ifstream copy(localfile, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "a\r\nb\r\n");
    // The copy stays on disk after the call, so the caller has to delete it.
    std::filesystem::remove(localfile);

    EXPECT_FALSE(KORAuthSvrOptionsCacheFetch("missing.txt", localfile, error));
    // localfile still held the path of the first copy; a failed fetch must not leave it there.
    EXPECT_EQ(localfile, "");
    EXPECT_NE(error, "");
}

// A file name or line with a NUL byte: the library would read it only up to
// the NUL, as victim.txt or made. No call reaches the server.
TEST_F(OptionsCacheTest, TextsWithANulByteAreRefused)
{
    using namespace std::string_literals;
    PutCacheFile("victim.txt", "kept\r\n");
    // The s suffix keeps all 12 characters, including the NUL and the x after it. A plain literal
    // converted to a string would end at the NUL.
    const std::string victim = "victim.txt\0x"s;
    Texts data;
    quenra::Record stat;
    std::string localfile;
    const std::pair<const char*, std::function<bool(std::string&)>> cases[] = {
        { "write", [&](std::string& error) { return KORAuthSvrOptionsCacheWrite(victim, { "new" }, error); } },
        { "write a line",
            [&](std::string& error) { return KORAuthSvrOptionsCacheWrite("line.txt", { "a\0b"s }, error); } },
        { "read", [&](std::string& error) { return KORAuthSvrOptionsCacheRead(victim, data, error); } },
        { "stat", [&](std::string& error) { return KORAuthSvrOptionsStatFile(victim, stat, error); } },
        { "fetch", [&](std::string& error) { return KORAuthSvrOptionsCacheFetch(victim, localfile, error); } },
        { "delete", [&](std::string& error) { return KORAuthSvrOptionsDeleteFile(victim, error); } },
        { "create a folder", [&](std::string& error) { return KORAuthSvrOptionsCreateFolder("made\0x"s, error); } },
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        std::string error = "old";
        EXPECT_FALSE(call(error));
        EXPECT_EQ(error, kNulInText);
    }
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(stat.empty());
    EXPECT_EQ(localfile, "");
    // A name cut at the NUL would have changed or deleted this file, and the other two calls would
    // have left line.txt or made behind.
    EXPECT_EQ(CacheFile("victim.txt"), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "line.txt"));
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "made"));
}

TEST_F(OptionsCacheTest, APortTextOutsideTheRangeConnectsNowhere)
{
    const std::string port = std::to_string(m_server.Port());
    const std::string refusal = "Error connecting to '127.0.0.1' - the port is not a number from 1 to 65535";
    std::string error;
    // The first two texts would reach the running server if read carelessly: port 40000 plus 65536
    // is 105536, which cut to 16 bits is 40000 again, and a port followed by x still starts with
    // the right number.
    for (const std::string& text : { std::to_string(m_server.Port() + 65536), port + "x", std::string("none"),
             std::string("0"), std::string("-1"), std::string() }) {
        SCOPED_TRACE(text);
        // Without the disconnect, a connection that is still open could serve the call and the new
        // port would go untested.
        KORAuthSvrDisconnect();
        // Setting the address succeeds with any of these texts; the refusal comes with the next
        // call that needs a connection.
        EXPECT_TRUE(KORAuthSvrAddrPort("127.0.0.1", text));
        EXPECT_FALSE(KORAuthSvrOptionsCreateFolder("x", error));
        // Searching backwards from position 0 can only match at the start, so this checks the
        // beginning of the message and allows more text after it.
        EXPECT_EQ(error.rfind(refusal, 0), 0u) << error;
    }

    // A port where nothing listens shows in the connect failure.
    const std::string closed = std::to_string(testsupport::freeLoopbackPort());
    KORAuthSvrDisconnect();
    EXPECT_TRUE(KORAuthSvrAddrPort("127.0.0.1", closed));
    EXPECT_FALSE(KORAuthSvrOptionsCreateFolder("x", error));
    EXPECT_NE(error.find("port " + closed + " "), std::string::npos) << error;

    // The server's own port, also with blanks around it, reaches it; after a
    // disconnect the next call connects again.
    EXPECT_TRUE(KORAuthSvrAddrPort("127.0.0.1", " " + port + " "));
    EXPECT_TRUE(KORAuthSvrOptionsCreateFolder("x", error)) << error;
    EXPECT_TRUE(KORAuthSvrDisconnect());
    EXPECT_TRUE(KORAuthSvrOptionsCreateFolder("y", error)) << error;
}

// A script that forks once it has talked to the server: parent and child
// read at the same time, and each gets its own file's lines every time. The
// child then disconnects and exits; the parent's next reads still work. The
// script's part runs in a child of the test, ended when a read hangs.
TEST_F(OptionsCacheTest, ParentAndForkedChildEachGetTheirOwnReplies)
{
    PutCacheFile("parent.txt", "parent line\r\n");
    PutCacheFile("child.txt", "the child's first line\r\nand its second\r\n");
    // Many rounds make it likely that the two processes read at the same moment. A reply that went
    // to the wrong process shows as other lines or as a failed read.
    const auto readsRight = [](const std::string& file, const Texts& expected) {
        for (int round = 0; round < 300; ++round) {
            Texts data;
            std::string error;
            if (!KORAuthSvrOptionsCacheRead(file, data, error) || data != expected)
                return false;
        }
        return true;
    };
    const Texts parentLines = { "parent line" };
    // alarm returns the seconds left on an earlier alarm, so 0 means that none was pending. The
    // limit turns a hanging read into an ended process.
    const std::optional<bool> script = testsupport::RunsInLimitedChild([] { return ::alarm(30) == 0; },
        [&] {
            // This read opens the connection before the fork, so the child starts with an
            // inherited one, which is the situation under test.
            if (!readsRight("parent.txt", parentLines))
                return false;
            const pid_t child = ::fork();
            if (child < 0)
                return false;
            // A forked child does not inherit a pending alarm, so it needs its own limit.
            if (child == 0) {
                ::alarm(30);
                const bool right = readsRight("child.txt", { "the child's first line", "and its second" });
                KORAuthSvrDisconnect();
                ::_exit(right ? 0 : 1);
            }
            // The result is kept instead of returned at once, so that the child is waited for even
            // when the parent's reads went wrong.
            const bool parentRight = readsRight("parent.txt", parentLines);
            int status = 0;
            // A child ended by its alarm did not exit normally, so it counts as a failure.
            const bool childRight
                = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // The child has disconnected and exited by now, so this last series shows that the
            // parent's connection survived it.
            return parentRight && childRight && readsRight("parent.txt", parentLines);
        });
    ASSERT_TRUE(script.has_value()) << "a read hung or the script's process crashed";
    EXPECT_TRUE(*script);
}

} // namespace options_cache_test
} // namespace tw::quenra::odbc::test
