// A display of 10,000 rows x 10 columns (field codes "AA" to "AJ"): 100 replies of 100 rows parsed by a
// generic format and shown by the grid view in one repaint (delay 0) in a
// 1280 x 1024 offscreen window, against a table view over a standard item
// model given the same 100,000 texts ready-made by setData and painted once
// at the same size.

#include "console/display/CellPools.h"
#include "console/display/DisplayService.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspGridView.h"

#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 100 replies of 100 rows and 10 columns give 10,000 rows and 100,000 texts, the amount both
// benchmarks put on show.
constexpr int kReplies = 100;
constexpr int kRowsPerReply = 100;
constexpr int kColumns = 10;

QString Code(int column)
{
    return QStringLiteral("A") + QChar(u'A' + column);
}

// Both benchmarks take their texts from here, so they show the same content: row 250, column 3 is
// "row 250 value 3".
QString Value(int row, int column)
{
    return QStringLiteral("row %1 value %2").arg(row).arg(column);
}

tw::customdisplay::CCusDspDef Definition()
{
    tw::customdisplay::CCusDspDef definition;
    definition.SetTitle(QStringLiteral("Bench"));
    for (int column = 0; column < kColumns; ++column) {
        tw::customdisplay::CColumnDefn defn;
        defn.SetFieldCode(Code(column));
        defn.SetTitle(QStringLiteral("Column %1").arg(column));
        defn.SetDefault(1);
        definition.AddColumn(defn);
    }
    return definition;
}

// The replies' lines, one list per agent.
std::vector<QStringList> Replies()
{
    std::vector<QStringList> replies;
    for (int reply = 0; reply < kReplies; ++reply) {
        QStringList lines;
        for (int entry = 0; entry < kRowsPerReply; ++entry) {
            // Rows are numbered on across the replies, as in the baseline: entry 50 of reply 2 is
            // row 250. With its closing "@" each entry takes 11 lines, so a reply has 1,100.
            const int row = reply * kRowsPerReply + entry;
            for (int column = 0; column < kColumns; ++column)
                lines.append(Code(column) + QStringLiteral(" : ") + Value(row, column));
            lines.append(QStringLiteral("@"));
        }
        replies.push_back(lines);
    }
    return replies;
}

// The reply lines are built once, outside the timing. The format and the view are new in each
// round, so their creation and destruction are measured, as are the model and view of the
// baseline.
void BM_DisplayRepaint(benchmark::State& state)
{
    const tw::customdisplay::CCusDspDef definition = Definition();
    const std::vector<QStringList> replies = Replies();
    tw::display::DisplayService displays;
    for (auto _ : state) {
        tw::display::CDspGenericFormat format;
        tw::display::test::SetUpGeneric(format, definition);
        tw::display::CDspGridView view(
            format, displays, tw::display::CDspGridView::UserActivity(), std::chrono::milliseconds(0));
        view.resize(1280, 1024);
        view.show();
        for (int reply = 0; reply < kReplies; ++reply) {
            {
                // The inner block releases the lock before the repaint is scheduled and well
                // before events are processed.
                const tw::display::CellPoolLock lock;
                tw::display::test::Reply(format, std::uint32_t(reply), QStringLiteral("srv%1").arg(reply),
                    replies[std::size_t(reply)], kReplies);
            }
            // No events are processed between the replies, so the scheduled repaint waits for the
            // loop below and finds all of them in the format.
            view.ScheduleRepaint();
        }
        while (view.IsRepaintPending())
            QCoreApplication::processEvents();
        // repaint() paints before it returns, which keeps the painting inside the timed round;
        // update() would only ask for it later.
        view.viewport()->repaint();
        if (view.Model().rowCount() != kReplies * kRowsPerReply)
            state.SkipWithError("the display did not show every row");
    }
}
BENCHMARK(BM_DisplayRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The texts are made before the timing starts, so this side pays for storing and painting them but
// not for parsing.
void BM_StandardModelRepaint(benchmark::State& state)
{
    QList<QString> texts;
    for (int row = 0; row < kReplies * kRowsPerReply; ++row)
        for (int column = 0; column < kColumns; ++column)
            texts.append(Value(row, column));
    for (auto _ : state) {
        QStandardItemModel model(kReplies * kRowsPerReply, kColumns);
        QTableView view;
        view.setModel(&model);
        view.resize(1280, 1024);
        view.show();
        qsizetype at = 0;
        // Must run in the same row-then-column order as the loop that filled `texts`, since `at`
        // just counts on: row 250, column 3 takes text 2503. The view is already attached, so it
        // is told of each change.
        for (int row = 0; row < kReplies * kRowsPerReply; ++row)
            for (int column = 0; column < kColumns; ++column)
                model.setData(model.index(row, column), texts[at++]);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_StandardModelRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Sets the display's wall-clock time against the baseline's with a figure of 1.5; the names
    // carry the suffix that UseRealTime adds.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_DisplayRepaint/real_time", "BM_StandardModelRepaint/real_time", 1.5,
            "the display parses reply lines the baseline gets ready-made" },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
