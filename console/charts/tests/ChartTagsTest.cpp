// The tag lines: every tag kind written and read back, and the reader's
// edge rows.

#include "console/charts/ChartTags.h"

#include <gtest/gtest.h>

namespace tw::charts {
namespace chart_tags_test {

TEST(ChartTagsTest, EveryTagKindRoundTrips)
{
    ChartHeaderContent header;
    header.averaged = true;
    header.baseTime = 1'700'000'000;
    header.title = QStringLiteral("Disk Space");
    header.labels = { QStringLiteral("SRV1: C:"), QStringLiteral("SRV2: D:") };
    header.defnLines = { QStringLiteral("StgTemplate=t"), QStringLiteral("IntAll=1"), QStringLiteral("StgAnd2=: ") };
    header.codes = { QStringLiteral("DR"), QStringLiteral("FR") };
    header.titles = { QStringLiteral("Drive"), QStringLiteral("Free Space") };
    DisplayChartContent display;
    display.archive = { QStringLiteral("/archive/disk.zip"), true, -1, 3 };
    display.keys = { QStringLiteral("SRV1$C:"), QStringLiteral("SRV2$D:") };
    display.keySets = { 0, 1 };
    display.columns = { { QStringLiteral("Computer"), { QStringLiteral("SRV1"), QStringLiteral("SRV2") } },
        { QStringLiteral("Disk;Name"), { QStringLiteral("C: data"), QStringLiteral("D:") } } };
    display.paneHeight = 240;
    QStringList lines;
    WriteChartHeaderLines(header, lines);
    WriteDisplayChartLines(display, lines);
    WritePointInfoLines({ { PointKey(1, 1), QStringLiteral("FR&12") } }, lines);

    EXPECT_EQ(lines.mid(0, 9),
        QStringList({ QStringLiteral("#"), QStringLiteral("#   This block added by Quenra AG - do not edit!"),
            QStringLiteral("#"), QStringLiteral("# @{{QUENRA_AG"), QStringLiteral("#"),
            QStringLiteral("# @{{BASE_TIME 1700000000"), QStringLiteral("#"), QStringLiteral("# @{{TITLE Disk Space"),
            QStringLiteral("#") }));
    EXPECT_TRUE(lines.contains(QStringLiteral("# @{{ARCHIVE m_nArchive=4294967295")));
    EXPECT_TRUE(lines.contains(QStringLiteral("# @{{KEY 001 SRV2$D:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("# @{{COLUMN 009 Disk;Name;C: data")));
    EXPECT_TRUE(lines.contains(QStringLiteral("# @{{INFO 16777217 FR&12")));
    const qsizetype firstDefn = lines.indexOf(QStringLiteral("# @{{DEFN IntAll=1"));
    EXPECT_EQ(lines.mid(firstDefn, 3),
        QStringList({ QStringLiteral("# @{{DEFN IntAll=1"), QStringLiteral("# @{{DEFN StgAnd2=: "),
            QStringLiteral("# @{{DEFN StgTemplate=t") }))
        << "sorted";

    const ChartTagsRead file = ReadChartTags(lines, true);
    EXPECT_TRUE(file.valid);
    EXPECT_EQ(file.baseTime, 1'700'000'000);
    EXPECT_TRUE(file.averaged);
    EXPECT_EQ(file.labels, header.labels);
    EXPECT_EQ(file.defnLines.size(), 3);
    EXPECT_EQ(file.codes, header.codes);
    EXPECT_EQ(file.titles, header.titles);
    EXPECT_EQ(file.keys, display.keys);
    EXPECT_EQ(file.keySets, display.keySets);
    EXPECT_EQ(file.columnNames,
        QStringList({ QStringLiteral("Computer"), QStringLiteral("Computer"), QStringLiteral("Disk;Name"),
            QStringLiteral("Disk;Name") }));
    EXPECT_EQ(file.columnValues,
        QStringList(
            { QStringLiteral("SRV1"), QStringLiteral("SRV2"), QStringLiteral("C: data"), QStringLiteral("D:") }));
    EXPECT_EQ(file.paneHeight, 240);
    EXPECT_FALSE(file.infoOn);
    EXPECT_EQ(file.pointInfo.value(PointKey(1, 1)), QStringLiteral("FR&12"));
    ChartArchiveSettings archive;
    for (const QString& value : file.archiveValues)
        EXPECT_TRUE(ApplyArchiveValue(value, archive)) << value.toStdString();
    EXPECT_EQ(archive.archive, QStringLiteral("/archive/disk.zip"));
    EXPECT_TRUE(archive.autoArchive);
    EXPECT_EQ(archive.every, -1) << "4294967295 reads back as -1";
    EXPECT_EQ(archive.what, 3u);

    EXPECT_FALSE(ReadChartTags(lines, false).baseTime.has_value()) << "display lines never set the base time";
}

TEST(ChartTagsTest, SetNumbersAndTitleLengthsPastThreeDigitsReadBack)
{
    DisplayChartContent display;
    display.keys = { QStringLiteral("SRV1$C:"), QStringLiteral(" lead") };
    display.keySets = { 1000, 12345 };
    const QString longTitle(1200, u't');
    display.columns = { { longTitle, { QStringLiteral("v;1") } } };
    QStringList lines;
    WriteDisplayChartLines(display, lines);
    const ChartTagsRead read = ReadChartTags(lines, false);
    EXPECT_EQ(read.keySets, display.keySets);
    EXPECT_EQ(read.keys, display.keys);
    EXPECT_EQ(read.columnNames, QStringList { longTitle });
    EXPECT_EQ(read.columnValues, QStringList { QStringLiteral("v;1") });
}

// A title length as long as a line can be, or longer, leaves the value empty.
TEST(ChartTagsTest, TitleLengthsPastTheLineLeaveTheValueEmpty)
{
    const ChartTagsRead read = ReadChartTags({ QStringLiteral("# @{{COLUMN 2147483647 Disk;C: data"),
                                                 QStringLiteral("# @{{COLUMN 6442450943 Disk;C: data") },
        false);
    EXPECT_EQ(read.columnNames, QStringList({ QStringLiteral("Disk;C: data"), QStringLiteral("Disk;C: data") }));
    EXPECT_EQ(read.columnValues, QStringList({ QString(), QString() }));
}

TEST(ChartTagsTest, ReaderEdgeRows)
{
    const ChartTagsRead read = ReadChartTags(
        {
            QStringLiteral("# @{{TITLE Disk @{{KEY 005 x"),
            QStringLiteral("# @{{COLUMN 004 Disk;C: data"),
            QStringLiteral("# @{{COLUMN -1 skipped"),
            QStringLiteral("# @{{INFO_ON"),
            QStringLiteral("# @{{INFO 16777217 Free&12"),
            QStringLiteral("# @{{INFO 5"),
            QStringLiteral("# @{{HEIGHT abc"),
            QStringLiteral("# @{{CODE SZ Size"),
            QStringLiteral("#  @{{LABEL not a tag line"),
            QStringLiteral("# @{{BASE_TIME"),
        },
        true);
    EXPECT_FALSE(read.valid);
    EXPECT_TRUE(read.keys.isEmpty()) << "the title line stays a title";
    EXPECT_EQ(read.columnNames, QStringList({ QStringLiteral("Disk") }));
    EXPECT_EQ(read.columnValues, QStringList({ QStringLiteral("C: data") }));
    EXPECT_TRUE(read.infoOn);
    EXPECT_EQ(read.pointInfo.size(), 1) << "INFO_ON is no information line, a value without a blank is ignored";
    EXPECT_EQ(read.pointInfo.value((1u << 24) | 1u), QStringLiteral("Free&12"));
    EXPECT_EQ(read.paneHeight, 0);
    EXPECT_EQ(read.codes, QStringList({ QStringLiteral("SZ") }));
    EXPECT_EQ(read.titles, QStringList({ QStringLiteral("Size") }));
    EXPECT_TRUE(read.labels.isEmpty());
    EXPECT_EQ(read.baseTime, 0) << "a tag without a blank keeps no value";

    ChartArchiveSettings archive;
    EXPECT_FALSE(ApplyArchiveValue(QStringLiteral("=x"), archive));
    EXPECT_FALSE(ApplyArchiveValue(QStringLiteral("m_strArchive"), archive));
    EXPECT_FALSE(ApplyArchiveValue(QStringLiteral("m_other=1"), archive));
    EXPECT_TRUE(ApplyArchiveValue(QStringLiteral("m_nArchive=abc"), archive));
    EXPECT_EQ(archive.every, 0);
}

} // namespace chart_tags_test
} // namespace tw::charts
