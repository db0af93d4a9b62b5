// The seven option-cache exports against the real server.

#include "libs/authclient/tests/ClientServerFixture.h"

#include "base/Sanitizers.h"
#include "testing/LimitedChild.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace tw::authclient::testing {
namespace options_cache_test {

namespace fs = std::filesystem;

// Drives the option-cache calls of the client library against a running server, then compares what
// they return with the files on the server's disk. Most tests put a file straight into the cache
// folder or write it through the library, make a call, and check its 1 or 0, the text handed back
// and the message. The connection and the last error take no handle, so they are shared by the
// whole process and carry over from call to call. The last two tests run without the fixture and
// clear that connection themselves before pointing the library at an empty address.
constexpr std::string_view kNoDataText
    = "No data was returned (file was empty, or not CR/LF-delimited text?); please upgrade Authorization Server.";
constexpr std::string_view kOutsideText = "The supplied path is outside the KOR options cache folder.";

// Keeps the empty field after a final separator, which std::getline drops by itself. A listing
// line ends in an empty fourth field, so "p\t5\t99\t" must give "p", "5", "99" and "". Empty text
// gives no parts at all.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    // For "a\t" the loop above yields only "a", as the stream ends right after the separator; this
    // adds the empty part that follows it.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Binary mode keeps CR, LF and NUL bytes as they are. A file that cannot be opened gives the same
// empty string as an empty one, so a caller that must tell them apart has to check the file
// itself.
std::string readLocalFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class OptionsCacheTest : public ClientServerFixture { };

// The stored form and the returned form differ on purpose: the file gets CR LF line ends, the
// reader gets LF, and the last line end is not returned, so "a\nb\n" comes back as "a\nb".
TEST_F(OptionsCacheTest, WriteStoresCrLfLinesAndReadReturnsLfLines)
{
    LibraryText message;
    EXPECT_EQ(KORAuthSvrOptionsCacheWrite("notes.txt", "a\nb\n", message.out()), 1) << message.str();
    EXPECT_EQ(CacheFile("notes.txt"), "a\r\nb\r\n");

    LibraryText text, readMessage;
    EXPECT_EQ(KORAuthSvrOptionsCacheRead("notes.txt", text.out(), readMessage.out()), 1) << readMessage.str();
    EXPECT_EQ(text.str(), "a\nb");
    EXPECT_EQ(readMessage.str(), "");

    // Long texts travel compressed both ways.
    std::string long_text;
    // Each line is 12 bytes plus its digits, 30890 bytes over the 2000 lines. The two-byte UTF-8
    // letters show that multi-byte text survives the trip unchanged.
    for (int i = 0; i < 2000; ++i)
        long_text += "line " + std::to_string(i) + " \xC3\xA9t\xC3\xA9\n";
    // Reading drops the last line end, so the text must not end in one if it is to come back equal
    // to what was written.
    long_text.pop_back();
    LibraryText message2, text2, message3;
    ASSERT_EQ(KORAuthSvrOptionsCacheWrite("long.txt", long_text.c_str(), message2.out()), 1);
    ASSERT_EQ(KORAuthSvrOptionsCacheRead("long.txt", text2.out(), message3.out()), 1);
    EXPECT_EQ(text2.str(), long_text);
}

// Lines a script read from a file saved on Windows keep their CR: each CR LF
// ends one line, stored once, and the text reads back as it was meant.
TEST_F(OptionsCacheTest, CrLfLineEndsInAWrittenTextAreStoredOnce)
{
    // The third case holds an empty line, which must stay one empty line, and the fourth mixes
    // both kinds of line end in one text.
    const struct {
        const char* text;
        const char* stored;
        const char* readBack;
    } cases[] = {
        { "a\r\nb\r\n", "a\r\nb\r\n", "a\nb" },
        { "a\r\nb", "a\r\nb", "a\nb" },
        { "a\r\n\r\nb", "a\r\n\r\nb", "a\n\nb" },
        { "a\nb\r\nc", "a\r\nb\r\nc", "a\nb\nc" },
    };
    // Every pass writes the same name, so each write must replace the file whole: the second text
    // is two bytes shorter than the first, and a leftover tail would show up in the stored bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LibraryText message, text, readMessage;
        ASSERT_EQ(KORAuthSvrOptionsCacheWrite("windows.txt", c.text, message.out()), 1) << message.str();
        EXPECT_EQ(CacheFile("windows.txt"), c.stored);
        ASSERT_EQ(KORAuthSvrOptionsCacheRead("windows.txt", text.out(), readMessage.out()), 1) << readMessage.str();
        EXPECT_EQ(text.str(), c.readBack);
    }
}

