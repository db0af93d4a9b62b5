// The chart drawn offscreen into images: colours, boxes, legend positions,
// borders, holes, areas, time labels, pick and map, and image files.

#include "platform/chart/ChartWidget.h"
#include "platform/chart/BorderPainter.h"
#include "platform/chart/ChartData.h"
#include "platform/chart/ChartDataFile.h"
#include "platform/chart/TimeAxisTicks.h"

#include "testing/EnvironmentOverride.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempFolder.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

namespace tw::chart {
namespace chart_widget_test {

// Draws a chart into an image without showing a window and judges it by the colours of its pixels.
// The fixture gives the parts of the chart distinct colours and fixes the axes at 0 to 600 and 0
// to 10, so a test can work out where a value lies inside PlotRect and look there. Tests change
// m_data, pass it to SetData, take an image and then scan it. Others check the tick and time
// format functions directly, or the files the chart saves.
const QColor kBackground(0xAA, 0xBB, 0xCC);
const QColor kGraph(0xBB, 0xCC, 0xDD);
const QColor kHeader(0xF0, 0x10, 0x10);
const QColor kFooter(0x10, 0xF0, 0x10);
const QColor kLegend(0x10, 0x10, 0xF0);
const QColor kDataArea(Qt::yellow);
const QColor kLine(0x80, 0x00, 0x80);
const QSize kSize(480, 360);

class ChartWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_chart.resize(kSize);
        m_chart.SetColour(ColourRole::Background, kBackground);
        m_chart.SetColour(ColourRole::Graph, kGraph);
        m_chart.SetColour(ColourRole::Header, kHeader);
        m_chart.SetColour(ColourRole::Footer, kFooter);
        m_chart.SetColour(ColourRole::Legend, kLegend);
        m_chart.SetColour(ColourRole::DataArea, kDataArea);
        // One small font for the four text roles keeps the boxes and labels small enough to leave
        // a large plot at this size.
        for (FontRole role : { FontRole::Axis, FontRole::Header, FontRole::Footer, FontRole::Legend })
            m_chart.SetFontText(role, QStringLiteral("DejaVu Sans,8"));
        m_chart.SetHeaderStrings({ QStringLiteral("Header") });
        m_chart.SetFooterStrings({ QStringLiteral("Footer") });
        m_chart.SetSetLabel(0, QStringLiteral("Disk C:"));
        m_chart.SetDataStyle(0, DataStyle { kSolidLine, kLine, 3, kNoPoint });
        m_chart.SetXMin(0.0);
        m_chart.SetXMax(600.0);
        m_chart.SetYMin(0.0);
        m_chart.SetYMax(10.0);
        m_chart.SetData(&m_data);
    }

    // The image has the size of the widget itself, so GraphRect and PlotRect can be used as pixel
    // coordinates in it.
    QImage Image() const { return m_chart.ToImage(kSize); }

    // Fills set 0 with a point every `step` seconds over the range at y.
    void Fill(double y, int step = 60)
    {
        int point = 0;
        // Both ends are included: a step of 60 gives 11 points, a step of 30 gives 21 with point
        // 10 at x 300. The step must be above 0 or the loop does not end, and 600 / step + 1 must
        // fit the room of 1000 points.
        for (int x = 0; x <= 600; x += step, ++point) {
            m_data.SetX(0, point, x);
            m_data.SetY(0, point, y);
        }
        m_data.SetLastPoint(0, point - 1);
        m_chart.SetData(&m_data);
    }

    // The differences of the three channels are added up, so the default of 40 accepts slightly
    // blended edge pixels, and 0 asks for the exact colour.
    static bool Near(QColor a, QColor b, int tolerance = 40)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            <= tolerance;
    }

    // The pixels of black text: legend labels, axis labels and titles.
    static int TextPixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).lightness() < 96 ? 1 : 0;
        return count;
    }

    // The chart is given the address of this object, so it is declared before the chart and is
    // destroyed after it.
    ChartData m_data { 1, 1000 };
    ChartWidget m_chart;
};

