// The chart data file: the layout written, round trips with holes, and
// faults named by line before anything is allocated.

#include "platform/chart/ChartDataFile.h"

#include "testing/FileSizeLimit.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw::chart {

// Checks that chart data turned into text lines reads back as the same sets and points, and that
// bad input is refused with a message. Format and Parse work on lines in memory, while Save and
// Load take the path of a file. Parse and Load give a Result, so a test asserts isOk before it
// reads the data, or compares the status message when the input must fail. Tests that write files
// do so in a TempFolder.
TEST(ChartDataFileTest, WritesTheDataBlockLayout)
{
    ChartData data(2, 5);
    data.SetX(0, 1, 60.0);
    data.SetY(0, 1, 12.5);
    data.SetLastPoint(0, 1);
    data.SetLastPoint(1, -1);
    // The room is 5 points, but the GENERAL line carries 2, the most points a set has in use. Set
    // 0 ends at point 1, so two points are written, and point 0, which was not set, appears as x 0
    // with the hole value. Set 1 has last point -1, which means no points: its count is 0 and no
    // point line follows.
    const std::vector<std::string> expected { "GENERAL 2 2 T", "HOLE 1e+308", "# set 0, 2 points", "2", "0 1e+308",
        "60 12.5", "# set 1, 0 points", "0" };
    EXPECT_EQ(ChartDataFile::Format(data), expected);
}

TEST(ChartDataFileTest, RoundTripsPointsAndHolesThroughAFile)
{
    testsupport::TempFolder folder;
    ChartData data(3, 50);
    for (int set = 0; set < 3; ++set) {
        for (int point = 0; point < 10 * (set + 1); ++point) {
            data.SetX(set, point, 60.0 * point);
            // Points 3, 7, 11 and so on are holes. Values such as 0.1 * 6 have no short decimal
            // form as a double, so the exact comparisons below hold only if the text keeps full
            // precision.
            data.SetY(set, point, point % 4 == 3 ? ChartData::kHole : 0.1 * point + set);
        }
        data.SetLastPoint(set, 10 * (set + 1) - 1);
    }
    const std::string path = folder.file("chart.txt");
    ASSERT_TRUE(ChartDataFile::Save(data, path).isOk());
    // Tag lines after the block are comments to the reader.
    std::ofstream(path, std::ios::app) << "#\n# @{{QUENRA_AG\n#\n";
    const Result<ChartData> read = ChartDataFile::Load(path);
    ASSERT_TRUE(read.isOk()) << read.status().message();
    ASSERT_EQ(read->SetCount(), 3);
    EXPECT_EQ(read->PointCount(0), 30) << "room for the GENERAL count";
    for (int set = 0; set < 3; ++set) {
        EXPECT_EQ(read->FirstPoint(set), 0);
        EXPECT_EQ(read->LastPoint(set), 10 * (set + 1) - 1);
        for (int point = 0; point <= read->LastPoint(set); ++point) {
            EXPECT_EQ(read->X(set, point), data.X(set, point));
            EXPECT_EQ(read->Y(set, point), data.Y(set, point)) << set << " " << point;
        }
        // For set 0 this is point 10, inside the room of 30 but not in use; for set 2 it is point
        // 30, past the room. Both must read as holes.
        EXPECT_TRUE(ChartData::IsHole(read->Y(set, read->LastPoint(set) + 1)));
    }
}

TEST(ChartDataFileTest, ReadsAtOrAboveTheFilesHoleValueAsAHole)
{
    // The HOLE line sets the limit for this file, and the limit itself counts: 999 stays a value,
    // 1000 becomes a hole.
    const Result<ChartData> read = ChartDataFile::Parse({ "GENERAL 1 2 T", "HOLE 1000", "2", "0 999", "60 1000" });
    ASSERT_TRUE(read.isOk()) << read.status().message();
    EXPECT_EQ(read->Y(0, 0), 999.0);
    EXPECT_TRUE(ChartData::IsHole(read->Y(0, 1)));
}

TEST(ChartDataFileTest, ManySetsOfAFewPointsGetRoomForTheirOwnPointsOnly)
{
    // 2100 sets and 2100 points ask for room for 4.4 million points from a
    // file of 2103 lines; a file a few times longer would ask for gigabytes.
    std::vector<std::string> lines { "GENERAL 2100 2100 T", "2", "0 5", "60 7" };
    // Set 0 takes the lines "2", "0 5" and "60 7"; the other 2099 sets have a count of 0 and no
    // points.
    lines.insert(lines.end(), 2099, "0");
    const Result<ChartData> read = ChartDataFile::Parse(lines);
    ASSERT_TRUE(read.isOk()) << read.status().message();
    ASSERT_EQ(read->SetCount(), 2100);
    EXPECT_EQ(read->PointCount(0), 2);
    EXPECT_EQ(read->LastPoint(0), 1);
    EXPECT_EQ(read->X(0, 1), 60.0);
    EXPECT_EQ(read->Y(0, 1), 7.0);
    for (int set = 1; set < read->SetCount(); ++set) {
        ASSERT_EQ(read->PointCount(set), 0) << set;
        ASSERT_EQ(read->LastPoint(set), -1) << set;
    }
    // Format takes the count from the longest set in use, so the 2100 read from the file is
    // written back as 2.
    EXPECT_EQ(ChartDataFile::Format(*read).front(), "GENERAL 2100 2 T");
}

