/*
 * Runs ServerFileUtilities against real files in a temporary folder and compares the results with
 * what is on disk. The first fixture uses that folder itself as the base and covers text files
 * named by folder and file name. The second puts the base one level deeper, so that paths, links
 * and sub-folders have something outside to reach, and covers reading, writing and removing files
 * and running programs. Its parameterised tests set up the files for one case, make the call, and
 * expect an error text exactly when the call reports failure.
 */
#include "authserver/ServerFileUtilities.h"

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sys/resource.h>

namespace tw::authserver {
namespace server_file_utilities_test {

using testsupport::TempFolder;
using Lines = std::vector<std::string>;

// Works with text files directly under the temporary folder. The base path handed to
// ServerFileUtilities ends in a slash here and in the later fixture.
class ServerFileUtilitiesTest : public ::testing::Test {
protected:
    // Writes the content byte for byte, so the line ends under test reach the reader unchanged.
    // The cause starts at 99 so that the 0 expected afterwards can only come from ReadAsciiFile.
    Lines read(const std::string& content)
    {
        m_folder.write("area/file.txt", content);
        Lines lines;
        std::string error;
        std::uint32_t cause = 99;
        EXPECT_TRUE(m_files.ReadAsciiFile("file.txt", "area", lines, error, cause));
        EXPECT_EQ(cause, 0u);
        return lines;
    }

