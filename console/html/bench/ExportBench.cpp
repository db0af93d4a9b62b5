// Exporting a 100,000-row model of 10 columns in the bordered single-column
// layout, against a plain join of the same texts read from the same model.

#include "console/html/DisplayIconLookup.h"
#include "console/html/ExportLayouts.h"
#include "console/html/ExportSources.h"

#include "testing/BenchRatios.h"

#include <QAbstractTableModel>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

// The texts are made in the constructor, so that data() costs a list lookup and a shared string
// inside the timed loops.
class SampleModel final : public QAbstractTableModel {
public:
    SampleModel()
    {
        // The cast widens before the multiplication. Cells lie row by row: row 2, column 3 is at 2
        // * 10 + 3 = 23.
        m_cells.reserve(qsizetype(kRows) * kColumns);
        // The repeat count runs through 1, 2 and 3, so the texts differ in length: row 1, column 1
        // holds "r1c1" three times.
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                m_cells << QStringLiteral("r%1c%2").arg(row).arg(column).repeated(1 + (row + column) % 3);
    }
    // A table has no child rows, so a valid parent must give 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_cells[qsizetype(index.row()) * kColumns + index.column()])
                                       : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        // Even columns answer left and odd ones right, so both alignments occur in the table.
        if (role == Qt::TextAlignmentRole)
            return section % 2 == 0 ? int(Qt::AlignLeft) : int(Qt::AlignRight);
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Column %1").arg(section)) : QVariant();
    }

private:
    QStringList m_cells;
};

// A function-local static is built on the first call and shared by both benchmarks, so the million
// texts are made once.
const SampleModel& Model()
{
    static const SampleModel model;
    return model;
}

void BM_ExportLayout0(benchmark::State& state)
{
    // The model is built before the clock starts, as for the baseline.
    const SampleModel& model = Model();
    const tw::html::NoDisplayIcons icons;
    for (auto _ : state) {
        // Reading the model belongs to the timed work here, as it does in the baseline.
        const QStringList lines = tw::html::BuildTableLines(
            tw::html::TableFromModel(model, nullptr, icons), tw::html::kSingleColumnBorder, false);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_ExportLayout0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainJoin(benchmark::State& state)
{
    const SampleModel& model = Model();
    for (auto _ : state) {
        QStringList lines;
        lines.reserve(kRows);
        for (int row = 0; row < kRows; ++row) {
            QStringList cells;
            for (int column = 0; column < kColumns; ++column)
                cells << model.data(model.index(row, column), Qt::DisplayRole).toString();
            lines << cells.join(QStringLiteral(" | "));
        }
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_PlainJoin)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The names are the reported ones: UseRealTime() adds "/real_time". Renaming a benchmark means
    // changing its name here too.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_ExportLayout0/real_time", "BM_PlainJoin/real_time", 3.0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
