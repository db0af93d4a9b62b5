// The alarm report window refreshing 1,000 outstanding alarms in the "Full"
// format (row texts, images, previews measured and the columns fitted) and
// painted once, offscreen at 1280 x 1024, against a QTreeView over a
// QStandardItemModel given the same eight texts per row, the same images
// and rows as high, and painted once at the same size.

#include "console/alarms/tests/ListedAlarms.h"
#include "console/alarms/ui/AlarmReportArt.h"
#include "console/alarms/ui/AlarmReportHost.h"
#include "console/alarms/ui/CAlarmFrame.h"
#include "console/base/Clock.h"
#include "console/core/tests/SilentBoxes.h"
#include "console/frame/CCommandTexts.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/ui/tests/MemorySettingsStore.h"

#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using tw::shell::COutstandingAlarm;

// Both benchmarks take their row count and window size from these constants, so a change here
// alters the two sides of the ratio together.
constexpr int kAlarms = 1000;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// Reports the status window and the alarm bar as hidden and ignores each request, so the measured
// refresh brings in no other window of the console.
class Host final : public tw::alarms::AlarmReportHost {
public:
    bool IsStatusWindowVisible() const override { return false; }
    void ToggleStatusWindow() override { }
    bool IsAlarmBarVisible() const override { return false; }
    void ShowAlarmBar(bool) override { }
    void ShowSettings(int) override { }
    void PlaceChildFrame(QWidget&, int, int, int, int, bool) override { }
};

// Derives each alarm from its index, so both benchmarks get the same texts. Alarm i was raised i *
// 37 seconds before `now`: alarm 100 is 3,700 seconds old, and the last one, 999, is 36,963
// seconds old.
std::list<COutstandingAlarm> MakeAlarms(const QDateTime& now)
{
    std::list<COutstandingAlarm> alarms;
    for (int i = 0; i < kAlarms; ++i) {
        COutstandingAlarm alarm;
        alarm.sequenceNumber = quint32(i + 1);
        alarm.title = QStringLiteral("Alarm %1: the disk is nearly full").arg(i);
        alarm.description
            = { QStringLiteral("The free space of the disk fell below 10 %."), QStringLiteral("Free some space.") };
        alarm.entryText = { QStringLiteral("Name ........: D%1:").arg(i), QStringLiteral("Free ........: 2 %") };
        alarm.displayTitle = QStringLiteral("Disks");
        alarm.agentName = QStringLiteral("server%1").arg(i % 50);
        alarm.entryKey = QStringLiteral("D%1:").arg(i);
        // The levels run 0, 1, 2 and start again, so neighbouring rows differ in their image.
        alarm.level = i % 3;
        // The same age is given on two clocks, as seconds of wall time and as a steady time point.
        // Change both together or the alarm has two different ages.
        alarm.raiseTime = now.toSecsSinceEpoch() - i * 37;
        alarm.raisedAt = std::chrono::steady_clock::now() - std::chrono::seconds(i * 37);
        // Even rows have 0, which the baseline prints as "- never -"; odd rows have 60, which it
        // takes as minutes and turns into a time one hour after the raise.
        alarm.expiration = i % 2 == 0 ? 0 : 60;
        alarms.push_back(alarm);
    }
    return alarms;
}

