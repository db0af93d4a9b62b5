/*
 * Plants one thing at a name in a fresh folder, opens the name with openOwnFile() and checks the
 * descriptor or errno together with the reason given through the last argument. The table covers
 * opening for appending; a separate test covers a FIFO opened for reading and writing, which
 * open(2) does not refuse by itself.
 */
#include "platform/posix/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/UniqueFd.h"
#include "testing/TempFolder.h"

namespace tw {
namespace own_file_test {

// What each thing at the name gives an opener for appending. The FIFO has
// no reader: a blocking open would wait for one.
TEST(OwnFileTest, OnlyTheUsersOwnRegularFileIsOpened)
{
    struct Case {
        const char* what;
        std::function<void(const testsupport::TempFolder& folder, const std::string& name)> plant;
        int error; // 0: opened
        NotOwnFile why;
    };
    // The reason stays None where the errno is one that open(2) itself gives: ENXIO for a FIFO
    // without a reader, ELOOP for a link it may not follow. A second name is an ordinary file to
    // open(2), so that refusal carries a reason of its own.
    const Case cases[] {
        { "nothing", [](const testsupport::TempFolder&, const std::string&) {}, 0, NotOwnFile::None },
        { "the user's file",
            [](const testsupport::TempFolder& folder, const std::string&) { folder.write("log.txt", "old\n"); }, 0,
            NotOwnFile::None },
        { "a FIFO",
            [](const testsupport::TempFolder&, const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); },
            ENXIO, NotOwnFile::None },
        { "a second name of a file",
            [](const testsupport::TempFolder& folder, const std::string& name) {
                folder.write("other.txt", "theirs\n");
                ASSERT_EQ(::link(folder.file("other.txt").c_str(), name.c_str()), 0);
            },
            EPERM, NotOwnFile::AnotherName },
        { "a symbolic link",
            [](const testsupport::TempFolder& folder, const std::string& name) {
                // The link's target does not exist: an open that followed the link would create it
                // through O_CREAT.
                ASSERT_EQ(::symlink(folder.file("elsewhere.txt").c_str(), name.c_str()), 0);
            },
            ELOOP, NotOwnFile::None },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const testsupport::TempFolder folder;
        const std::string name = folder.file("log.txt");
        each.plant(folder, name);
        errno = 0;
        // Starts at a value that no case expects, so a call that leaves it unset fails the
        // comparison, even when the file is opened.
        NotOwnFile why = NotOwnFile::NotRegular;
        const UniqueFd fd(openOwnFile(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600, &why));
        EXPECT_EQ(fd.isValid() ? 0 : errno, each.error);
        EXPECT_EQ(why, each.why);
        if (fd.isValid()) {
            // ENXIO for the FIFO comes only from a non-blocking open, yet the descriptor handed
            // out must block as usual.
            EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
            EXPECT_NE(::fcntl(fd.get(), F_GETFD) & FD_CLOEXEC, 0);
        }
    }
}

// Opened for reading and writing, a FIFO has both ends at once and the open
// never waits: it is refused all the same.
TEST(OwnFileTest, AFifoOpenedForReadingAndWritingIsRefused)
{
    const testsupport::TempFolder folder;
    const std::string name = folder.file("samples.dat");
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    errno = 0;
    NotOwnFile why = NotOwnFile::None;
    EXPECT_EQ(openOwnFile(name.c_str(), O_RDWR | O_CREAT, 0600, &why), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(why, NotOwnFile::NotRegular);
}

} // namespace own_file_test
} // namespace tw