// A name as long as a folder entry may be (255 bytes) is written whole, in a
// folder too, though the server's temporary name for it would be longer.
TEST_F(OptionsCacheTest, NamesOfTheLongestLengthAreWritten)
{
    // 251 letters and the four bytes of ".txt" make 255. With "sub/" in front the path is 259
    // bytes, the longest that still passes the client's check for fewer than 260.
    const std::string longest = std::string(251, 'n') + ".txt";
    // One byte and 127 two-byte letters make 255 bytes but only 128 characters, so a limit counted
    // in characters would not be the one tested. The leading "x" puts each letter at an odd
    // offset, so cutting the name at an even length would split a letter.
    std::string longestUtf8 = "x";
    for (int i = 0; i < 127; ++i)
        longestUtf8 += "\xC3\xA9";
    for (const std::string& name : { longest, "sub/" + longest, longestUtf8 }) {
        if (name.starts_with("sub/"))
            fs::create_directories(CacheFolder() / "sub");
        LibraryText message;
        ASSERT_EQ(KORAuthSvrOptionsCacheWrite(name.c_str(), "a\nb", message.out()), 1) << message.str();
        EXPECT_EQ(CacheFile(name), "a\r\nb") << name;
        LibraryText text, readMessage;
        EXPECT_EQ(KORAuthSvrOptionsCacheRead(name.c_str(), text.out(), readMessage.out()), 1) << readMessage.str();
        EXPECT_EQ(text.str(), "a\nb");
    }
    // The recursive walk also counts folders: three written files and "sub" itself make the four
    // entries, and a fifth would be a leftover.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(CacheFolder()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), 4u) << "no temporary file is left";
}

// Both reads fail with null text, but the messages must differ so that a caller can tell an empty
// file from a missing one. The wording for the missing file is left open; it only has to be
// present and not the empty-file text.
TEST_F(OptionsCacheTest, ReadingAnEmptyOrMissingFileFails)
{
    PutCacheFile("empty.txt", "");
    LibraryText text, message;
    EXPECT_EQ(KORAuthSvrOptionsCacheRead("empty.txt", text.out(), message.out()), 0);
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(message.str(), kNoDataText);

    LibraryText missingText, missingMessage;
    EXPECT_EQ(KORAuthSvrOptionsCacheRead("missing.txt", missingText.out(), missingMessage.out()), 0);
    EXPECT_TRUE(missingText.isNull());
    EXPECT_NE(missingMessage.str(), "");
    EXPECT_NE(missingMessage.str(), kNoDataText);
}

// A file whose text memory cannot hold fails the read with that reason,
// rather than with no reason at all.
TEST_F(OptionsCacheTest, AFileMemoryCannotHoldFailsTheReadWithItsReason)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    std::string lines;
    // 16777216 lines of three bytes are 48 MiB, the same figure as the limit given to the child
    // below.
    for (int line = 0; line < (16 << 20); ++line)
        lines += "a\r\n";
    PutCacheFile("large.txt", lines);
    lines = {};
    // The three conditions are folded into one bool because that is all the callback hands back:
    // the call returns 0, the text stays null and the message names the reason.
    const std::optional<bool> failed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [] {
        LibraryText text, message;
        return KORAuthSvrOptionsCacheRead("large.txt", text.out(), message.out()) == 0 && text.isNull()
            && message.str() == "Out of memory";
    });
    // Comparing with a filled optional fails on an empty result as well as on false. Testing the
    // optional itself for truth would pass on a held false.
    EXPECT_EQ(failed, std::optional<bool>(true));
}