TEST_F(ChartWidgetTest, ColoursSitWhereTheirPartsAre)
{
    const QImage image = Image();
    // Setting TW_CHART_DUMP to a file name saves the picture there, to look at when a colour check
    // fails.
    if (qEnvironmentVariableIsSet("TW_CHART_DUMP"))
        image.save(qEnvironmentVariable("TW_CHART_DUMP"));
    const QRect graph = m_chart.GraphRect();
    const QRect plot = m_chart.PlotRect();
    EXPECT_EQ(image.pixelColor(1, 1), kBackground);
    // Six pixels in from the left edge is past the border of the graph but still left of the plot.
    EXPECT_EQ(image.pixelColor(graph.left() + 6, graph.center().y()), kGraph);
    EXPECT_EQ(image.pixelColor(plot.center()), kDataArea);
    EXPECT_EQ(image.pixelColor(kSize.width() / 2, 8), kHeader) << "the header box is at the top, centred";
    EXPECT_EQ(image.pixelColor(kSize.width() / 2, kSize.height() - 8), kFooter);
    EXPECT_TRUE(plot.width() > 200 && plot.height() > 100);
}

TEST_F(ChartWidgetTest, HeaderFooterAndLegendShowAndHide)
{
    const QRect withAll = m_chart.GraphRect();
    m_chart.SetHeaderStrings({});
    m_chart.SetFooterStrings({});
    m_chart.SetLegendShown(false);
    const QImage image = Image();
    EXPECT_EQ(image.pixelColor(kSize.width() / 2, 2), kBackground);
    EXPECT_EQ(image.pixelColor(kSize.width() / 2, kSize.height() - 2), kBackground);
    const QRect bare = m_chart.GraphRect();
    EXPECT_LT(bare.top(), withAll.top());
    EXPECT_GT(bare.bottom(), withAll.bottom()) << "footer and bottom legend give their room back";
    // Looking at one column in three is enough, as a header or legend box is wider than that. The
    // tolerance of 0 keeps blended pixels of other parts from matching.
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); x += 3)
            ASSERT_FALSE(Near(image.pixelColor(x, y), kHeader, 0) || Near(image.pixelColor(x, y), kLegend, 0))
                << x << "," << y;
}

TEST_F(ChartWidgetTest, TheLegendSitsInItsQuadrantForEveryPosition)
{
    // Without header and footer the legend has the edges to itself, so its box can reach the outer
    // third of the image at the top and at the bottom.
    m_chart.SetHeaderStrings({});
    m_chart.SetFooterStrings({});
    struct Case {
        LegendPosition position;
        int horizontal; // -1 left, 0 centre, 1 right
        int vertical; // -1 top, 0 middle, 1 bottom
    };
    const Case cases[] { { LegendPosition::Top, 0, -1 }, { LegendPosition::Bottom, 0, 1 },
        { LegendPosition::Right, 1, 0 }, { LegendPosition::Left, -1, 0 }, { LegendPosition::TopRight, 1, -1 },
        { LegendPosition::TopLeft, -1, -1 }, { LegendPosition::BottomRight, 1, 1 },
        { LegendPosition::BottomLeft, -1, 1 } };
    for (const Case& c : cases) {
        m_chart.SetLegendPosition(c.position);
        const QImage image = Image();
        // The legend box is the only legend-coloured area.
        QRect box;
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x)
                if (image.pixelColor(x, y) == kLegend)
                    box = box.united(QRect(x, y, 1, 1));
        ASSERT_FALSE(box.isEmpty()) << int(c.position);
        const QPoint centre = box.center();
        // The image is split into thirds: a centre below x 160 is left and above 320 is right;
        // below y 120 is top and above 240 is bottom.
        const auto side = [](int value, int extent) {
            return value < extent / 3 ? -1 : value > extent * 2 / 3 ? 1 : 0;
        };
        EXPECT_EQ(side(centre.x(), kSize.width()), c.horizontal) << int(c.position);
        EXPECT_EQ(side(centre.y(), kSize.height()), c.vertical) << int(c.position);
        EXPECT_FALSE(box.intersects(m_chart.GraphRect())) << int(c.position);
    }
}

