// The file chart's view: tag lines read and written, the chart file read
// (UTF-8 or Windows-1252), its points loaded, and the settings stored under
// its name.

#include "console/charts/tests/ChartFileBed.h"

#include "platform/chart/ChartWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw::charts {
namespace chart_view_test {

using namespace Qt::StringLiterals;

// Follows a chart file from its text to the drawn chart. After Create, opening takes two steps:
// ReadChartFile takes the tag lines and refuses a file without the marking tag, then
// OnInitialUpdate loads the points, puts settings, labels and X range on the chart and sets
// m_bReady. A bad data block therefore shows only in the second step. The bed writes the files
// into a private folder and records message boxes instead of showing them, so the tests compare
// the recorded texts and clear them where a later check needs an empty record.
class CChartViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view.resize(640, 480);
        ASSERT_TRUE(m_view.Create());
    }

    // A view of a one-set chart file of the two point lines, shown; null when
    // the view or the file's tags fail. The message boxes start empty.
    std::unique_ptr<CChartView> ShowTwoPoints(const std::string& name, const QString& first, const QString& second)
    {
        auto view = std::make_unique<CChartView>(m_bed.services);
        view->resize(640, 480);
        QStringList lines { QStringLiteral("GENERAL 1 2 T"), QStringLiteral("2"), first, second };
        lines += test::ChartFileBed::Tags(QStringLiteral("Disk"), {});
        if (!view->Create() || !view->ReadChartFile(m_bed.Write(name, lines, false)))
            return nullptr;
        // From here on a recorded box can only come from the initial update.
        m_bed.boxes.Clear();
        view->OnInitialUpdate();
        return view;
    }

    // The view is built with the bed's services, so the bed must be declared first and outlive it.
    test::ChartFileBed m_bed;
    CChartView m_view { m_bed.services };
};