// Creating a folder that exists already succeeds, so a caller may repeat the call. A missing
// parent is not made along the way, so "missing/deeper" fails until "missing" exists.
TEST_F(OptionsCacheTest, CreateFolderOneLevelAtATime)
{
    LibraryText created, again, nested;
    EXPECT_EQ(KORAuthSvrOptionsCacheCreateFolder("sub", created.out()), 1) << created.str();
    EXPECT_TRUE(fs::is_directory(CacheFolder() / "sub"));
    EXPECT_EQ(KORAuthSvrOptionsCacheCreateFolder("sub", again.out()), 1) << again.str();
    EXPECT_EQ(KORAuthSvrOptionsCacheCreateFolder("missing/deeper", nested.out()), 0);
    EXPECT_NE(nested.str(), "");

    LibraryText written;
    // A backslash in a path separates folders as a slash does. Taken literally on this file system
    // it would be part of a file name in the top folder, and the check below would not find
    // "sub/inner.txt".
    EXPECT_EQ(KORAuthSvrOptionsCacheWrite("sub\\inner.txt", "x", written.out()), 1) << written.str();
    EXPECT_EQ(CacheFile("sub/inner.txt"), "x");
}

TEST_F(OptionsCacheTest, DeleteFile)
{
    PutCacheFile("gone.txt", "bye");
    LibraryText deleted, again;
    EXPECT_EQ(KORAuthSvrOptionsCacheDeleteFile("gone.txt", deleted.out()), 1) << deleted.str();
    EXPECT_FALSE(fs::exists(CacheFolder() / "gone.txt"));
    EXPECT_EQ(KORAuthSvrOptionsCacheDeleteFile("gone.txt", again.out()), 0);
    EXPECT_NE(again.str(), "");
}

// A symbolic link at the name is the file deleted, and the file it points to
// in the cache stays, whether the link names it by a relative or a full path.
TEST_F(OptionsCacheTest, DeletingALinkLeavesTheFileItPointsTo)
{
    PutCacheFile("real.txt", "kept");
    // A relative link target is resolved from the folder that holds the link, so this one points
    // to the real.txt beside it.
    fs::create_symlink("real.txt", CacheFolder() / "relative.txt");
    fs::create_symlink(CacheFolder() / "real.txt", CacheFolder() / "full.txt");
    for (const std::string link : { "relative.txt", "full.txt" }) {
        SCOPED_TRACE(link);
        LibraryText deleted;
        EXPECT_EQ(KORAuthSvrOptionsCacheDeleteFile(link.c_str(), deleted.out()), 1) << deleted.str();
        // is_symlink looks at the link itself. fs::exists would follow it, and would also say
        // false for a link left behind after its target was deleted.
        EXPECT_FALSE(fs::is_symlink(CacheFolder() / link));
        EXPECT_EQ(CacheFile("real.txt"), "kept");
    }
}

TEST_F(OptionsCacheTest, ListFilesWalksTheFoldersBreadthFirst)
{
    // An empty cache is a success with null text, not an empty string, so callers must check for
    // null before they split the listing.
    LibraryText emptyListing, emptyMessage;
    EXPECT_EQ(KORAuthSvrOptionsCacheListFiles(emptyListing.out(), emptyMessage.out()), 1);
    EXPECT_TRUE(emptyListing.isNull());
    EXPECT_EQ(emptyMessage.str(), "OK");

    PutCacheFile("top.txt", "12345");
    // The deepest file is made before the one above it, so the expected order cannot come from the
    // order of creation: first the top folder's file, then the one in "sub", then the one in
    // "sub/deep".
    PutCacheFile("sub/deep/bottom.txt", "1");
    PutCacheFile("sub/middle.txt", "123");
    LibraryText listing, message;
    ASSERT_EQ(KORAuthSvrOptionsCacheListFiles(listing.out(), message.out()), 1);
    EXPECT_EQ(message.str(), "OK");
    const std::vector<std::string> lines = splitAt(listing.str(), '\n');
    ASSERT_EQ(lines.size(), 3u) << listing.str();
    // The server reports the path with "/../" still in it, so the expected text is built the same
    // way and not normalised.
    const std::string prefix = m_server.ProgramFolder() + "/../Tarnwell OptionsCache/";
    const std::pair<std::string, std::string> expected[]
        = { { "top.txt", "5" }, { "sub/middle.txt", "3" }, { "sub/deep/bottom.txt", "1" } };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = splitAt(lines[i], '\t');
        ASSERT_EQ(fields.size(), 4u) << lines[i];
        // The fields are path, size in bytes, modification time in seconds and an empty last one.
        // The time is compared with what stat gives for the same file, since it depends on when
        // the test runs.
        EXPECT_EQ(fields[0], prefix + expected[i].first);
        EXPECT_EQ(fields[1], expected[i].second);
        struct stat info { };
        ASSERT_EQ(::stat((CacheFolder() / expected[i].first).c_str(), &info), 0);
        EXPECT_EQ(fields[2], std::to_string(info.st_mtime));
        EXPECT_EQ(fields[3], "");
    }
}

