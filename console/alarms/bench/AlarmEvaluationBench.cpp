// An alarm of 20 tests of 5 criteria each (two text, two number, one date),
// bound to a 10-column format of 10,000 entries, evaluated test by test over
// every entry (EvaluateTests), beside a plain loop that makes the same
// comparisons with the same parsers over the same cell texts held in
// vectors. The goal is at most 1.5 times the plain loop.
//
// Before the runs the program counts the allocations of a second evaluation
// of every entry by an alarm without date criteria (the date parser
// allocates on its own): once bound, comparing allocates nothing.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/LowerText.h"
#include "console/core/VariantDate.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumnTable.h"

#include "common/text/NumberText.h"
#include "testing/AllocationCount.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace alarm_evaluation_bench {

using tw::alarms::CAlarmDefinition;
using tw::alarms::CCriterion;

constexpr int kEntries = 10000;
constexpr int kColumns = 10;
constexpr int kTests = 20;
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0, 0));

class FixedClock final : public tw::Clock {
public:
    QDateTime now() const override { return kNow; }
};

QString cellText(int entry, int column)
{
    switch (column % 3) {
    case 0:
        return QStringLiteral("Status %1 %2")
            .arg(entry % 2 ? QStringLiteral("ERROR") : QStringLiteral("ok"))
            .arg(entry);
    case 1:
        return QStringLiteral("%1 KB").arg(entry * 37 % 100000);
    default:
        return kNow.addSecs(-(entry % 7200)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
}

// The criterion k of test t: two texts, two numbers, one date, each on a
// column of its kind.
CCriterion criterion(int t, int k)
{
    CCriterion c;
    c.SetEnabled(true).SetDisplayType(2);
    const int kind = k < 2 ? 0 : k < 4 ? 1 : 2;
    const int column = (kind + 3 * ((t + k) % 3)) % 9;
    c.SetColumnTitle(QStringLiteral("Column %1").arg(column));
    if (kind == 0)
        c.SetValueType(tw::alarms::kValueText).SetMatch(k == 0 ? 1 : 0).SetValue(QStringLiteral("Error"));
    else if (kind == 1)
        c.SetValueType(tw::alarms::kValueNumber).SetMatch(k == 2 ? 5 : 3).SetValue(QString::number(1000 * (t + 1)));
    else
        c.SetValueType(tw::alarms::kValueDate).SetMatch(8).SetValue(QString::number(60 * (t + 1)));
    return c;
}

// Ten titled columns, each on its own cell.
constexpr tw::display::DspColumnTableRow kColumnRows[kColumns] = {
    { 1, 1, 1, 0, 0, 0, "C0", "Column 0", 0, 0, 0 },
    { 1, 1, 0, 1, 0, 0, "C1", "Column 1", 0, 0, 0 },
    { 1, 1, 0, 2, 0, 0, "C2", "Column 2", 0, 0, 0 },
    { 1, 1, 0, 3, 0, 0, "C3", "Column 3", 0, 0, 0 },
    { 1, 1, 0, 4, 0, 0, "C4", "Column 4", 0, 0, 0 },
    { 1, 1, 0, 5, 0, 0, "C5", "Column 5", 0, 0, 0 },
    { 1, 1, 0, 6, 0, 0, "C6", "Column 6", 0, 0, 0 },
    { 1, 1, 0, 7, 0, 0, "C7", "Column 7", 0, 0, 0 },
    { 1, 1, 0, 8, 0, 0, "C8", "Column 8", 0, 0, 0 },
    { 1, 1, 0, 9, 0, 0, "C9", "Column 9", 0, 0, 0 },
};

struct Setup {
    explicit Setup(bool dates)
    {
        format.SetFixedColumns({ kColumnRows, kColumns });
        QStringList titles;
        format.GetTitlesByCell(titles);
        for (int entry = 0; entry < kEntries; ++entry) {
            tw::display::CDspEntry* row = format.NewEntry(0);
            std::vector<QString> texts;
            for (int column = 0; column < kColumns; ++column) {
                texts.push_back(cellText(entry, column));
                row->SetCellText(column, texts.back());
            }
            format.AddEntry(row);
            cells.push_back(std::move(texts));
        }
        format.RebuildIndex();
        for (int t = 0; t < kTests; ++t) {
            alarm.SetTestFlags(t, tw::alarms::kTestDo | tw::alarms::kTestAll);
            for (int k = 0; k < 5; ++k)
                if (dates || k < 4)
                    alarm.AddCriterion(t, criterion(t, k));
        }
        alarm.BindColumns(2, titles, clock);
        // The plain loop's own copies of the bound values.
        for (int t = 0; t < kTests; ++t) {
            for (int k = 0; k < alarm.GetCriteriaCount(t); ++k) {
                const CCriterion& c = alarm.GetCriterion(t, k);
                plain.push_back({ c.GetValueType(), c.GetMatch(), c.GetColumns().front(), c.GetValue(),
                    c.GetValue().toLongLong() });
            }
        }
    }

    struct Comparison {
        std::uint32_t type;
        std::uint32_t match;
        std::uint32_t column;
        QString text;
        std::int64_t number;
    };

    FixedClock clock;
    tw::display::CDspBaseFormat format;
    CAlarmDefinition alarm;
    std::vector<std::vector<QString>> cells;
    std::vector<Comparison> plain;
};

std::uint32_t evaluateAll(Setup& setup)
{
    std::vector<std::uint32_t> counters;
    for (int i = 0; i < setup.format.GetEntryCount(); ++i)
        setup.alarm.EvaluateTests(*setup.format.GetEntry(i), counters);
    return counters[0];
}

// The same comparisons written out: every criterion's bound column's text
// through the same parsers, a test met when none failed.
std::uint32_t plainLoop(const Setup& setup)
{
    std::uint32_t met = 0;
    const qint64 now = kNow.toMSecsSinceEpoch();
    for (const std::vector<QString>& texts : setup.cells) {
        for (int t = 0; t < kTests; ++t) {
            bool all = true;
            for (int k = 0; k < 5; ++k) {
                const Setup::Comparison& c = setup.plain[std::size_t(t * 5 + k)];
                const QString& text = texts[std::size_t(c.column)];
                bool matched = false;
                if (c.type == tw::alarms::kValueText) {
                    matched = c.match == 1 ? tw::alarms::ContainsInLowered(text, c.text)
                                           : tw::alarms::EqualsLowered(text, c.text);
                } else if (c.type == tw::alarms::kValueNumber) {
                    const std::int64_t number = tw::text::ParseInteger64(
                        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
                    matched = c.match == 5 ? number > c.number : number < c.number;
                } else if (const std::optional<QDateTime> date = tw::ParseVariantDate(text)) {
                    const std::int64_t past = (now - date->toMSecsSinceEpoch()) / 1000;
                    matched = past > 0 && past > c.number;
                }
                all = all && matched;
            }
            met += all ? 1 : 0;
        }
    }
    return met;
}

void BM_EvaluateTests(benchmark::State& state)
{
    Setup setup(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluateAll(setup));
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_EvaluateTests)->Unit(benchmark::kMillisecond);

void BM_PlainComparisons(benchmark::State& state)
{
    Setup setup(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainLoop(setup));
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PlainComparisons)->Unit(benchmark::kMillisecond);

long SecondEvaluationAllocations()
{
    Setup setup(false);
    std::vector<std::uint32_t> counters;
    for (int i = 0; i < setup.format.GetEntryCount(); ++i)
        setup.alarm.EvaluateTests(*setup.format.GetEntry(i), counters);
    const tw::testsupport::AllocationCount count;
    for (int i = 0; i < setup.format.GetEntryCount(); ++i)
        setup.alarm.EvaluateTests(*setup.format.GetEntry(i), counters);
    return count.Count();
}

} // namespace alarm_evaluation_bench

int main(int argc, char** argv)
{
    const long second = alarm_evaluation_bench::SecondEvaluationAllocations();
    std::printf("Allocations while every entry is evaluated again without date criteria: %ld\n", second);
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_EvaluateTests", "BM_PlainComparisons", 1.5 },
    };
    const int result = tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
    return second == 0 ? result : 1;
}
