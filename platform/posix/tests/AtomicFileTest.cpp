#include "platform/posix/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/TempFolder.h"

namespace atomic_file_test {

TEST(AtomicFileTest, ReplacesTheFileWholeWithItsMode)
{
    tw::testsupport::TempFolder folder("tw-atomic");
    const std::string file = folder.file("target");
    folder.write("target", "old text that is longer");
    ASSERT_TRUE(tw::writeFileAtomically(file, "new", 0640));
    EXPECT_EQ(folder.read("target"), "new");
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A file the user made private stays private when rewritten with a wider
// mode, and keeps its owner and group where the writer (root) may give them.
TEST(AtomicFileTest, ARewrittenFileKeepsItsNarrowerModeAndItsOwner)
{
    tw::testsupport::TempFolder folder("tw-atomic");
    const std::string file = folder.file("private");
    folder.write("private", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    ASSERT_TRUE(tw::writeFileAtomically(file, "new", 0644));
    EXPECT_EQ(folder.read("private"), "new");
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    ASSERT_TRUE(tw::writeFileAtomically(folder.file("fresh"), "new", 0644));
    ASSERT_EQ(::stat(folder.file("fresh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// Names as long as a folder entry may be, in ASCII and in two-byte UTF-8
// characters, are replaced whole and leave no temporary file.
TEST(AtomicFileTest, NamesOfTheLongestLengthAreReplaced)
{
    std::string twoByteName = "x";
    for (int i = 0; i < 127; ++i)
        twoByteName += "\xC3\xA9";
    for (const std::string& name : { std::string(255, 'n'), twoByteName }) {
        tw::testsupport::TempFolder folder("tw-atomic");
        folder.write(name, "old");
        ASSERT_TRUE(tw::writeFileAtomically(folder.file(name), "new", 0600)) << name.size();
        EXPECT_EQ(folder.read(name), "new");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

TEST(AtomicFileTest, FailureNamesTheErrno)
{
    tw::testsupport::TempFolder folder("tw-atomic");
    const tw::Status status = tw::writeFileAtomically(folder.file("missing/target"), "text", 0600);
    EXPECT_EQ(status.code(), ENOENT);
    EXPECT_NE(status.message().find("missing/target"), std::string::npos);
}

// Of the old files beside a target, only the temporaries of a killed write
// are removed: a regular file of this user named as one. The target of a
// cut name (255 bytes) has its temporaries named with the cut name.
TEST(AtomicFileTest, OnlyOldTemporariesOfThisUserAreRemoved)
{
    using namespace std::chrono_literals;
    tw::testsupport::TempFolder folder("tw-atomic");
    const std::string longName(255, 'n');
    struct Planted {
        std::string name;
        bool removed;
    };
    const Planted planted[] = {
        { "target.partial-Ab3dE9", true },
        { longName.substr(0, 240) + ".partial-x1Y2z3", true },
        { "target.partial-Ab3dE", false }, // five letters: no temporary's name
        { "target.partial-Ab3d-9", false },
        { "target-partial-Ab3dE9", false },
        { "target.backup", false }, // a user's own copy
        { "other.partial-Ab3dE9", false },
        { "target.partial-Owner1", ::geteuid() != 0 }, // another user's where the test may chown
        { "target.partial-linked", false },
    };
    folder.write("target", "kept");
    for (const Planted& each : planted)
        folder.write(each.name, "left");
    std::filesystem::remove(folder.file("target.partial-linked"));
    std::filesystem::create_symlink("target", folder.file("target.partial-linked"));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.file("target.partial-Owner1").c_str(), 65534, 65534), 0);
    }
    for (const Planted& each : planted)
        ASSERT_TRUE(folder.setAge(each.name, 11min)) << each.name;

    tw::removeStaleTemporaries(folder.file("target"));
    tw::removeStaleTemporaries(folder.file(longName));
    for (const Planted& each : planted)
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(folder.file(each.name))), !each.removed)
            << each.name;
    EXPECT_EQ(folder.read("target"), "kept");
}

// A long name cut for its temporaries' pattern keeps as much of it as fits:
// a name of bytes that are no UTF-8 (Latin-1 text) is cut at the room, not
// backed up to its first byte, where the sweep of its temporaries would
// take another file's ("\xA9"'s) for its own.
TEST(AtomicFileTest, ACutNameKeepsWhatFitsAndNeverTakesAnotherFilesTemporaries)
{
    using namespace std::chrono_literals;
    tw::testsupport::TempFolder folder("tw-atomic");
    const std::string latin1Name(255, '\xA9');
    folder.write("\xA9", "other");
    folder.write("\xA9.partial-Ab3dE9", "the other file's");
    ASSERT_TRUE(folder.setAge("\xA9.partial-Ab3dE9", 11min));
    tw::removeStaleTemporaries(folder.file(latin1Name));
    EXPECT_TRUE(std::filesystem::exists(folder.file("\xA9.partial-Ab3dE9")));

    struct Case {
        std::string name;
        std::string suffix;
        std::string kept;
    };
    const std::string threeByte = "\xE2\x82\xAC";
    std::string euros;
    for (int i = 0; i < 85; ++i)
        euros += threeByte;
    const Case cases[] = {
        { latin1Name, ".XXXXXX", latin1Name.substr(0, 248) },
        { euros, ".XXXXXX", euros.substr(0, 246) },
        { euros, std::string(253, 'X'), "\xE2\x82" }, // not even one character fits
        { "short", std::string(254, 'X'), "s" },
    };
    for (const Case& each : cases)
        EXPECT_EQ(tw::temporaryPatternBeside("/f/" + each.name, each.suffix), "/f/" + each.kept + each.suffix)
            << each.name.size() << " + " << each.suffix.size();
}

} // namespace atomic_file_test