TEST_F(OptionsCacheTest, StatFileFindsOneFile)
{
    PutCacheFile("here.txt", "1234567");
    LibraryText line, message;
    ASSERT_EQ(KORAuthSvrOptionsCacheStatFile("here.txt", line.out(), message.out()), 1);
    EXPECT_EQ(message.str(), "OK");
    const std::vector<std::string> fields = splitAt(line.str(), '\t');
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], m_server.ProgramFolder() + "/../Tarnwell OptionsCache/here.txt");
    EXPECT_EQ(fields[1], "7");
    // The copy holds the text, its NUL and the two bytes after it.
    EXPECT_EQ(line.bytes(line.str().size() + 3).substr(line.str().size()), std::string(3, '\0'));

    // A missing file returns 0 with the message "OK", so the message alone does not say whether a
    // file was found; the return value and the null line do.
    LibraryText missingLine, missingMessage;
    EXPECT_EQ(KORAuthSvrOptionsCacheStatFile("missing.txt", missingLine.out(), missingMessage.out()), 0);
    EXPECT_TRUE(missingLine.isNull());
    EXPECT_EQ(missingMessage.str(), "OK");
}

// Sizes past 4 GiB are listed whole, not cut to their low 32 bits; the
// files are sparse, so they take no room on the disk.
TEST_F(OptionsCacheTest, ListingLinesGiveTheWholeSizeOfFilesPastFourGigabytes)
{
    // Cut to 32 bits, 5 GiB and 9 GiB would both list as 1073741824. The third size, 2147483649,
    // fits in 32 unsigned bits but would turn negative in a signed 32-bit number.
    const std::pair<std::string, std::uintmax_t> files[]
        = { { "five.bin", 5ull << 30 }, { "nine.bin", 9ull << 30 }, { "two.bin", (2ull << 30) + 1 } };
    for (const auto& [name, size] : files) {
        PutCacheFile(name, "");
        fs::resize_file(CacheFolder() / name, size);
        LibraryText line, message;
        ASSERT_EQ(KORAuthSvrOptionsCacheStatFile(name.c_str(), line.out(), message.out()), 1) << message.str();
        const std::vector<std::string> fields = splitAt(line.str(), '\t');
        ASSERT_EQ(fields.size(), 4u) << line.str();
        EXPECT_EQ(fields[1], std::to_string(size)) << name;
    }
    LibraryText listing, message;
    ASSERT_EQ(KORAuthSvrOptionsCacheListFiles(listing.out(), message.out()), 1);
    std::vector<std::string> sizes;
    for (const std::string& line : splitAt(listing.str(), '\n'))
        sizes.push_back(splitAt(line, '\t').at(1));
    // Sorting frees the check from the order in which the files are listed. All three sizes have
    // ten digits, so sorting them as text is the same as sorting them as numbers.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::string> { "2147483649", "5368709120", "9663676416" })) << listing.str();
}

// A date is unsigned seconds since 1970: a file dated before 1970 lists
// as 0, the earliest date a reader can take, and one past 2106 whole, as
// the sizes are; neither wraps into a date of another century.
TEST_F(OptionsCacheTest, ListingDatesOutsideThirtyTwoBitsDoNotWrap)
{
    // Kept to 32 bits, -1 would become 4294967295, a date in 2106, and 7258118400 would become
    // 2963151104, a date in 2063. 2208988800 still fits unsigned but is past the signed limit of
    // 2147483647.
    const std::pair<std::int64_t, std::string> dates[]
        = { { -315619200, "0" }, { -1, "0" }, { 2208988800, "2208988800" }, { 7258118400, "7258118400" } };
    for (const auto& [seconds, listed] : dates) {
        PutCacheFile("dated.txt", "x");
        // The first entry is the access time and the second the modification time, which is the
        // one listed. They are set after the file is put in place, since writing it would change
        // the modification time again.
        const struct timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, (CacheFolder() / "dated.txt").c_str(), times, 0), 0);
        LibraryText line, message;
        ASSERT_EQ(KORAuthSvrOptionsCacheStatFile("dated.txt", line.out(), message.out()), 1) << message.str();
        const std::vector<std::string> fields = splitAt(line.str(), '\t');
        ASSERT_EQ(fields.size(), 4u) << line.str();
        EXPECT_EQ(fields[2], listed) << seconds;
    }
}