TEST_F(ChartWidgetTest, EveryBorderStyleDrawsItsOwnEdges)
{
    std::set<QByteArray> pictures;
    for (int style = 0; style < kBorderStyleCount; ++style) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(kGraph);
        QPainter painter(&image);
        DrawBorder(painter, image.rect(), style, 4, kGraph);
        // The painter must be finished before the pixel bytes are read.
        painter.end();
        // The bytes are copied, so the set keeps them after the image is gone. Equal pictures
        // collapse into one entry, and the size check after the loop then shows that two styles
        // look the same.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        pictures.insert(bytes);
        // Two opposite corners are tested, as it is enough for a style to mark one of them.
        const bool edged = image.pixelColor(0, 0) != kGraph || image.pixelColor(59, 39) != kGraph;
        EXPECT_EQ(edged, style != 0) << style;
        EXPECT_EQ(image.pixelColor(30, 20), kGraph) << "the inside stays, style " << style;
        // At thickness 4 a border takes 4 pixels from each side, 60 - 8 = 52. Style 9 takes 5 from
        // each side, and style 0 takes nothing.
        EXPECT_EQ(InsideBorder(image.rect(), style, 4).width(), style == 0 ? 60 : style == 9 ? 50 : 52) << style;
    }
    EXPECT_EQ(pictures.size(), std::size_t(kBorderStyleCount));
    EXPECT_STREQ(BorderStyleName(6), "Etched out");
}

TEST_F(ChartWidgetTest, AHoleSplitsALineInTwo)
{
    Fill(5.0, 30);
    m_data.SetY(0, 10, ChartData::kHole); // x 300
    m_chart.SetData(&m_data);
    const QImage image = Image();
    const QRect plot = m_chart.PlotRect();
    // A y of 5 on an axis from 0 to 10 lies half-way down the plot.
    const int row = plot.top() + plot.height() / 2;
    const auto lineAt = [&](double x) {
        const int column = plot.left() + int(x / 600.0 * plot.width());
        // Three rows either way allow for rounding and for the line width of 3.
        for (int y = row - 3; y <= row + 3; ++y)
            if (Near(image.pixelColor(column, y), kLine))
                return true;
        return false;
    };
    EXPECT_TRUE(lineAt(150.0));
    EXPECT_TRUE(lineAt(450.0));
    EXPECT_FALSE(lineAt(300.0)) << "no line across the hole";
    // Without point 10 the line stops at x 270 and starts again at 330. So 255 lies in the last
    // piece before the gap and 345 in the first piece after it, which shows that no more than the
    // two pieces touching the hole are missing.
    EXPECT_TRUE(lineAt(255.0));
    EXPECT_TRUE(lineAt(345.0));
}

TEST_F(ChartWidgetTest, AnAreaChartFillsDownToTheAxis)
{
    Fill(5.0);
    const QRect plot = m_chart.PlotRect();
    // Three quarters down is y 2.5, below the line at 5; the last check looks one quarter down, at
    // y 7.5, which must stay empty in an area chart too.
    const QPoint below(plot.center().x(), plot.top() + plot.height() * 3 / 4);
    EXPECT_TRUE(Near(Image().pixelColor(below), kDataArea, 0)) << "a line chart leaves the data area";
    m_chart.SetChartType(ChartType::Area);
    const QImage image = Image();
    EXPECT_TRUE(Near(image.pixelColor(below), kLine)) << "the area fills below the line";
    EXPECT_TRUE(Near(image.pixelColor(plot.center().x(), plot.top() + plot.height() / 4), kDataArea, 0));
}

