// The local copy of a fetched file: what is left behind, and the reason given
// when it cannot be written.

#include "libs/authclient/src/FetchedFile.h"

#include "common/net/LastError.h"
#include "platform/winerror/LastErrorCode.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <thread>

namespace tw::authclient {
namespace fetched_file_test {

struct FetchCase {
    const char* name;
    std::string bytes;
    bool missingFolder; // TMPDIR names a folder that is not there
    rlim_t sizeLimit; // RLIM_INFINITY: none
    std::string error; // empty: written; else the start of the reason
    int cause; // errno whose text ends the reason
};

class FetchedFileTest : public ::testing::TestWithParam<FetchCase> { };

TEST_P(FetchedFileTest, WritesTheBytesOrSaysWhyNot)
{
    const FetchCase& c = GetParam();
    testsupport::TempFolder folder;
    testsupport::EnvironmentOverride environment;
    environment.set("TMPDIR", c.missingFolder ? folder.file("missing") : folder.path().string());

    // A file-size limit makes the write itself fail, whoever runs the test.
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = c.sizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::string fileName;
    std::string error;
    const bool written = WriteFetchedFile(c.bytes, fileName, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    if (c.error.empty()) {
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(std::filesystem::path(fileName).parent_path(), folder.path());
        EXPECT_EQ(std::filesystem::path(fileName).filename().string().rfind("KOR", 0), 0u) << fileName;
        EXPECT_EQ(folder.read(std::filesystem::path(fileName).filename().string()), c.bytes);
        EXPECT_EQ(std::filesystem::status(fileName).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    const std::string reason = text::CLastError(winerror::ErrorFromErrno(c.cause)).GetText();
    ASSERT_GE(error.size(), reason.size());
    EXPECT_EQ(error.substr(error.size() - reason.size()), reason) << error;
    if (!c.missingFolder) {
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no file is left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FetchedFileTest,
    ::testing::Values(FetchCase { "Written", "line 1\r\nline 2", false, RLIM_INFINITY, "", 0 },
        FetchCase { "EmptyFile", "", false, RLIM_INFINITY, "", 0 },
        FetchCase { "WriteFailsPartWay", std::string(100, 'x'), false, 10, "Cannot write the temporary file ", EFBIG },
        FetchCase { "NoFolder", "x", true, RLIM_INFINITY, "Cannot create a temporary file - ", ENOENT }),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return info.param.name; });

// A program another thread starts while a fetched file is being written does
// not inherit the file's descriptor.
TEST(FetchedFileDescriptorTest, AProgramStartedMeanwhileHoldsNoDescriptorOfIt)
{
    testsupport::TempFolder folder;
    testsupport::EnvironmentOverride environment;
    environment.set("TMPDIR", folder.file("fetched"));
    std::filesystem::create_directory(folder.file("fetched"));
    const std::string bytes(4 << 20, 'x');
    std::atomic<bool> done = false;
    std::thread fetching([&] {
        while (!done) {
            std::string fileName;
            std::string error;
            EXPECT_TRUE(WriteFetchedFile(bytes, fileName, error)) << error;
            std::filesystem::remove(fileName);
        }
    });
    const std::string listing = folder.file("fds");
    std::string held;
    for (int started = 0; started < 200 && held.empty(); ++started) {
        std::filesystem::remove(listing);
        testsupport::ChildSpec lister;
        lister.arguments = { "/bin/ls", "-l", "/proc/self/fd/" };
        lister.outputFile = listing;
        testsupport::runToEnd(lister);
        std::ifstream in(listing);
        const std::string fds { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        if (fds.find(folder.file("fetched") + "/KOR") != std::string::npos)
            held = fds;
    }
    done = true;
    fetching.join();
    EXPECT_EQ(held, "");
}

} // namespace fetched_file_test
} // namespace tw::authclient