TEST_F(OptionsCacheTest, FetchCopiesTheBytesIntoAPrivateTemporaryFile)
{
    EXPECT_EQ(KORAuthSvrGetConfigFlags(4), 4u);
    std::string binary;
    // 7919 is odd, so each run of 256 steps gives every byte value once, starting 0, 239, 222. CR,
    // LF and NUL all occur, and any handling of the content as text would change it.
    for (int i = 0; i < 5000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    // The explicit length of 6 keeps the NUL and the "c" after it; without it the string would
    // stop after "b". The empty file must be fetched with success, although reading one as text
    // fails.
    const std::pair<std::string, std::string> files[]
        = { { "small.bin", std::string("a\r\nb\0c", 6) }, { "large.bin", binary }, { "nothing.bin", "" } };
    for (const auto& [name, content] : files) {
        PutCacheFile(name, content);
        LibraryText localFile, message;
        ASSERT_EQ(KORAuthSvrOptionsCacheFetch(name.c_str(), localFile.out(), message.out()), 1) << message.str();
        const fs::path local = localFile.str();
        EXPECT_EQ(local.parent_path(), m_server.Folder().path() / "tmp");
        EXPECT_EQ(local.filename().string().rfind("KOR", 0), 0u);
        // The mask leaves the nine permission bits, which must be exactly read and write for the
        // owner. A file that is not there would fail here, while the content check for
        // "nothing.bin" could not notice it.
        EXPECT_EQ(fs::status(local).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readLocalFile(local), content) << name;
    }

    LibraryText missingFile, missingMessage;
    EXPECT_EQ(KORAuthSvrOptionsCacheFetch("missing.bin", missingFile.out(), missingMessage.out()), 0);
    EXPECT_TRUE(missingFile.isNull());
    EXPECT_NE(missingMessage.str(), "");
}

// A script that names another server while connected reaches that server,
// and naming the connected one again keeps its connection.
TEST_F(OptionsCacheTest, ANewAddressIsUsedByTheNextRequest)
{
    LibraryText first;
    ASSERT_EQ(KORAuthSvrOptionsCacheWrite("where.txt", "first", first.out()), 1) << first.str();
    ASSERT_EQ(KORAuthSvrIsConnected(), 1);
    // Setting the address already in use must not drop the connection the first write opened.
    KORAuthSvrAddrPort("127.0.0.1", m_server.Port());
    EXPECT_EQ(KORAuthSvrIsConnected(), 1);

    authserver::testing::ServerProcess other;
    std::filesystem::create_directories(other.Folder().path() / "Tarnwell OptionsCache");
    ASSERT_TRUE(other.Start()) << other.Output();
    KORAuthSvrAddrPort("127.0.0.1", other.Port());
    LibraryText second;
    ASSERT_EQ(KORAuthSvrOptionsCacheWrite("where.txt", "second", second.out()), 1) << second.str();
    // Both caches hold a file of the same name, so the contents show which server each write
    // reached.
    EXPECT_EQ(other.Folder().read("Tarnwell OptionsCache/where.txt"), "second");
    EXPECT_EQ(CacheFile("where.txt"), "first");
    // The connection outlives this test's objects, so it is closed while the second server, a
    // local of this test, is still running.
    KORAuthSvrDisconnect();
}

// Every path that leaves the cache is refused by every operation, and nothing
// outside the cache is read, written or deleted.
TEST_F(OptionsCacheTest, PathsOutsideTheCacheAreRefused)
{
    const fs::path outside = m_server.Folder().path() / "outside.txt";
    m_server.Folder().write("outside.txt", "secret");
    fs::create_directories(CacheFolder());
    // The link is in the cache but its target is not, so even deleting it is refused, unlike a
    // link whose target is inside the cache.
    fs::create_symlink(outside, CacheFolder() / "link.txt");
    fs::create_symlink(m_server.Folder().path(), CacheFolder() / "linkdir");

    // These cover climbing out with either separator, climbing out after first going down,
    // absolute paths, links to a file and through a folder, the parent folder itself and the empty
    // path.
    const std::string paths[] = { "../outside.txt", "..\\outside.txt", "sub/../../outside.txt", "/etc/passwd",
        "\\etc\\passwd", outside.string(), "link.txt", "linkdir/outside.txt",
        "linkdir\\program\\TarnwellAuthServer.cfg", "..", "" };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LibraryText text, readMessage;
        EXPECT_EQ(KORAuthSvrOptionsCacheRead(path.c_str(), text.out(), readMessage.out()), 0);
        EXPECT_TRUE(text.isNull());
        LibraryText writeMessage, deleteMessage, fetchFile, fetchMessage, info, statMessage;
        EXPECT_EQ(KORAuthSvrOptionsCacheWrite(path.c_str(), "changed", writeMessage.out()), 0);
        EXPECT_EQ(writeMessage.str(), kOutsideText);
        EXPECT_EQ(KORAuthSvrOptionsCacheDeleteFile(path.c_str(), deleteMessage.out()), 0);
        EXPECT_EQ(deleteMessage.str(), kOutsideText);
        EXPECT_EQ(KORAuthSvrOptionsCacheFetch(path.c_str(), fetchFile.out(), fetchMessage.out()), 0);
        EXPECT_TRUE(fetchFile.isNull());
        // The empty path is left out here: adding "/new" would make it an absolute path, a
        // different case, and its read message and stat result are not fixed by this test.
        if (!path.empty()) {
            EXPECT_EQ(readMessage.str(), kOutsideText);
            EXPECT_EQ(KORAuthSvrOptionsCacheStatFile(path.c_str(), info.out(), statMessage.out()), 0);
            EXPECT_EQ(statMessage.str(), kOutsideText);
            LibraryText folderMessage;
            EXPECT_EQ(KORAuthSvrOptionsCacheCreateFolder((path + "/new").c_str(), folderMessage.out()), 0);
            EXPECT_EQ(folderMessage.str(), kOutsideText);
        }
    }
    EXPECT_EQ(m_server.Folder().read("outside.txt"), "secret");
    EXPECT_TRUE(fs::is_symlink(CacheFolder() / "link.txt"));
    // This is where "../new", made from the path "..", would have ended up.
    EXPECT_FALSE(fs::exists(m_server.Folder().path() / "new"));

    // The symbolic links are not followed by the listing either.
    LibraryText listing, message;
    EXPECT_EQ(KORAuthSvrOptionsCacheListFiles(listing.out(), message.out()), 1);
    EXPECT_TRUE(listing.isNull()) << listing.str();
}

