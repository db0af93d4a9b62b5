/*
 * Runs GetPerfDataEx against real readings and a sample file in a temporary folder. The fixture
 * keeps one file for the length of a test, so successive calls play the part of successive script
 * calls, and a burst of processor work between them gives the rates something to measure. The
 * tests cover the values and the file's size, files that must not be touched, the choice of
 * library by version and the text of the diagnostics. For versions up to 5.0 an environment
 * variable points the loader to test libraries.
 */
#include "agentmodule/src/perfdata/PerfData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/EnvironmentOverride.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempFolder.h"

namespace tw::quenra::perfdata {
namespace perf_data_test {

// Takes the built-in library, so tests with this version need no file on disk.
constexpr tw::hostinfo::PlatformVersion kCurrent { 6, 1, 0 };
// Exactly 5.0, the last version that still takes the project library.
constexpr tw::hostinfo::PlatformVersion kOld { 5, 0, 2195 };

// The third entry has a well-formed path but an object that does not exist: the path is made,
// adding it fails, and `valid` gets a "0".
CounterList threeCounters()
{
    return { { "Processor", "Memory", "No Such Object" }, { "% Processor Time", "Available Bytes", "Anything" },
        { "_Total", "", "" }, { "", "", "" } };
}

// Uses processor time between two samples. The volatile sum keeps the loop from being optimised
// away.
void burnProcessor()
{
    volatile std::uint64_t sum = 0;
    for (int i = 0; i < 20000000; ++i)
        sum = sum + std::uint64_t(i);
}

class PerfDataTest : public ::testing::Test {
protected:
    // Runs one call on the fixture's file. The sink is replaced first, so m_output holds the text
    // of the latest call only.
    PerfData get(
        const CounterList& list, const tw::hostinfo::PlatformVersion& version = kCurrent, bool diagnostics = false)
    {
        m_output = StringSink();
        return GetPerfDataEx(list, diagnostics, m_file, { version, &PerfLibraryLoader() }, m_output);
    }

    std::uintmax_t fileSize() const { return std::filesystem::file_size(m_file); }