    // Must stay declared before m_files, whose initialiser asks it for the path; members are built
    // in the order of declaration.
    TempFolder m_folder;
    ServerFileUtilities m_files { m_folder.path().string() + "/" };
};

TEST(PlainPathPartTest, RefusesNamesThatLeaveTheirFolder)
{
    // The backslash is refused as well, although POSIX treats it as an ordinary character in a
    // name.
    for (const char* name : { "", ".", "..", "a/b", "/etc/passwd", "..\\x", "a\\b" })
        EXPECT_FALSE(IsPlainPathPart(name)) << name;
    // The explicit length 3 keeps the NUL inside the view; built from the bare literal, the view
    // would end after "a" and the name would be a plain one.
    EXPECT_FALSE(IsPlainPathPart(std::string_view("a\0b", 3)));
    // Two dots are refused only when they are the whole name, not as part of a longer one.
    for (const char* name : { "User Accounts.txt", "..hidden", "a..b", "Émile" })
        EXPECT_TRUE(IsPlainPathPart(name)) << name;
}

TEST_F(ServerFileUtilitiesTest, WritesLinesJoinedByCrLf)
{
    std::string error;
    // CR LF goes between the lines and not after each one, so the empty last entry is what gives
    // the file its final line end: "a", "b", "" becomes "a\r\nb\r\n".
    ASSERT_TRUE(m_files.CreateAsciiFile("f.txt", "System", { "a", "b", "" }, error)) << error;
    EXPECT_EQ(m_folder.read("System/f.txt"), "a\r\nb\r\n");
    ASSERT_TRUE(m_files.CreateAsciiFile("empty.txt", "System", {}, error));
    EXPECT_EQ(m_folder.read("System/empty.txt"), "");
}

TEST_F(ServerFileUtilitiesTest, ReadsWhatItWrote)
{
    std::string error;
    ASSERT_TRUE(m_files.CreateAsciiFile("file.txt", "area", { "a", "b", "" }, error));
    Lines lines;
    std::uint32_t cause = 0;
    ASSERT_TRUE(m_files.ReadAsciiFile("file.txt", "area", lines, error, cause));
    // The round trip is not exact: three entries went in and two come back, because the final CR
    // LF ends "b" and does not open another, empty line.
    EXPECT_EQ(lines, (Lines { "a", "b" }));
}

TEST_F(ServerFileUtilitiesTest, LineEnds)
{
    EXPECT_EQ(read("a\r\nb"), (Lines { "a", "b" }));
    EXPECT_EQ(read("a\nb\n"), (Lines { "a", "b" }));
    // This reader takes a lone CR as a line end, so "a\rb" gives two lines. The overload that
    // takes a path keeps such a CR inside the line.
    EXPECT_EQ(read("a\rb\r\n\r\nc"), (Lines { "a", "b", "", "c" }));
    EXPECT_EQ(read(""), Lines {});
}

TEST_F(ServerFileUtilitiesTest, LineAcrossTheReadBlockArrivesWhole)
{
    // The long line is 1,048,576 bytes and starts at offset 7, after "first\r\n", so it runs
    // across the 1 MiB mark.
    const std::string longLine(1 << 20, 'x');
    EXPECT_EQ(read("first\r\n" + longLine + "\r\nlast"), (Lines { "first", longLine, "last" }));
}

TEST_F(ServerFileUtilitiesTest, CrLfSplitAcrossTheReadBlockIsOneLineEnd)
{
    // With 1,048,575 bytes before it, the CR is the last byte of the first MiB and the LF the
    // first byte of the next. As a lone CR also ends a line, a reader that forgot the CR between
    // blocks would report an extra empty line before "z".
    const std::string first((1 << 20) - 1, 'y');
    EXPECT_EQ(read(first + "\r\nz"), (Lines { first, "z" }));
}

TEST_F(ServerFileUtilitiesTest, BytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    // E9 opens a multi-byte sequence in UTF-8 but a CR follows it, so that one byte becomes EF BF
    // BD, the encoding of U+FFFD. The valid "é" in the second line stays as it is.
    EXPECT_EQ(read("caf\xE9\r\ncafé"), (Lines { "caf\xEF\xBF\xBD", "café" }));
}

TEST_F(ServerFileUtilitiesTest, MissingFileGivesCauseAndText)
{
    // The old entry shows that a failed read empties the list instead of leaving earlier lines in
    // it.
    Lines lines { "stale" };
    std::string error;
    std::uint32_t cause = 0;
    EXPECT_FALSE(m_files.ReadAsciiFile("missing.txt", "area", lines, error, cause));
    // 2 is the value of ENOENT.
    EXPECT_EQ(cause, 2u);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(lines.empty());
}

// The start of the server removes files named as CreateAsciiFile's own
// temporaries: a file written under such a name would be lost there, so it
// is refused, and names that only come near the form are written.
TEST_F(ServerFileUtilitiesTest, ANameOfTheUnfinishedWriteFormIsRefused)
{
    // The refused form is some name, then ".partial-", then exactly six letters or digits at the
    // very end. The names that are written each miss one part of it: five characters, seven, an
    // underscore, nothing in front, or more text behind.
    const struct {
        const char* name;
        bool written;
    } cases[] = {
        { "Notes.txt.partial-zz99YY", false },
        { "a.partial-123456", false },
        { "Notes.txt.partial-zz99Y", true },
        { "Notes.txt.partial-zz99YYY", true },
        { "Notes.txt.partial-zz9_YY", true },
        { ".partial-abcdef", true },
        { "Notes.partial-abcdef.txt", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(m_files.CreateAsciiFile(c.name, "area", { "kept" }, error), c.written) << error;
        EXPECT_EQ(m_folder.read(std::string("area/") + c.name), c.written ? "kept" : "");
        // CreateAsciiFile and IsTemporaryFileName have to agree on the form; if they drifted
        // apart, a file could be written that the clean-up at the start then removes.
        EXPECT_EQ(IsTemporaryFileName(c.name), !c.written);
        if (!c.written) {
            EXPECT_FALSE(error.empty());
        }
    }
    // Nothing is left behind but the files written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path() / "area"), {}), 5);
}

TEST_F(ServerFileUtilitiesTest, FailedWriteKeepsTheOldFile)
{
    std::string error;
    ASSERT_TRUE(m_files.CreateAsciiFile("keep.txt", "area", { "old" }, error));
    // A file-size limit makes the write itself fail, whoever runs the test.
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // The default action of SIGXFSZ ends the process. While it is ignored, a write beyond the
    // limit fails with an error that CreateAsciiFile can report.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // The new content has 25 bytes, so it cannot fit in 4. Only the soft limit is lowered, because
    // an unprivileged process could not raise a lowered hard limit again.
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    // Nothing else runs under the limit, since it holds for the whole process and would hit other
    // file output too. The limit is lifted before the signal handler returns, so no write can meet
    // the one without the other.
    const bool written = m_files.CreateAsciiFile("keep.txt", "area", { "a much longer new content" }, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m_folder.read("area/keep.txt"), "old");
    // A single entry means that the unfinished temporary is gone as well, not just that the old
    // file survived.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path() / "area"), {}), 1);
}

} // namespace server_file_utilities_test
} // namespace tw::authserver

namespace tw::authserver {
namespace server_file_utilities_test {

// The operations that take a file path, on a base folder inside the test's
// folder: "outside.txt" lies next to the base folder, "link.txt" in it leads
// there, "folder" is a folder of the base.
class FilePathTest : public ::testing::Test {
protected:
    // Writing base/folder/kept comes before the link because create_symlink needs the base folder
    // to exist. The link's target is relative and is resolved from the folder holding the link, so
    // "../outside.txt" leads out of base.
    FilePathTest()
    {
        m_folder.write("outside.txt", "outside");
        m_folder.write("base/folder/kept", "");
        std::filesystem::create_symlink("../outside.txt", m_folder.path() / "base/link.txt");
    }