TEST_F(CChartViewTest, AFileChartLoadsItsTagsAndPoints)
{
    const QString path = m_bed.Write("disk.txt",
        test::ChartFileBed::Tags(QStringLiteral("Disk"), { QStringLiteral("SRV1: C:"), QStringLiteral("SRV2: D:") }));
    ASSERT_TRUE(m_view.ReadChartFile(path));
    EXPECT_EQ(m_view.m_strChartFile, path);
    // 1700000000 - 3600 = 1699996400, taken from the base time tag and not from the clock.
    EXPECT_EQ(m_view.m_tBase, test::ChartFileBed::kNow - 3600);
    EXPECT_EQ(m_view.GetChartDefn().GetDisplayTitle(), QStringLiteral("Disk"));
    EXPECT_EQ(m_view.GetChartDefn().GetLegendPosition(), 16u);
    m_view.OnInitialUpdate();
    ASSERT_TRUE(m_view.m_bReady);
    ASSERT_NE(m_view.Data(), nullptr);
    EXPECT_EQ(m_view.Data()->SetCount(), 2);
    // The third point of the sample's set 0 is a hole, and it must still be one after the trip
    // through text.
    EXPECT_TRUE(chart::ChartData::IsHole(m_view.Data()->Y(0, 2)));
    EXPECT_EQ(m_view.Chart().GetSetLabel(1), QStringLiteral("SRV2: D:"));
    EXPECT_EQ(m_view.Chart().GetXAxisMin(), 0.0) << "the X range covers the points";
    // Set 0 ends at its fourth point, 3 * 60 = 180; set 1 ends at 60 and does not narrow the
    // range.
    EXPECT_EQ(m_view.Chart().GetXAxisMax(), 180.0);
    EXPECT_TRUE(m_bed.boxes.boxes().isEmpty());
    const chart::ChartWidget& drawn = m_view.Chart().Chart();
    EXPECT_EQ(drawn.HeaderStrings(), QStringList({ QStringLiteral("Disk") })) << "the settings are shown";
    EXPECT_EQ(drawn.GetLegendPosition(), chart::LegendPosition::Top);
    EXPECT_EQ(drawn.FooterStrings().size(), 1) << "the points' day";

    QStringList lines;
    m_view.WriteChartHeader(false, m_view.m_tBase, lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("# @{{LABEL SRV2: D:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("# @{{BASE_TIME 1699996400")));
}

TEST_F(CChartViewTest, OnlyTheTagMarksAChartFile)
{
    const QString bare = m_bed.Write("bare.txt", { QStringLiteral("# @{{QUENRA_AG") });
    // An unusual value set before reading: a file without definition lines must not reset the
    // definition to defaults.
    m_view.GetChartDefn().SetMaxPoints(1234);
    ASSERT_TRUE(m_view.ReadChartFile(bare));
    EXPECT_EQ(m_view.m_tBase, test::ChartFileBed::kNow) << "the current time without a base time";
    EXPECT_TRUE(m_view.m_arrLabels.isEmpty());
    EXPECT_EQ(m_view.GetChartDefn().GetMaxPoints(), 1234u) << "the settings as they were";

    CChartView other(m_bed.services);
    const QString foreign = m_bed.Write("foreign.txt", { QStringLiteral("# @{{CODE DR Drive") });
    EXPECT_FALSE(other.ReadChartFile(foreign));
    EXPECT_EQ(m_bed.boxes.boxes(),
        QStringList({ QStringLiteral("error:Error|This is not a valid Tarnwell Console chart file.") }));
    EXPECT_EQ(other.m_arrCodes, QStringList({ QStringLiteral("DR") })) << "what was taken on the way stays";
    m_bed.boxes.Clear();
    EXPECT_FALSE(other.ReadChartFile(QStringLiteral("/nonexistent/chart.txt")));
    EXPECT_TRUE(m_bed.boxes.boxes().isEmpty()) << "a file that cannot be opened says nothing";
}

TEST_F(CChartViewTest, AWindows1252FileReadsAsWindows1252)
{
    // Byte E9 followed by a line end is no UTF-8 sequence, so the file cannot be taken as UTF-8,
    // although E2 82 AC in the last label would be a valid sequence by itself.
    m_bed.folder.write("latin.txt", "# @{{QUENRA_AG\n# @{{LABEL Caf\xe9\n# @{{LABEL \xe2\x82\xac\n");
    ASSERT_TRUE(m_view.ReadChartFile(QString::fromStdString(m_bed.folder.file("latin.txt"))));
    EXPECT_EQ(m_view.m_arrLabels.value(0), QStringLiteral("Café")) << "not valid UTF-8: read as Windows-1252";
    m_bed.folder.write("utf8.txt", "# @{{QUENRA_AG\r\n# @{{LABEL Caf\xc3\xa9\r\n");
    ASSERT_TRUE(m_view.ReadChartFile(QString::fromStdString(m_bed.folder.file("utf8.txt"))));
    // The whole list is compared: the second read on the same view must replace the earlier
    // labels, and the CR of each line end must not stay in the label.
    EXPECT_EQ(m_view.m_arrLabels, QStringList({ QStringLiteral("Café") }));
}

// A chart file saved again by an editor on another system: one that begins
// files with a UTF-8 byte-order mark (before the data block's GENERAL line),
// or an old Mac one that ends every line with a lone CR. Its tags and its
// points are read line by line all the same.
TEST_F(CChartViewTest, AFileSavedByAnotherEditorShowsItsTagsAndPoints)
{
    struct Case {
        const char* name;
        const char* start;
        const char* lineEnd;
    };
    const Case cases[] { { "marked.txt", "\xEF\xBB\xBF", "\r\n" }, { "mac.txt", "", "\r" } };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::string text = each.start;
        // The text is put together here because the bed's Write ends its lines with a plain LF.
        // The data block goes first, so the mark stands right before GENERAL.
        for (const std::string& line : chart::ChartDataFile::Format(test::ChartFileBed::SampleData()))
            text += line + each.lineEnd;
        for (const QString& line : test::ChartFileBed::Tags(QStringLiteral("Disk"), { QStringLiteral("SRV1: C:") }))
            text += line.toStdString() + each.lineEnd;
        m_bed.folder.write(each.name, text);
        // A new view for each case; values left by the first file could otherwise let the second
        // pass.
        CChartView view(m_bed.services);
        view.resize(640, 480);
        ASSERT_TRUE(view.Create());
        ASSERT_TRUE(view.ReadChartFile(QString::fromStdString(m_bed.folder.file(each.name))))
            << m_bed.boxes.boxes().join(u'\n').toStdString();
        EXPECT_EQ(view.m_tBase, test::ChartFileBed::kNow - 3600);
        EXPECT_EQ(view.GetChartDefn().GetLegendPosition(), 16u);
        view.OnInitialUpdate();
        EXPECT_TRUE(m_bed.boxes.boxes().isEmpty()) << m_bed.boxes.boxes().join(u'\n').toStdString();
        ASSERT_TRUE(view.m_bReady);
        ASSERT_NE(view.Data(), nullptr);
        EXPECT_EQ(view.Data()->SetCount(), 2);
        EXPECT_EQ(view.Data()->Y(0, 3), 4.0);
        EXPECT_EQ(view.Data()->Y(1, 1), 20.0);
        EXPECT_EQ(view.Chart().GetSetLabel(0), QStringLiteral("SRV1: C:"));
    }
}

TEST_F(CChartViewTest, ArchiveValuesComeOnlyFromDisplayLines)
{
    DisplayChartContent display;
    display.archive = { QStringLiteral("/tmp/elsewhere.zip"), true, 5, 3 };
    display.keys = { QStringLiteral("SRV1$C:") };
    display.keySets = { 0 };
    display.paneHeight = 200;
    // Header and display lines go into one list, so the file reader and the display reader get the
    // same tags and differ only in what they take from them.
    QStringList lines = test::ChartFileBed::Tags(QStringLiteral("Disk"), {});
    WriteDisplayChartLines(display, lines);

    const QString path = m_bed.Write("archive.txt", lines);
    ASSERT_TRUE(m_view.ReadChartFile(path));
    EXPECT_FALSE(m_view.m_archive.autoArchive) << "a chart file never sets the auto-archive";
    EXPECT_TRUE(m_view.m_archive.archive.isEmpty());
    EXPECT_EQ(m_view.m_archive.every, -1);

    CChartView pane(m_bed.services);
    ASSERT_TRUE(pane.Create());
    // With true the lines are only tested: the result tells whether they are chart lines, and the
    // keys stay unread.
    EXPECT_TRUE(pane.LoadChartTags(lines, true));
    EXPECT_TRUE(pane.m_arrKeys.isEmpty()) << "testing reads nothing";
    EXPECT_TRUE(pane.LoadChartTags(lines, false));
    EXPECT_TRUE(pane.m_archive.autoArchive);
    EXPECT_EQ(pane.m_archive.archive, QStringLiteral("/tmp/elsewhere.zip"));
    EXPECT_EQ(pane.m_archive.every, 5);
    EXPECT_EQ(pane.m_arrKeys, display.keys);
    EXPECT_EQ(pane.m_nPaneHeight, 200);
    EXPECT_EQ(pane.m_tBase, test::ChartFileBed::kNow) << "display lines restore the base time as now";
    EXPECT_FALSE(pane.LoadChartTags({}, false));

    QStringList written;
    // What the display lines brought in must go out again, or it would be lost on the next save;
    // set number 0 is written as the three digits 000.
    pane.WriteChartFile(written);
    EXPECT_TRUE(written.contains(QStringLiteral("# @{{ARCHIVE m_nArchive=5")));
    EXPECT_TRUE(written.contains(QStringLiteral("# @{{KEY 000 SRV1$C:")));
    EXPECT_TRUE(written.contains(QStringLiteral("# @{{HEIGHT 200")));
}

TEST_F(CChartViewTest, ABadDataBlockIsReportedAndClosesTheWindow)
{
    QStringList lines { QStringLiteral("GENERAL 1 900000000 T"), QStringLiteral("1"), QStringLiteral("0 1") };
    lines += test::ChartFileBed::Tags(QStringLiteral("Disk"), {});
    const QString path = m_bed.Write("bad.txt", lines, false);
    // The tags are in order, so this step succeeds although the block claims 900000000 points; the
    // error comes with OnInitialUpdate.
    ASSERT_TRUE(m_view.ReadChartFile(path));
    m_view.OnInitialUpdate();
    EXPECT_FALSE(m_view.m_bReady);
    EXPECT_EQ(m_view.Data(), nullptr);
    ASSERT_EQ(m_bed.boxes.boxes().size(), 1);
    EXPECT_TRUE(m_bed.boxes.boxes().front().startsWith(
        QStringLiteral("error:Error|Error reading \"") + path + QStringLiteral("\" -\nLine 1: 900000000 points")));
}

TEST_F(CChartViewTest, ATimeThatIsNoNumberIsReportedAndClosesTheWindow)
{
    // The file's times are whole seconds; "nan" would leave the X range and
    // every point's place NaN.
    for (const char* time : { "nan", "inf", "-inf" }) {
        SCOPED_TRACE(time);
        const auto view = ShowTwoPoints(
            std::string("odd-") + time + ".txt", QString::fromLatin1(time) + QStringLiteral(" 1"), u"60 2"_s);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->m_bReady) << view->Chart().GetXAxisMin() << " " << view->Chart().GetXAxisMax();
        ASSERT_EQ(m_bed.boxes.boxes().size(), 1);
        EXPECT_TRUE(m_bed.boxes.boxes().front().endsWith(QStringLiteral("Line 3: expected \"<x> <y>\".")))
            << m_bed.boxes.boxes().front().toStdString();
    }
}