TEST_F(ChartWidgetTest, TimeLabelsFallOnWholeMinutes)
{
    const qint64 base = 1'700'000'017; // 17 seconds past a minute
    const QList<double> ticks = TickValues(0.0, 1800.0, base, 300);
    ASSERT_FALSE(ticks.isEmpty());
    for (const double tick : ticks)
        EXPECT_EQ((base + qint64(tick)) % 300, 0) << tick;
    // The base is 217 seconds past a multiple of 300, so the first label comes 83 seconds later.
    EXPECT_EQ(ticks.front(), 83.0);
    // 500 pixels at 50 each allow 10 labels. 600 / 10 is 60, which is a step itself; 86400 / 10 is
    // 8640, and the next step up is 3 hours, 10800.
    EXPECT_EQ(TickStepSeconds(600.0, 500, 50), 60);
    EXPECT_EQ(TickStepSeconds(86400.0, 500, 50), 10800);
    // The expected texts are the time in UTC, so this needs a test run whose local time is UTC.
    EXPECT_EQ(FormatTime(QStringLiteral("%H:%M"), 1'700'000'017), QStringLiteral("22:13"));
    EXPECT_EQ(FormatTime(QStringLiteral("%#d %b %Y %%"), 1'700'000'017), QStringLiteral("14 Nov 2023 %"));
}

TEST_F(ChartWidgetTest, ASpanOfMillionsOfYearsKeepsAFewLabels)
{
    // 2^31 - 1 days, the longest time frame a chart definition stores.
    const double range = 2147483647.0 * 86400.0;
    for (const int width : { 100, 118, 300, 600 }) {
        const qint64 step = TickStepSeconds(range, width, 56);
        EXPECT_GT(step, 0) << width;
        EXPECT_LE(range / double(step), std::max(width / 56.0, 1.0)) << width;
        // A plot of 300 pixels has room for 5 whole spacings of 56. Labels at both ends of the
        // range add one, and one more is allowed as slack.
        EXPECT_LE(TickValues(-range, 0.0, 1'700'000'000, step).size(), width / 56 + 2) << width;
    }
}

// Points whose times lie past the whole seconds a double holds exactly
// (2^53, some 285 million years from 1970), as a damaged or hand-written
// chart file may hold them, as the chart's whole range or at one end of it.
// The chart draws in a child under an alarm, so that a label walk that no
// longer advances by its step fails the test rather than hanging it.
TEST_F(ChartWidgetTest, PointsPastTheSecondsADoubleHoldsExactlyStillDraw)
{
    const std::pair<const char*, const char*> cases[] = {
        { "1e16", "10000000000000600" },
        { "-10000000000000600", "-1e16" },
        { "-1e16", "1e16" },
        { "0", "1e300" },
        { "1e300", "1.0000000001e300" },
    };
    for (const auto& [first, last] : cases) {
        const Result<ChartData> data = ChartDataFile::Parse(
            { "GENERAL 1 2 T", "HOLE 1e+308", "2", std::string(first) + " 1", std::string(last) + " 2" });
        ASSERT_TRUE(data.isOk()) << data.status().message();
        // A fresh chart is used because the fixture fixes its X axis at 0 to 600; here the range
        // has to come from the points.
        ChartWidget chart;
        chart.resize(kSize);
        chart.SetData(&*data);
        // The statement runs in a child process. When the alarm goes off its signal kills the
        // child, which is not an exit with code 0, so a hang becomes a failure. _Exit ends the
        // child at once without running static destructors, so the code tells about the drawing
        // alone.
        EXPECT_EXIT(
            {
                ::alarm(20);
                std::_Exit(chart.ToImage(kSize).isNull() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "")
            << first << " to " << last;
    }
}

// Spans past the whole seconds a double holds, as points of a damaged chart
// file may make them, up to one of no finite length: the step stays a
// positive whole number of seconds and gives a label or two, where its
// count of 28-day steps ran past 64 bits and the step came out negative or 0.
TEST_F(ChartWidgetTest, ASpanPastTheSecondsADoubleHoldsHasAPositiveStep)
{
    for (const double range : { 1e20, 1e300, std::numeric_limits<double>::infinity() }) {
        const qint64 step = TickStepSeconds(range, 480, 56);
        EXPECT_GT(step, 0) << range;
        // Labels lie within 2^52 seconds of 1970, a window 2^53 wide. For 1e20 seconds about 8.6
        // spacings fit, which asks for a step near 1.2e19, so the cap near 2^53 applies and at
        // most two multiples fall in the window.
        EXPECT_LE(TickValues(-range, range, 1'700'000'000, step).size(), 2) << range;
    }
}

TEST_F(ChartWidgetTest, TimeLabelsStayOnWholeLocalStepsAcrossAClockChange)
{
    using namespace Qt::StringLiterals;
    struct Case {
        const char* zone;
        QDateTime base; // local time in the zone
        double range;
        int step;
        QStringList labels;
    };
    // Berlin goes to summer time on 31 March 2024 and back on 27 October; Lord
    // Howe moves back half an hour at 02:00 on 7 April 2024.
    const std::vector<Case> cases = {
        { "Europe/Berlin", QDateTime(QDate(2024, 3, 30), QTime(12, 0)), 2 * 86400.0, 86400,
            { u"31 00:00"_s, u"01 00:00"_s } },
        { "Europe/Berlin", QDateTime(QDate(2024, 10, 26), QTime(12, 0)), 2 * 86400.0, 86400,
            { u"27 00:00"_s, u"28 00:00"_s } },
        { "Australia/Lord_Howe", QDateTime(QDate(2024, 4, 6), QTime(22, 0)), 6 * 3600.0, 3600,
            { u"06 22:00"_s, u"06 23:00"_s, u"07 00:00"_s, u"07 01:00"_s, u"07 02:00"_s, u"07 03:00"_s } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.zone);
        QStringList labels;
        {
            testsupport::EnvironmentOverride zone;
            zone.set("TZ", test.zone);
            ::tzset();
            // The table was built in the zone of the test run, so just its date and time are taken
            // and turned into seconds again now that TZ names the zone of the case.
            const qint64 base = QDateTime(test.base.date(), test.base.time()).toSecsSinceEpoch();
            for (const double tick : TickValues(0.0, test.range, base, test.step))
                labels.append(FormatTime(QStringLiteral("%d %H:%M"), base + qint64(tick)));
        }
        ::tzset();
        // The second tzset comes after the block, when the override has gone out of scope, so that
        // the C library does not go on using the zone of the case.
        EXPECT_EQ(labels.join(u", "_s).toStdString(), test.labels.join(u", "_s).toStdString());
    }
}

TEST_F(ChartWidgetTest, PickAndMapMatchTheDrawnPoints)
{
    // With no line drawn, the pixels in the line colour near a point belong to its marker alone.
    m_chart.SetDataStyle(0, DataStyle { kNoLine, kLine, 1, kCirclePoint });
    const double xs[] { 60.0, 300.0, 540.0 };
    const double ys[] { 2.0, 8.0, 5.0 };
    for (int i = 0; i < 3; ++i) {
        m_data.SetX(0, i, xs[i]);
        m_data.SetY(0, i, ys[i]);
    }
    m_data.SetLastPoint(0, 2);
    m_chart.SetData(&m_data);
    const QImage image = Image();
    const QRect plot = m_chart.PlotRect();
    for (int i = 0; i < 3; ++i) {
        // The drawn point: the centre of the marker's pixels near where it should be.
        const QPoint expected(
            plot.left() + int(xs[i] / 600.0 * plot.width()), plot.top() + int((10.0 - ys[i]) / 10.0 * plot.height()));
        QRect blob;
        for (int y = expected.y() - 8; y <= expected.y() + 8; ++y)
            for (int x = expected.x() - 8; x <= expected.x() + 8; ++x)
                if (Near(image.pixelColor(x, y), kLine, 60))
                    blob = blob.united(QRect(x, y, 1, 1));
        ASSERT_FALSE(blob.isEmpty()) << i;
        PickResult picked;
        // Picking at the centre of the drawn pixels, not at the computed place, shows that Pick
        // and the drawing place points alike.
        EXPECT_EQ(m_chart.Pick(blob.center(), picked), kPickPlot);
        EXPECT_EQ(picked.set, 0);
        EXPECT_EQ(picked.point, i);
        EXPECT_LT(picked.distance, 3.0);
        // One pixel covers 600 / plot width seconds, so this allows an error of three pixels.
        EXPECT_NEAR(m_chart.Map(blob.center()), xs[i], 600.0 / plot.width() * 3);
    }
    PickResult outside;
    EXPECT_EQ(m_chart.Pick(QPoint(1, 1), outside), kPickOutside);
}

TEST_F(ChartWidgetTest, APointOfNoNumberIsNeverPicked)
{
    // "nan" reads as a y of a chart file's point, and such a point is not drawn.
    const Result<ChartData> read = ChartDataFile::Parse({ "GENERAL 1 3 T", "3", "60 nan", "300 8", "540 5" });
    ASSERT_TRUE(read.isOk()) << read.status().message();
    // The chart already holds the address of m_data, so the points read are copied into it and
    // announced with SetData.
    m_data = *read;
    m_chart.SetData(&m_data);
    const QRect plot = m_chart.PlotRect();
    const QPoint drawn(plot.left() + plot.width() / 2, plot.top() + int(0.2 * plot.height()));
    PickResult picked;
    EXPECT_EQ(m_chart.Pick(drawn, picked), kPickPlot);
    // Point 0 has the nan. Comparisons with it are false, so a nearest distance that started from
    // that point would not be replaced by a real one.
    EXPECT_EQ(picked.point, 1);
    EXPECT_LT(picked.distance, 3.0);
}

TEST_F(ChartWidgetTest, AColumnThatStartsWithAPointOfNoNumberKeepsItsHighest)
{
    // Over a hundred points to a pixel column, all of no number but one at 8
    // inside its column.
    m_chart.SetDataStyle(0, DataStyle { kNoLine, kLine, 1, kCirclePoint });
    const int count = 1000;
    const int spike = 530;
    for (int i = 0; i < count; ++i) {
        // The points lie 0.01 seconds apart and cover 10 seconds, just a few pixel columns. The
        // spike is at x 300.3 with points of no number before it, so a highest value started from
        // the first of the column would stay nan and lose it.
        m_data.SetX(0, i, 295.0 + i * 0.01);
        m_data.SetY(0, i, i == spike ? 8.0 : std::nan(""));
    }
    m_data.SetLastPoint(0, count - 1);
    m_chart.SetData(&m_data);
    const QImage image = Image();
    const QRect plot = m_chart.PlotRect();
    const QPoint expected(
        plot.left() + int((295.0 + spike * 0.01) / 600.0 * plot.width()), plot.top() + int(0.2 * plot.height()));
    bool drawn = false;
    for (int y = expected.y() - 6; y <= expected.y() + 6; ++y)
        for (int x = expected.x() - 6; x <= expected.x() + 6; ++x)
            drawn = drawn || Near(image.pixelColor(x, y), kLine, 60);
    EXPECT_TRUE(drawn);
}

TEST_F(ChartWidgetTest, AFontSizeOfNoFiniteNumberIsTheDefaultSize)
{
    m_chart.SetFontText(FontRole::Axis, QStringLiteral("DejaVu Sans,8"));
    const QRect plot = m_chart.PlotRect();
    for (const char* size : { "inf", "+infinity", "nan", "1e999" }) {
        m_chart.SetFontText(FontRole::Axis, QStringLiteral("DejaVu Sans,") + QLatin1StringView(size));
        // The size of the axis labels shapes the plot, so an equal PlotRect shows that the text
        // fell back to a size that lays out like 8. An infinite or nan size would upset the
        // layout.
        EXPECT_EQ(m_chart.PlotRect(), plot) << size;
    }
}

TEST_F(ChartWidgetTest, WritesBmpPngAndJpegImages)
{
    Fill(5.0);
    testsupport::TempFolder folder;
    const QString bmp = QString::fromStdString(folder.file("chart.bmp"));
    const QString png = QString::fromStdString(folder.file("chart.png"));
    const QString jpeg = QString::fromStdString(folder.file("chart.jpg"));
    ASSERT_TRUE(m_chart.SaveBmp(bmp).isOk());
    ASSERT_TRUE(m_chart.SavePng(png).isOk());
    ASSERT_TRUE(m_chart.SaveJpeg(jpeg).isOk());
    for (const auto& [path, format] :
        { std::pair { bmp, "BMP" }, std::pair { png, "PNG" }, std::pair { jpeg, "JPEG" } }) {
        QImage image;
        // The format is named, so a file of another format under this name fails to load.
        ASSERT_TRUE(image.load(path, format)) << format;
        EXPECT_EQ(image.size(), kSize);
    }
    // PNG keeps colours exactly, so a pixel can be compared; JPEG does not, and for it the size is
    // checked.
    EXPECT_EQ(QImage(png).pixelColor(1, 1), kBackground);
    EXPECT_FALSE(m_chart.SavePng(QString::fromStdString(folder.file("missing/chart.png"))).isOk());
}

// An image the disk cannot take whole is reported, and the image saved
// before under the name stays as it was.
TEST_F(ChartWidgetTest, AnImageThatCannotBeWrittenWholeFailsAndKeepsTheOldFile)
{
    Fill(5.0);
    testsupport::TempFolder folder;
    const std::pair<const char*, std::function<Status(const QString&)>> savers[] {
        { "BMP", [this](const QString& path) { return m_chart.SaveBmp(path); } },
        { "PNG", [this](const QString& path) { return m_chart.SavePng(path); } },
        { "JPEG", [this](const QString& path) { return m_chart.SaveJpeg(path); } },
    };
    for (const auto& [format, save] : savers) {
        const std::string path = folder.file(std::string("chart.") + format);
        folder.write(std::string("chart.") + format, "old chart");
        // 16 bytes is less than an image of this size needs in the three formats, but more than
        // the 9 bytes of the old text. The binding is captured by an init-capture because a lambda
        // could not capture structured bindings before C++20.
        const std::optional<bool> saved = testsupport::WritesWithFileSizeLimit(
            16, [&, &save = save] { return save(QString::fromStdString(path)).isOk(); });
        ASSERT_TRUE(saved.has_value()) << format;
        EXPECT_FALSE(*saved) << format;
        EXPECT_EQ(folder.read(std::string("chart.") + format), "old chart") << format;
    }
}

TEST_F(ChartWidgetTest, LegendLabelsAndAxisTitlesShowTheirTextAsWritten)
{
    struct Place {
        const char* name;
        std::function<void(const QString&)> set;
    };
    const Place places[] { { "legend", [this](const QString& text) { m_chart.SetSetLabel(0, text); } },
        { "X title", [this](const QString& text) { m_chart.SetXTitle(text); } },
        { "Y title", [this](const QString& text) { m_chart.SetYTitle(text); } } };
    // The first of each pair, read as mark-up, would show as the second.
    const std::pair<const char*, const char*> pairs[] { { "&amp;", "&" }, { "<span>srv</span>", "srv" },
        { "<i></i>Disk", "Disk" } };
    Fill(5.0);
    // The Y title has to be switched on, or its texts would leave the image unchanged.
    m_chart.SetYTitleShown(true);
    for (const Place& place : places) {
        for (const auto& [written, markupShown] : pairs) {
            place.set(QString::fromUtf8(written));
            const int asWritten = TextPixels(Image());
            place.set(QString::fromUtf8(markupShown));
            const int asMarkup = TextPixels(Image());
            // The written form has more characters than what mark-up would leave, "&amp;" against
            // "&", so it darkens more pixels. The chart line is in both images and hardly affects
            // the comparison.
            EXPECT_GT(asWritten, asMarkup) << place.name << ": " << written;
        }
        // The text is cleared so that it is not counted in the images of the next place.
        place.set(QString());
    }
}

} // namespace chart_widget_test
} // namespace tw::chart