    TempFolder m_folder;
    ServerFileUtilities m_files { m_folder.path().string() + "/base/" };
};

// The name becomes the last part of the test's name, so it must be unique within its suite and
// hold only characters that GoogleTest accepts there. The same holds for the other case structs.
struct AsciiCase {
    const char* name;
    std::optional<std::string> content; // of base/file.txt; nothing: no file
    std::string path;
    bool read;
    Lines lines;
};

// GoogleTest builds a new fixture object for every case, so files made for one case are not
// carried over in the members of the next.
class ReadAsciiFileByNameTest : public FilePathTest, public ::testing::WithParamInterface<AsciiCase> { };

TEST_P(ReadAsciiFileByNameTest, ReadsTheLinesOfTheFile)
{
    const AsciiCase& c = GetParam();
    if (c.content)
        m_folder.write("base/file.txt", *c.content);
    Lines lines { "stale" };
    std::string error;
    EXPECT_EQ(m_files.ReadAsciiFile(c.path, lines, error), c.read) << error;
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(error.empty(), c.read) << error;
}

// A CR is dropped only directly before an LF, hence "a\rb" stays one line. In the long case the CR
// is again the last byte of the first MiB, and the 3 MiB line after it spans several such blocks.
// The link is refused although its own path lies inside the base: where it leads is what counts.
INSTANTIATE_TEST_SUITE_P(Cases, ReadAsciiFileByNameTest,
    ::testing::Values(AsciiCase { "CrLfLines", "a\r\nb\r\n", "file.txt", true, { "a", "b" } },
        AsciiCase { "LfLinesAndALastLineWithoutEnd", "a\nb", "file.txt", true, { "a", "b" } },
        AsciiCase { "OnlyTheLfEndsALine", "a\rb\n\nc", "file.txt", true, { "a\rb", "", "c" } },
        AsciiCase { "EmptyFile", "", "file.txt", true, {} },
        // Lines longer than a read, a CR LF split between two reads.
        AsciiCase { "LongLinesAcrossReads",
            std::string((1 << 20) - 1, 'a') + "\r\n" + std::string(3 << 20, 'b') + "\nc", "file.txt", true,
            { std::string((1 << 20) - 1, 'a'), std::string(3 << 20, 'b'), "c" } },
        AsciiCase { "MissingFile", std::nullopt, "file.txt", false, {} },
        AsciiCase { "AFolderIsNotRead", std::nullopt, "folder", false, {} },
        AsciiCase { "DotDotLeadsOutside", "x", "../outside.txt", false, {} },
        AsciiCase { "LinkLeadsOutside", "x", "link.txt", false, {} },
        AsciiCase { "AbsolutePathOutside", "x", "/etc/hostname", false, {} }),
    [](const ::testing::TestParamInfo<AsciiCase>& info) { return info.param.name; });

struct BinaryReadCase {
    const char* name;
    std::string path;
    std::optional<std::pair<std::uint64_t, std::size_t>> part; // offset and length; nothing: whole file
    bool read;
    std::string data;
};

class ReadBinaryFileTest : public FilePathTest, public ::testing::WithParamInterface<BinaryReadCase> { };

TEST_P(ReadBinaryFileTest, ReadsTheBytesAsked)
{
    const BinaryReadCase& c = GetParam();
    // The literal is split because "\06789" would be read as the octal escape \067 followed by
    // "89". The length 10 keeps the NUL from ending the string. The NUL stands in for the digit 5,
    // so each digit lies at the offset equal to its value.
    m_folder.write("base/data.bin",
        std::string("01234\0"
                    "6789",
            10));
    m_folder.write("base/empty.bin", "");
    std::string data = "stale";
    std::string error;
    const bool read = c.part ? m_files.ReadBinaryFile(c.path, data, c.part->first, c.part->second, error)
                             : m_files.ReadBinaryFile(c.path, data, error);
    EXPECT_EQ(read, c.read) << error;
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(error.empty(), c.read) << error;
}

// Reaching past the end is no error: 10 bytes from offset 8 give the two that exist, "89", and a
// start at 20 gives success with no data. Only a path that cannot be read as a file, or that
// leaves the base, fails.
INSTANTIATE_TEST_SUITE_P(Cases, ReadBinaryFileTest,
    ::testing::Values(BinaryReadCase { "WholeFile", "data.bin", std::nullopt, true,
                          std::string("01234\0"
                                      "6789",
                              10) },
        BinaryReadCase { "WholeEmptyFile", "empty.bin", std::nullopt, true, "" },
        BinaryReadCase { "WholeMissingFile", "missing.bin", std::nullopt, false, "" },
        BinaryReadCase { "WholeFolder", "folder", std::nullopt, false, "" },
        BinaryReadCase { "WholeOutside", "../outside.txt", std::nullopt, false, "" },
        BinaryReadCase { "PartInside", "data.bin", std::make_pair(2u, 3u), true, "234" },
        BinaryReadCase { "PartOverTheEnd", "data.bin", std::make_pair(8u, 10u), true, "89" },
        BinaryReadCase { "PartFromPastTheEnd", "data.bin", std::make_pair(20u, 5u), true, "" },
        BinaryReadCase { "PartOfAFolder", "folder", std::make_pair(0u, 5u), false, "" },
        BinaryReadCase { "PartMissingFile", "missing.bin", std::make_pair(0u, 5u), false, "" },
        BinaryReadCase { "PartThroughALinkOutside", "link.txt", std::make_pair(0u, 5u), false, "" }),
    [](const ::testing::TestParamInfo<BinaryReadCase>& info) { return info.param.name; });

struct BinaryWriteCase {
    const char* name;
    std::string path;
    std::optional<std::string> before; // of base/data.bin; nothing: no file
    std::uint64_t offset;
    std::string data;
    bool written;
    std::optional<std::string> after; // of base/data.bin; nothing: no file
};

class WriteBinaryFileTest : public FilePathTest, public ::testing::WithParamInterface<BinaryWriteCase> { };

TEST_P(WriteBinaryFileTest, WritesIntoAnExistingFileOnly)
{
    const BinaryWriteCase& c = GetParam();
    if (c.before)
        m_folder.write("base/data.bin", *c.before);
    std::string error;
    EXPECT_EQ(m_files.WriteBinaryFile(c.path, c.data, c.offset, error), c.written) << error;
    EXPECT_EQ(error.empty(), c.written) << error;
    // An empty optional demands that the file is absent, which an empty string could not tell
    // apart from a file of length 0.
    EXPECT_EQ(std::filesystem::exists(m_folder.path() / "base/data.bin"), c.after.has_value());
    if (c.after) {
        EXPECT_EQ(m_folder.read("base/data.bin"), *c.after);
    }
    EXPECT_EQ(m_folder.read("outside.txt"), "outside");
}

// The data overwrites in place and the rest of the file stays: "ab" at offset 2 turns "0123456789"
// into "01ab456789". Writing at offset 4 of a 2-byte file fills bytes 2 and 3 with zeros, giving 5
// bytes.
INSTANTIATE_TEST_SUITE_P(Cases, WriteBinaryFileTest,
    ::testing::Values(BinaryWriteCase { "IntoTheMiddle", "data.bin", "0123456789", 2, "ab", true, "01ab456789" },
        BinaryWriteCase { "PastTheEnd", "data.bin", "01", 4, "x", true, std::string("01\0\0x", 5) },
        BinaryWriteCase { "MissingFileIsNotCreated", "data.bin", std::nullopt, 0, "x", false, std::nullopt },
        BinaryWriteCase { "DotDotLeadsOutside", "../outside.txt", "kept", 0, "x", false, "kept" },
        BinaryWriteCase { "LinkLeadsOutside", "link.txt", "kept", 0, "x", false, "kept" }),
    [](const ::testing::TestParamInfo<BinaryWriteCase>& info) { return info.param.name; });

struct RemoveCase {
    const char* name;
    std::string subFolder;
    Lines names;
    bool removed;
    Lines left; // files of base/area afterwards, sorted
};

class RemoveFilesTest : public FilePathTest, public ::testing::WithParamInterface<RemoveCase> { };

TEST_P(RemoveFilesTest, RemovesTheNamedFilesThatExist)
{
    const RemoveCase& c = GetParam();
    for (const char* name : { "a", "b", "c" })
        m_folder.write(std::string("base/area/") + name, name);
    // The file inside makes "full" a folder that a plain remove would refuse to delete.
    m_folder.write("base/area/full/kept", "");
    std::string error;
    EXPECT_EQ(m_files.RemoveFiles(c.subFolder, c.names, error), c.removed) << error;
    EXPECT_EQ(error.empty(), c.removed) << error;
    Lines left;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path() / "base/area"))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no particular order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(m_folder.read("outside.txt"), "outside");
}

// A missing name counts as success. A refused name makes the call fail but does not stop it: "b"
// is still removed after "../../outside.txt", and "a" after "full". A sub-folder outside the base
// is refused as a whole.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveFilesTest,
    ::testing::Values(RemoveCase { "ExistingAndMissing", "area", { "a", "missing", "c" }, true, { "b", "full" } },
        RemoveCase { "NoNames", "area", {}, true, { "a", "b", "c", "full" } },
        RemoveCase {
            "NameLeavingTheFolderIsRefused", "area", { "../../outside.txt", "b" }, false, { "a", "c", "full" } },
        RemoveCase { "AFolderIsNotRemoved", "area", { "full", "a" }, false, { "b", "c", "full" } },
        RemoveCase { "SubFolderLeavingTheBase", "..", { "outside.txt" }, false, { "a", "b", "c", "full" } }),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return info.param.name; });