void BM_AlarmReportRefresh(benchmark::State& state)
{
    const tw::Clock& clock = tw::systemClock();
    tw::alarms::test::ListedAlarms alarms;
    alarms.outstanding = MakeAlarms(clock.now());
    Host host;
    tw::test::SilentBoxes boxes;
    tw::ui::test::MemorySettingsStore settings;
    // Stored before the window opens, so the format is in the settings by the time the view is
    // made.
    settings.SetInt(QString::fromLatin1(tw::alarms::CAlarmReportView::kLevelKey), tw::alarms::CAlarmReportView::kFull);
    tw::shell::ReceiverRegistry receivers;
    tw::shell::WindowRegistry windows(receivers);
    tw::shell::CCommandTexts texts;
    QMdiArea area;
    // The area is 40 wider and 80 higher than the window to be measured, so the window fits into
    // it at its full size.
    area.resize(kWidth + 40, kHeight + 80);
    area.show();
    const tw::alarms::AlarmReportContext context { alarms, windows, host, settings, clock, boxes };
    const tw::Result<tw::alarms::CAlarmFrame*> opened = tw::shell::CDocumentFrame::Open<tw::alarms::CAlarmFrame>(
        area, windows, tw::shell::WindowKind::Alarms, QString(), context, texts);
    if (!opened) {
        state.SkipWithError("the window did not open");
        return;
    }
    tw::alarms::CAlarmFrame& frame = **opened;
    // The size goes to the MDI window around the frame, so 1280 x 1024 includes its title bar and
    // border.
    qobject_cast<QMdiSubWindow*>(frame.parentWidget())->resize(kWidth, kHeight);
    // Handles the pending show and resize events now, so that the first timed round does not pay
    // for them.
    QCoreApplication::processEvents();
    tw::alarms::CAlarmReportView& view = frame.View();
    for (auto _ : state) {
        view.OnNewData();
        // A repaint draws at once, inside the timed round; an update would only queue the painting
        // for the event loop, which this loop never runs.
        view.GetReportCtrl().viewport()->repaint();
    }
    // A view that listed nothing would look very fast, so a wrong row count turns the run into an
    // error instead of a result.
    if (view.GetReportCtrl().GetItemCount() != kAlarms)
        state.SkipWithError("the window did not show every alarm");
    windows.CloseAll();
}
BENCHMARK(BM_AlarmReportRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline empties and refills the model each round, since the report's refresh is also
// measured as a whole. Measuring the preview texts is part of the round, though the tree does not
// draw them.
void BM_StandardTreeRefresh(benchmark::State& state)
{
    const QDateTime now = tw::systemClock().now();
    const std::list<COutstandingAlarm> alarms = MakeAlarms(now);
    const QList<QIcon> images = tw::alarms::AlarmReportImages();
    const QLocale locale;
    QStandardItemModel model;
    QTreeView view;
    view.setModel(&model);
    view.setRootIsDecorated(false);
    // With uniform heights the tree would take one row's height for every row and ignore the
    // heights set below.
    view.setUniformRowHeights(false);
    view.resize(kWidth, kHeight);
    view.show();
    const QFont font = view.font();
    const int rowHeight = QFontMetrics(font).height() + 4;
    for (auto _ : state) {
        // Clearing deletes the items and drops the header labels too, which is why the labels are
        // set again in each round.
        model.clear();
        model.setHorizontalHeaderLabels(
            { QString(), QStringLiteral("Alarm"), QStringLiteral("Server"), QStringLiteral("Created"),
                QStringLiteral("Display"), QStringLiteral("Entry"), QStringLiteral("Age"), QStringLiteral("Expires") });
        for (const COutstandingAlarm& alarm : alarms) {
            const QString description = alarm.description.join(u'\n');
            const QString entry = QStringLiteral("    ") + alarm.entryText.join(QStringLiteral("\n    "));
            // The description wraps at 1,200 pixels, while the entry text breaks only at its own
            // newlines. The height of 1 << 20 merely leaves room for the text to grow; the
            // measured height is what counts.
            const int preview = QFontMetrics(font)
                                    .boundingRect(QRect(0, 0, kWidth - 80, 1 << 20), Qt::TextWordWrap, description)
                                    .height()
                + QFontMetrics(font).boundingRect(QRect(0, 0, kWidth - 80, 1 << 20), 0, entry).height() + 4;
            // The age is split into hours, minutes and seconds below: 3,700 seconds give 01:01:40.
            // The hours wrap at 24, which the oldest alarm, at 10:16:03, does not reach.
            const qint64 age = now.toSecsSinceEpoch() - alarm.raiseTime;
            const QDateTime raised = QDateTime::fromSecsSinceEpoch(alarm.raiseTime);
            // Levels 0, 1 and 2 pick the images 2, 4 and 6; an index past the list's end would
            // give an empty icon, not a failure. The model owns the items once the row is
            // appended.
            QList<QStandardItem*> row {
                new QStandardItem(images.value(alarm.level * 2 + 2), QString()),
                new QStandardItem(alarm.title),
                new QStandardItem(alarm.agentName),
                new QStandardItem(locale.toString(raised, QLocale::ShortFormat)),
                new QStandardItem(alarm.displayTitle),
                new QStandardItem(alarm.entryKey),
                new QStandardItem(
                    QString::asprintf("%02d:%02d:%02d", int(age / 3600 % 24), int(age / 60 % 60), int(age % 60))),
                new QStandardItem(alarm.expiration == 0
                        ? QStringLiteral("- never -")
                        : locale.toString(raised.addSecs(alarm.expiration * 60), QLocale::ShortFormat)),
            };
            // One item's hint is enough, because the tree makes a row as high as the tallest hint
            // among its columns.
            row.front()->setSizeHint(QSize(0, rowHeight + preview));
            model.appendRow(row);
        }
        view.header()->resizeSections(QHeaderView::ResizeToContents);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_StandardTreeRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Google Benchmark adds "/real_time" to the name of a benchmark registered with UseRealTime, so
// the table's names carry it. Renaming a function or dropping that setting means changing the
// table as well.
int main(int argc, char** argv)
{
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_AlarmReportRefresh/real_time", "BM_StandardTreeRefresh/real_time", 2.0,
            "the baseline draws no preview texts" },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
