// A chart redraw of 100,000 points on a time axis (the data handed over,
// the chart drawn offscreen into a 1920 x 1080 image) against a plain
// QPainter polyline of the same points, mapped with the same ranges, with
// the same pen and render hints into an image of the same size.

#include "console/charts/ui/CChart2D.h"

#include "platform/chart/ChartData.h"
#include "platform/chart/ChartWidget.h"

#include "testing/GuiBenchRatios.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kPoints = 100000;
constexpr QSize kImageSize(1920, 1080);
const QColor kLineColour(0xFF, 0x00, 0x00);

// The values repeat exactly from run to run: a sine between 10 and 90 plus a remainder of 0 to
// 9.6, at most 99.6 and so inside the 0 to 100 axis. The product i * 7919 reaches 791,892,081 and
// fits an int; more than about 271,000 points would overflow it.
tw::chart::ChartData MakeData()
{
    tw::chart::ChartData data(1, kPoints);
    for (int i = 0; i < kPoints; ++i) {
        data.SetX(0, i, double(i) * 6.0);
        data.SetY(0, i, 50.0 + 40.0 * std::sin(i / 500.0) + double((i * 7919) % 97) / 10.0);
    }
    // Takes the index of the last point, not the count.
    data.SetLastPoint(0, kPoints - 1);
    return data;
}

void SetUpChart(tw::charts::CChart2D& chart)
{
    chart.resize(kImageSize);
    chart.SetTimeBase(1'700'000'000);
    chart.SetXMin(0.0);
    chart.SetXMax(double(kPoints) * 6.0);
    chart.SetYMin(0.0);
    chart.SetYMax(100.0);
    chart.SetHeaderStrings({ QStringLiteral("CPU Load") });
    chart.SetFooterStrings({ QStringLiteral("Friday, 18 December 2026") });
    chart.SetSetLabel(0, QStringLiteral("SRV1"));
    chart.SetDataStyle(0, tw::chart::DataStyle { tw::chart::kSolidLine, kLineColour, 1, tw::chart::kNoPoint });
}

void BM_ChartRedraw100k(benchmark::State& state)
{
    const tw::chart::ChartData data = MakeData();
    tw::charts::CChart2D chart;
    SetUpChart(chart);
    QImage image(kImageSize, QImage::Format_RGB32);
    for (auto _ : state) {
        // Inside the loop, so that handing over the data is timed along with the drawing.
        chart.SetData(&data);
        // Ends with each round, as an image takes only one active painter at a time.
        QPainter painter(&image);
        chart.DrawToDC(painter, QRect(QPoint(0, 0), kImageSize));
    }
}
BENCHMARK(BM_ChartRedraw100k)->Unit(benchmark::kMillisecond);

void BM_PlainPolyline100k(benchmark::State& state)
{
    const tw::chart::ChartData data = MakeData();
    tw::charts::CChart2D chart;
    SetUpChart(chart);
    const QRect plot = chart.Chart().PlotRect();
    const double xMax = double(kPoints) * 6.0;
    QImage image(kImageSize, QImage::Format_RGB32);
    // Allocated once and overwritten each round, which keeps the allocation out of the timing.
    QList<QPointF> points(kPoints);
    for (auto _ : state) {
        // Image rows grow downwards, so y is turned over: 100 lands on the plot's top edge and 0 a
        // full height below it.
        for (int i = 0; i < kPoints; ++i)
            points[i] = QPointF(plot.left() + data.X(0, i) / xMax * plot.width(),
                plot.top() + (100.0 - data.Y(0, i)) / 100.0 * plot.height());
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(kLineColour, 1));
        painter.drawPolyline(points.constData(), int(points.size()));
    }
}
BENCHMARK(BM_PlainPolyline100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The strings are the names BENCHMARK registers, so renaming a function means changing its
    // string here.
    static constexpr tw::testsupport::BenchRatio kRatios[] {
        { "BM_ChartRedraw100k", "BM_PlainPolyline100k", 3.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
