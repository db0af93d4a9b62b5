// One second of marquee scrolling at the fastest timer (1 ms: 1000 steps,
// each shown at once) against a window that draws the same text at each
// step's offset, the plain way.

#include "console/base/Clock.h"
#include "console/settings/CPrefs.h"
#include "console/shell/ui/CMarqueeBar.h"

#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

constexpr int kStepsPerSecond = 1000;
constexpr QSize kBarSize(800, 24);
const QString kText = QStringLiteral("There are 12 outstanding alarms     Double-click for more information");

// A widget has no window handle until its native window exists, hence the null test. Waits at most
// 100 rounds of up to 10 ms, then returns even if the window is still not exposed.
void ShowExposed(QWidget& widget)
{
    widget.show();
    for (int round = 0; round < 100 && !(widget.windowHandle() != nullptr && widget.windowHandle()->isExposed());
         ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void BM_MarqueeSecond(benchmark::State& state)
{
    tw::settings::CPrefs prefs;
    QWidget parent;
    parent.resize(kBarSize);
    ShowExposed(parent);
    tw::shell::CMarqueeBar bar(prefs, tw::systemClock());
    bar.SetLines({ kText, QString() }, 1, false);
    bar.CreateIn(&parent);
    bar.SetInterval(1);
    // With the timer stopped, the ScrollStep calls of the loop alone move the text.
    bar.StopTimer();
    for (auto _ : state) {
        for (int step = 0; step < kStepsPerSecond; ++step) {
            bar.ScrollStep();
            // repaint draws at once, where update would merge the steps into fewer paints.
            bar.repaint();
        }
    }
}
BENCHMARK(BM_MarqueeSecond)->Unit(benchmark::kMillisecond);

// Draws the text at an offset with the marquee's font and colours.
class PlainScroller final : public QWidget {
public:
    int offset = 0;
    QFont font { QStringLiteral("MS Sans Serif") };

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkBlue);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const int width = painter.fontMetrics().horizontalAdvance(kText);
        // The text enters at the right edge and starts over once it has left on the left. With a
        // window of 800 and a text of 400, x runs from 800 down to -399 and then returns to 800.
        // The baseline lies at three quarters of the height, 18 of 24.
        painter.drawText(QPoint(this->width() - offset % (this->width() + width), height() * 3 / 4), kText);
    }
};

void BM_PlainTextSecond(benchmark::State& state)
{
    PlainScroller window;
    // Takes the size from the marquee's own rule, so both sides draw letters of the same height.
    window.font.setPixelSize(tw::shell::CMarqueeBar::FontHeightFor(kBarSize.height()));
    window.resize(kBarSize);
    ShowExposed(window);
    for (auto _ : state) {
        for (int step = 0; step < kStepsPerSecond; ++step) {
            ++window.offset;
            window.repaint();
        }
    }
}
BENCHMARK(BM_PlainTextSecond)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Plain names, without "/real_time", because these benchmarks do not call UseRealTime.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_MarqueeSecond", "BM_PlainTextSecond", 1.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