// The pid a program wrote to base/work/<name>, once it is there.
pid_t WrittenPid(const TempFolder& folder, const std::string& name)
{
    // An absent or empty file gives -1, which the caller's check for a positive pid catches.
    // std::stoi stops at the newline that echo adds.
    const std::string text = folder.read("base/work/" + name);
    return text.empty() ? -1 : std::stoi(text);
}

struct RunCase {
    const char* name;
    Lines arguments;
    std::string subFolder;
    bool started;
    std::string created; // a file the program makes in base/work; empty: none
};

class RunDosCommandTest : public FilePathTest, public ::testing::WithParamInterface<RunCase> { };

TEST_P(RunDosCommandTest, RunsTheProgramFromItsArgumentsInTheSubFolder)
{
    const RunCase& c = GetParam();
    m_folder.write("base/work/maker", "#!/bin/sh\ntouch \"$1\"\n");
    // Without the execute permission "./maker" could not be started. It is found only if the
    // program is looked up from base/work, which is what that case proves.
    std::filesystem::permissions(m_folder.path() / "base/work/maker", std::filesystem::perms::owner_all);
    std::string error;
    EXPECT_EQ(m_files.RunDosCommand(c.arguments, c.subFolder, error, 20), c.started) << error;
    EXPECT_EQ(error.empty(), c.started) << error;
    if (!c.created.empty()) {
        EXPECT_TRUE(std::filesystem::exists(m_folder.path() / "base/work" / c.created));
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "base/work/x")) << "no shell read the arguments";
}