TEST_F(CChartViewTest, TheFooterShowsBothEndsOfTimesPastAnyClock)
{
    // Such times still draw; the footer's dates come from the X range as
    // whole seconds after the base time, which no 64-bit count holds.
    for (const char* time : { "1e999", "1e300", "-1e20" }) {
        SCOPED_TRACE(time);
        // 1e999 is past the largest double, about 1.8e308; 1e300 fits a double but not a 64-bit
        // count, which ends near 9.2e18; -1e20 goes past the negative end and lies below the first
        // point's 60, so it tests the low side of the range.
        const auto view = ShowTwoPoints(
            std::string("far-") + time + ".txt", u"60 1"_s, QString::fromLatin1(time) + QStringLiteral(" 2"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->m_bReady);
        const QStringList footer = view->Chart().Chart().FooterStrings();
        ASSERT_EQ(footer.size(), 1);
        const QStringList ends = footer.front().split(QStringLiteral(" to "));
        ASSERT_EQ(ends.size(), 2) << footer.front().toStdString();
        // An invalid QDateTime formats as an empty string, so an empty end would point to a time
        // that could not be converted.
        EXPECT_FALSE(ends[0].isEmpty()) << footer.front().toStdString();
        EXPECT_FALSE(ends[1].isEmpty()) << footer.front().toStdString();
    }
}

TEST_F(CChartViewTest, SetChartNameTakesTheStoredSettingsButTheDataColumn)
{
    CChartDefn stored(m_bed.settings.store);
    // The display title is the name the settings are saved under, so it must match the name given
    // to SetChartName below; both sides use the bed's store.
    stored.SetDisplayTitle(QStringLiteral("Disk 2 hours"));
    stored.SetDataColumn(QStringLiteral("Used"));
    stored.SetPlotType(5);
    stored.SaveSettings();
    // Differs from the stored "Used", so a load that overwrote the view's own column would show.
    m_view.GetChartDefn().SetDataColumn(QStringLiteral("Free"));
    m_view.SetChartName(QStringLiteral("Disk 2 hours"));
    EXPECT_EQ(m_view.m_strChartName, QStringLiteral("Disk 2 hours"));
    EXPECT_EQ(m_view.GetChartDefn().GetPlotType(), 5u);
    EXPECT_EQ(m_view.GetChartDefn().GetDataColumn(), QStringLiteral("Free"));
}

} // namespace chart_view_test
} // namespace tw::charts