// A listing line cannot hold a line end or a tab: a path with one is not
// made, not given a line of its own by stat, and a file or folder named so
// by other means is left out of the listing, so every other file keeps its
// one line and its fields.
TEST_F(OptionsCacheTest, NamesWithALineEndOrTabAreNeitherMadeNorListed)
{
    constexpr std::string_view kLineText
        = "The supplied path holds a line end or tab, which a listing line cannot show.";
    // These files are put on the disk directly, since the library refuses to write such names.
    // Only kept.txt may be listed: inner.txt has a plain name, but its folder holds a line end and
    // that would break the line just the same.
    PutCacheFile("kept.txt", "12");
    PutCacheFile("two\nlines.txt", "x");
    PutCacheFile("tab\tname.txt", "x");
    PutCacheFile("cr\rname.txt", "x");
    PutCacheFile("folder\nline/inner.txt", "x");
    for (const std::string path : { "new\nline.txt", "new\ttab.txt", "new\rcr.txt", "sub\nfolder/x.txt" }) {
        SCOPED_TRACE(path);
        LibraryText writeMessage, folderMessage;
        EXPECT_EQ(KORAuthSvrOptionsCacheWrite(path.c_str(), "text", writeMessage.out()), 0);
        EXPECT_EQ(writeMessage.str(), kLineText);
        // For "sub\nfolder/x.txt" the parent is missing too, yet the message must be the one about
        // the line end, so the name is judged before the folder is looked for.
        EXPECT_EQ(KORAuthSvrOptionsCacheCreateFolder(path.c_str(), folderMessage.out()), 0);
        EXPECT_EQ(folderMessage.str(), kLineText);
        EXPECT_FALSE(fs::exists(CacheFolder() / path));
    }
    LibraryText info, statMessage;
    EXPECT_EQ(KORAuthSvrOptionsCacheStatFile("tab\tname.txt", info.out(), statMessage.out()), 0);
    EXPECT_TRUE(info.isNull()) << info.str();
    // Unlike a missing file, which gives "OK", a name that cannot be shown gives its reason, so
    // the caller can tell the two apart.
    EXPECT_EQ(statMessage.str(), kLineText);
    LibraryText listing, message;
    ASSERT_EQ(KORAuthSvrOptionsCacheListFiles(listing.out(), message.out()), 1);
    const std::vector<std::string> lines = splitAt(listing.str(), '\n');
    ASSERT_EQ(lines.size(), 1u) << listing.str();
    const std::vector<std::string> fields = splitAt(lines[0], '\t');
    ASSERT_EQ(fields.size(), 4u) << lines[0];
    EXPECT_EQ(fields[0], m_server.ProgramFolder() + "/../Tarnwell OptionsCache/kept.txt");
    EXPECT_EQ(fields[1], "2");

    // Such a file is still read, fetched and deleted by its name.
    LibraryText text, readMessage, deleted;
    EXPECT_EQ(KORAuthSvrOptionsCacheRead("two\nlines.txt", text.out(), readMessage.out()), 1) << readMessage.str();
    EXPECT_EQ(text.str(), "x");
    EXPECT_EQ(KORAuthSvrOptionsCacheDeleteFile("two\nlines.txt", deleted.out()), 1) << deleted.str();
    EXPECT_FALSE(fs::exists(CacheFolder() / "two\nlines.txt"));
}