// A shell would split the first case at the semicolon and create "x"; passed on untouched, the
// argument becomes one file named "a b; touch x".
INSTANTIATE_TEST_SUITE_P(Cases, RunDosCommandTest,
    ::testing::Values(
        RunCase { "ArgumentsAreNotReadByAShell", { "/usr/bin/touch", "a b; touch x" }, "work", true, "a b; touch x" },
        RunCase { "RelativeProgramFromTheWorkingFolder", { "./maker", "made" }, "work", true, "made" },
        RunCase { "MissingProgram", { "/no/such/program" }, "work", false, "" },
        RunCase { "NoArguments", {}, "work", false, "" },
        RunCase { "SubFolderLeavingTheBase", { "/usr/bin/touch", "x" }, "..", false, "" }),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(FilePathTest, RunDosCommandEndsTheProgramAndWhatItLeftAtTheTimeLimit)
{
    std::string error;
    // The shell notes the pid of a background sleep in "left" and its own in "main", then exec
    // turns it into the second sleep under the same pid. So "main" names the started program and
    // "left" a child it never waits for. The call still returns true when the limit of 3 ends the
    // program.
    ASSERT_TRUE(m_files.RunDosCommand(
        { "/bin/sh", "-c", "sleep 60 & echo $! > left; echo $$ > main; exec sleep 60" }, "work", error, 3))
        << error;
    // The 20 seconds allowed for the end are well short of the 60 that each sleep would last, so a
    // process that was merely left to finish does not pass.
    for (const char* name : { "main", "left" }) {
        const pid_t pid = WrittenPid(m_folder, name);
        ASSERT_GT(pid, 0) << name;
        // The program was killed and reaped; what it left is killed and goes
        // to its new parent to be reaped.
        EXPECT_TRUE(testsupport::waitForEnd(pid, std::chrono::seconds(20))) << name;
    }
}

} // namespace server_file_utilities_test
} // namespace tw::authserver