TEST(ChartDataFileTest, RefusesBadBlocksWithTheLineAtFault)
{
    struct Case {
        std::vector<std::string> lines;
        std::string error;
    };
    // Lines are counted from 1 and sets from 0. The "more lines" in a message are those after the
    // HOLE line if there is one: the case of 2000000000 sets has three lines after GENERAL, yet
    // reports 2. A "nan" is refused here as an x.
    const Case cases[] {
        { {}, "The file holds no chart data." },
        { { "# only comments" }, "The file holds no chart data." },
        { { "ARRAY 1 1" }, "Line 1: expected \"GENERAL <sets> <points> T\"." },
        { { "GENERAL 1 2 T", "HOLE x" }, "Line 2: expected \"HOLE <value>\"." },
        // Counts far beyond the file's lines are refused before any room is made.
        { { "GENERAL 2000000000 1 T", "HOLE 1e+308", "1", "0 1" },
            "Line 1: 2000000000 sets, but the file holds 2 more lines." },
        { { "GENERAL 1 2000000000 T", "1", "0 1" }, "Line 1: 2000000000 points, but the file holds 2 more lines." },
        { { "GENERAL 1 2 T", "2", "0 1" }, "Line 2: set 0 claims 2 points, more than the file holds." },
        { { "GENERAL 1 1 T", "2", "0 1", "1 1" }, "Line 2: set 0 claims 2 points, more than the GENERAL line allows." },
        { { "GENERAL 1 1 T", "-1" }, "Line 2: set 0 has a negative number of points." },
        { { "GENERAL 1 1 T", "1", "0 x" }, "Line 3: expected \"<x> <y>\"." },
        { { "GENERAL 1 1 T", "1", "nan 1" }, "Line 3: expected \"<x> <y>\"." },
        { { "GENERAL 2 1 T", "0", "x" }, "Line 3: expected the number of points of set 1." },
        // A line of only form feeds or vertical tabs holds no words.
        { { "GENERAL 1 1 T", "\f" }, "Line 2: expected the number of points of set 0." },
        { { "GENERAL 1 1 T", "\v\v" }, "Line 2: expected the number of points of set 0." },
    };
    for (const Case& c : cases) {
        const Result<ChartData> read = ChartDataFile::Parse(c.lines);
        ASSERT_FALSE(read.isOk()) << c.error;
        EXPECT_EQ(read.status().message(), c.error);
    }
}

// A save the disk cannot take whole says so and leaves the file saved
// before as it was, rather than an emptied or half-written one.
TEST(ChartDataFileTest, ASaveThatCannotBeWrittenWholeKeepsTheOldFile)
{
    testsupport::TempFolder folder;
    const std::string path = folder.file("chart.txt");
    ChartData small(1, 2);
    small.SetX(0, 0, 60.0);
    small.SetY(0, 0, 1.5);
    small.SetLastPoint(0, 0);
    ASSERT_TRUE(ChartDataFile::Save(small, path).isOk());
    const std::string saved = folder.read("chart.txt");

    ChartData large(1, 200);
    for (int point = 0; point < 200; ++point) {
        large.SetX(0, point, 60.0 * point);
        large.SetY(0, point, 0.25 * point);
    }
    large.SetLastPoint(0, 199);
    // The limit is 16 bytes above the size of the small file, while 200 point lines need far more,
    // so the save runs into it part-way through the data.
    const std::optional<bool> written = testsupport::WritesWithFileSizeLimit(
        saved.size() + 16, [&] { return ChartDataFile::Save(large, path).isOk(); });
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(*written) << "a save cut short is reported";
    EXPECT_EQ(folder.read("chart.txt"), saved);
}

TEST(ChartDataFileTest, AMissingFileNamesItsPath)
{
    const Result<ChartData> read = ChartDataFile::Load("/nonexistent/chart.txt");
    ASSERT_FALSE(read.isOk());
    // The path is searched for inside the message, so the words around it may change.
    EXPECT_NE(read.status().message().find("/nonexistent/chart.txt"), std::string::npos);
}

} // namespace tw::chart