TEST_F(OptionsCacheTest, OverlongPathsAreRefusedBeforeSending)
{
    // 260 bytes is the shortest refused length; the longest-name test covers 259, the last one
    // accepted.
    const std::string path(260, 'p');
    LibraryText text, message;
    EXPECT_EQ(KORAuthSvrOptionsCacheRead(path.c_str(), text.out(), message.out()), 0);
    EXPECT_EQ(message.str(), "The options cache path must be shorter than 260 bytes.");
}

TEST(OptionsCacheWithoutServerTest, EveryOperationReportsTheConnectFailure)
{
    KORAuthSvrDisconnect();
    // With an empty host no connection can be made, and the disconnect before it drops any
    // connection an earlier test left open.
    KORAuthSvrAddrPort("", 0);
    LibraryText text, message;
    EXPECT_EQ(KORAuthSvrOptionsCacheRead("a.txt", text.out(), message.out()), 0);
    // The two spaces before the dash are where the empty host name stands. Only the start is
    // compared, as the rest of the message is not fixed here; the listing must then fail with
    // exactly the same text.
    EXPECT_EQ(message.str().rfind("Error getting host info for  - ", 0), 0u) << message.str();
    LibraryText listing, listMessage;
    EXPECT_EQ(KORAuthSvrOptionsCacheListFiles(listing.out(), listMessage.out()), 0);
    EXPECT_EQ(listMessage.str(), message.str());
}

TEST(OptionsCacheWithoutServerTest, ARefusedPathIsTheLastErrorInPlaceOfTheCallBefore)
{
    KORAuthSvrDisconnect();
    KORAuthSvrAddrPort("", 0);
    LibraryText text, message;
    EXPECT_EQ(KORAuthSvrOptionsCacheRead("a.txt", text.out(), message.out()), 0);
    // The connect failure must be the last error at this point, or the final check would not show
    // that the refusal took its place.
    ASSERT_EQ(std::string(KORAuthSvrGetLastError()).rfind("Error getting host info for  - ", 0), 0u);
    const std::string path(260, 'p');
    LibraryText refusal;
    // The length message comes back although no server can be reached, so the path is checked
    // before any attempt to connect.
    EXPECT_EQ(KORAuthSvrOptionsCacheDeleteFile(path.c_str(), refusal.out()), 0);
    EXPECT_EQ(refusal.str(), "The options cache path must be shorter than 260 bytes.");
    EXPECT_EQ(std::string(KORAuthSvrGetLastError()), refusal.str());
}

} // namespace options_cache_test
} // namespace tw::authclient::testing