    // Must stay above m_file, whose initialiser asks the folder for a path.
    tw::testsupport::TempFolder m_folder { "tw-perfdata" };
    std::string m_file = m_folder.file("samples.raw");
    StringSink m_output;
};

TEST_F(PerfDataTest, FirstCallWritesTheSamplesAndTheSecondGivesRates)
{
    PerfData first = get(threeCounters());
    ASSERT_TRUE(first.collected) << m_output.Text();
    EXPECT_EQ(first.valid, (std::vector<std::string> { "1", "1", "0" }));
    // Without old samples the new one is compared with itself, and a rate has no interval to work
    // with. The calculation fails, so the scale is reported as 0 too, although the second call
    // gives it as 1.
    EXPECT_EQ(first.results[0], 0.0);
    EXPECT_EQ(first.scale[0], 0.0);
    EXPECT_GT(first.results[1], 0.0);
    // Available Bytes has a default scale of -6, ten to which is 0.000001. It is a plain reading
    // and so has a value on the first call already.
    EXPECT_DOUBLE_EQ(first.scale[1], 1e-6);
    EXPECT_DOUBLE_EQ(first.scaled[1], first.results[1] * 1e-6);
    EXPECT_EQ(first.results[2], 0.0);
    // Three records although only two counters were added: the third keeps an empty one, so that
    // places in the file match places in the list.
    EXPECT_EQ(fileSize(), 3 * 40u);
    struct stat info { };
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // With diagnostics off a successful call writes nothing, not even about the counter that could
    // not be added.
    EXPECT_EQ(m_output.Text(), "");

    burnProcessor();
    PerfData second = get(threeCounters());
    ASSERT_TRUE(second.collected);
    // Only bounds are checked, as the share of processor time depends on what else the machine is
    // doing.
    EXPECT_GE(second.results[0], 0.0);
    EXPECT_LE(second.results[0], 100.0);
    EXPECT_EQ(second.scale[0], 1.0);
}

TEST_F(PerfDataTest, GrownAndShrunkListsAndAnEmptyOne)
{
    CounterList one { { "System" }, { "Context Switches/sec" }, { "" }, { "" } };
    ASSERT_TRUE(get(one).collected);
    EXPECT_EQ(fileSize(), 40u);
    burnProcessor();
    // Grown: the file is too short, so every counter is computed against its new sample.
    CounterList two { { "System", "System" }, { "Context Switches/sec", "Threads" }, {}, {} };
    PerfData grown = get(two);
    ASSERT_TRUE(grown.collected);
    EXPECT_EQ(grown.results[0], 0.0);
    // Threads is a plain count and has a value even when compared with its own sample.
    EXPECT_GT(grown.results[1], 0.0);
    EXPECT_EQ(fileSize(), 80u);
    // Shrunk: the first record is read and rewritten, the second stays.
    burnProcessor();
    PerfData shrunk = get(one);
    ASSERT_TRUE(shrunk.collected);
    EXPECT_GE(shrunk.results[0], 0.0);
    EXPECT_DOUBLE_EQ(shrunk.scale[0], 0.01);
    // 40 new bytes for the one counter and the 40 old ones behind them.
    EXPECT_EQ(fileSize(), 80u);

    // Removed first, so that the last check shows that an empty list does not create the file.
    std::filesystem::remove(m_file);
    PerfData empty = get({});
    EXPECT_FALSE(empty.collected);
    EXPECT_TRUE(empty.results.empty());
    EXPECT_FALSE(std::filesystem::exists(m_file));
}

TEST_F(PerfDataTest, AFailedWriteKeepsTheOldSamplesWhole)
{
    CounterList two { { "System", "System" }, { "Context Switches/sec", "Threads" }, {}, {} };
    ASSERT_TRUE(get(two).collected);
    // The content is kept for an exact comparison, since the size alone would not show a record
    // that was partly overwritten.
    const std::string before = m_folder.read("samples.raw");
    ASSERT_EQ(before.size(), 80u);

    // The new samples get through in part only: half a record past the first.
    const std::optional<bool> collected = tw::testsupport::WritesWithFileSizeLimit(60, [&] {
        burnProcessor();
        return get(two).collected;
    });
    ASSERT_TRUE(collected.has_value());
    // The replacement needs 80 bytes and the limit is 60. Had the file been written in place, its
    // first record and half of the second would now be new.
    EXPECT_EQ(m_folder.read("samples.raw"), before);
    // One entry in the folder, the sample file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1)
        << "no temporary file is left";
}

// A file at the name that another user put there (in a shared folder), or
// one that is another file's name as well, holds no samples of this
// function's: it is neither read as old samples nor replaced.
TEST_F(PerfDataTest, APlantedFileIsNeitherReadNorReplaced)
{
    CounterList one { { "Processor" }, { "% Processor Time" }, { "_Total" }, { "" } };
    struct Case {
        const char* what;
        // Giving a file to another user takes root, so that case is passed over for other users.
        bool needsRoot;
        std::function<void(const tw::testsupport::TempFolder&, const std::string&)> plant;
    };
    const Case cases[] {
        { "another user's file", true,
            [](const tw::testsupport::TempFolder& folder, const std::string& samples) {
                folder.write("samples.raw", samples);
                // Open to everybody, so that the permission bits are no reason to refuse the file
                // and its owner is what counts.
                ASSERT_EQ(::chmod(folder.file("samples.raw").c_str(), 0666), 0);
                ASSERT_EQ(::chown(folder.file("samples.raw").c_str(), 65534, 65534), 0);
            } },
        { "a second name of another file", false,
            [](const tw::testsupport::TempFolder& folder, const std::string& samples) {
                // The samples are written under another name and then linked, which gives the file
                // two names.
                folder.write("other.raw", samples);
                std::filesystem::create_hard_link(folder.file("other.raw"), folder.file("samples.raw"));
            } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Goes on to the next case instead of skipping the test, so the hard link is still tried
        // without root.
        if (each.needsRoot && ::geteuid() != 0)
            continue;
        std::filesystem::remove(m_file);
        std::filesystem::remove(m_folder.file("other.raw"));
        // Real samples are made first, so the planted file is well formed and long enough: if it
        // were opened, it would be read as 40 of 40 bytes and give a rate.
        ASSERT_TRUE(get(one).collected);
        const std::string planted = m_folder.read("samples.raw");
        ASSERT_EQ(planted.size(), 40u);
        // The name must be free again, as a hard link cannot be created over an existing file.
        std::filesystem::remove(m_file);
        each.plant(m_folder, planted);

        burnProcessor();
        const PerfData data = get(one, kCurrent, true);
        ASSERT_TRUE(data.collected) << m_output.Text();
        const std::string& text = m_output.Text();
        EXPECT_EQ(text.find("# Read 40 / 40 bytes of old data"), std::string::npos) << text;
        // The call still succeeds; the refused file shows only in the diagnostics and in the
        // missing rate.
        EXPECT_NE(text.find("# Error opening [" + m_file + "]\n"), std::string::npos) << text;
        EXPECT_EQ(data.results[0], 0.0) << "a rate computed against the planted samples";
        // The same bytes as before prove that the new samples were not written over the planted
        // file.
        EXPECT_EQ(m_folder.read("samples.raw"), planted);
    }
}

// A call killed while it replaced the samples leaves the temporary file of
// the replacement beside them. The next call removes such a file once it is
// old; a fresh one, a call at work in another process, stays, and the
// samples are read as they were.
TEST_F(PerfDataTest, OldTemporariesOfAKilledCallGoAndTheSamplesStay)
{
    using namespace std::chrono_literals;
    CounterList one { { "Processor" }, { "% Processor Time" }, { "_Total" }, { "" } };
    ASSERT_TRUE(get(one).collected);
    // Both names have the form of a temporary file of samples.raw. Only the age differs: this one
    // is set back 11 minutes below, the other stays new.
    m_folder.write("samples.raw.partial-Ab12Cd", "left");
    m_folder.write("samples.raw.partial-Ef34Gh", "writing");
    ASSERT_TRUE(m_folder.setAge("samples.raw.partial-Ab12Cd", 11min));

    const PerfData data = get(one, kCurrent, true);
    ASSERT_TRUE(data.collected) << m_output.Text();
    // A full read of 40 bytes shows that the clean-up left the sample file itself alone.
    EXPECT_NE(m_output.Text().find("# Read 40 / 40 bytes of old data"), std::string::npos) << m_output.Text();
    EXPECT_EQ(fileSize(), 40u);
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("samples.raw.partial-Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("samples.raw.partial-Ef34Gh")));
}

TEST_F(PerfDataTest, MissingListElementsAreEmptyTexts)
{
    // The second entry has an object but no counter name, so no path can be made for it.
    CounterList list { { "Memory", "Memory" }, { "Available MBytes" }, {}, {} };
    PerfData data = get(list);
    ASSERT_TRUE(data.collected);
    // One entry for two objects: a place without a path is left out of `valid` but keeps its zero
    // in `results`.
    EXPECT_EQ(data.valid, std::vector<std::string> { "1" });
    EXPECT_EQ(data.results.size(), 2u);
    EXPECT_EQ(data.results[1], 0.0);
}

TEST_F(PerfDataTest, OldPlatformsLoadTheProjectLibraryByName)
{
    tw::testsupport::EnvironmentOverride environment;
    // Set before each call, because the library is loaded anew by every call.
    environment.set("TARNWELL_AGENTLIB_PATH", TW_FAKE_PDH_COMPLETE);
    PerfData data = get(threeCounters(), kOld);
    EXPECT_TRUE(data.collected) << m_output.Text();
    EXPECT_EQ(data.valid, (std::vector<std::string> { "1", "1", "0" }));

    // This library lacks one entry point. Its line appears although diagnostics are off, and
    // nothing is collected.
    environment.set("TARNWELL_AGENTLIB_PATH", TW_FAKE_PDH_PARTIAL);
    EXPECT_FALSE(get(threeCounters(), kOld).collected);
    EXPECT_EQ(m_output.Text(), "# Unable to load PdhRemoveCounter from QUENRA_pdh.dll\n");

    // A folder with no library in it, so the load itself fails.
    environment.set("TARNWELL_AGENTLIB_PATH", m_folder.path().string());
    EXPECT_FALSE(get(threeCounters(), kOld).collected);
    EXPECT_EQ(m_output.Text(), "# Unable to load library QUENRA_pdh.dll\n");

    // On a current version "pdh.dll" is asked for, but this loader has no built-in libraries; the
    // failure line gives the project library's name all the same.
    const loader::LibraryLoader nothingBuiltIn;
    m_output = StringSink();
    EXPECT_FALSE(GetPerfDataEx(threeCounters(), false, m_file, { kCurrent, &nothingBuiltIn }, m_output).collected);
    EXPECT_EQ(m_output.Text(), "# Unable to load library QUENRA_pdh.dll\n");
}

// The library follows the platform's version number by number: a minor
// version of two digits or a large major version does not move a platform
// to the other side of 5.0.
TEST_F(PerfDataTest, TheLibraryFollowsTheVersionByMajorThenMinor)
{
    // The numbers are picked to break a comparison that folds the version into one number. With
    // major * 10 + minor, 4.19 would give 59 and pass the 50 of 5.0, and 429496730 * 10 is
    // 4294967300, which wraps to 4 in 32 bits.
    const struct {
        tw::hostinfo::PlatformVersion version;
        const char* loading;
    } cases[] = {
        { { 4, 10, 0 }, "# Loading PDH library Quenra_PDH.dll.\n" },
        { { 4, 19, 0 }, "# Loading PDH library Quenra_PDH.dll.\n" },
        { { 4, 90, 3000 }, "# Loading PDH library Quenra_PDH.dll.\n" },
        { { 5, 0, 2195 }, "# Loading PDH library Quenra_PDH.dll.\n" },
        { { 5, 1, 2600 }, "# Loading PDH library PDH.dll.\n" },
        { { 10, 0, 0 }, "# Loading PDH library PDH.dll.\n" },
        { { 429496730, 0, 0 }, "# Loading PDH library PDH.dll.\n" },
    };
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_AGENTLIB_PATH", TW_FAKE_PDH_COMPLETE);
    for (const auto& each : cases) {
        get(threeCounters(), each.version, true);
        // The line is written before the library is loaded, so it shows the choice whether or not
        // the load succeeds.
        EXPECT_NE(m_output.Text().find(each.loading), std::string::npos)
            << each.version.major << "." << each.version.minor << "\n"
            << m_output.Text();
    }
}

TEST_F(PerfDataTest, DiagnosticsNameEachStep)
{
    // "Nothing" is no counter of Memory: its path can be made but not added, which brings both an
    // OK status and an error text into one run.
    CounterList list { { "Memory", "Memory" }, { "Available MBytes", "Nothing" }, {}, {} };
    ASSERT_TRUE(get(list, kCurrent, true).collected);
    const std::string& text = m_output.Text();
    // Each line is searched for on its own, so their order is not checked. The file is new, hence
    // 0 of 80 bytes read; 80 are written because the counter that was not added has a record too.
    for (const char* line : { "# O/S Version = Windows NT 6.1 build 0 .\n", "# Loading PDH library PDH.dll.\n",
             "# GetPerfData() Diagnostics enabled.\n", "#   Object ...........: Memory\n",
             "# ::PdhAddCounter() status = 0, OK\n",
             "# ::PdhAddCounter() status = 3221228473, PdhAddCounter: The specified counter could not be found.  "
             "(3221228473)\n",
             "# ::PdhGetCounterInfo(0) scale ...........: 1.000000\n", "# Opened temporay file ",
             "# Read 0 / 80 bytes of old data from ", "# Path 1 of 2\n", "# Wrote 80 / 80 bytes of old data to ",
             "# ::PdhRemoveCounter() status = 0.\n", "# Freeing PDH library\n" }) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // The closing line comes after the query has been closed and its counters removed.
    EXPECT_TRUE(text.ends_with("# Finished\n"));
}

// The diagnostics give the raw sample whole: the available bytes of a
// machine with more than 4 GiB free are not cut to their low 32 bits.
TEST_F(PerfDataTest, DiagnosticsGiveTheWholeRawValue)
{
    CounterList list { { "Memory" }, { "Available Bytes" }, {}, {} };
    const PerfData data = get(list, kCurrent, true);
    ASSERT_TRUE(data.collected) << m_output.Text();
    // The index in brackets is the counter's place in the list, 0 for the only one here.
    constexpr std::string_view kFirstValue = "# ::PdhGetRawCounterValue(0) FirstValue ...: ";
    const std::string& text = m_output.Text();
    const std::size_t at = text.find(kFirstValue);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t start = at + kFirstValue.size();
    // Available Bytes is not a rate, so its result equals the raw value, and a double holds whole
    // numbers exactly up to 2^53. Cut to 32 bits, 5368709120 bytes (5 GiB) would be printed as
    // 1073741824.
    EXPECT_EQ(text.substr(start, text.find('\n', start) - start), std::to_string(std::int64_t(data.results[0])));
}

} // namespace perf_data_test
} // namespace tw::quenra::perfdata
