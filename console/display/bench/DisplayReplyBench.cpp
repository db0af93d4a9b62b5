// A custom display's reply of 10,000 entries (ten field lines of up to 23
// characters and "@" each) read into entries and cells, against a plain split
// of the same text into lines and field values as standard strings. Before
// the runs, a counting allocator checks that a second identical reply
// allocates nothing: entries, cell blocks and the parse state are reused.

#include "console/customdisplay/CusDspDef.h"
#include "console/display/CellPools.h"
#include "console/display/DspGenericFormat.h"
#include "testing/AllocationCount.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace display_reply_bench {

// Each entry is ten field lines and one "@" line, so the reply is 110,000 lines, plus an empty
// last string when it is split, because the text ends in a newline.
constexpr int kEntries = 10000;
constexpr int kFields = 10;

// Gives "AA" for field 0 up to "AJ" for field 9. The codes must stay two characters long, because
// the plain split looks for the space and colon at positions 2 and 3.
QString code(int field)
{
    return QString(QChar(u'A')) + QChar(char16_t(u'A' + field));
}

QString replyText()
{
    QString text;
    for (int entry = 0; entry < kEntries; ++entry) {
        for (int field = 0; field < kFields; ++field) {
            // Lengths run from 1 to 23, and leftJustified both cuts and pads to them. In entry 0,
            // field 1 gets 14 and holds "value 0 of the", while field 7 gets 23 and ends in three
            // dots.
            const int length = 1 + (entry * 7 + field * 13) % 23;
            text += code(field) + QStringLiteral(" : ")
                + QStringLiteral("value %1 of the entry").arg(entry).leftJustified(length, u'.', true) + u'\n';
        }
        text += QStringLiteral("@\n");
    }
    return text;
}

const QString& reply()
{
    // Built on the first call, which main makes through SecondReplyAllocations before the
    // benchmarks run, so making the text is not timed.
    static const QString text = replyText();
    return text;
}

struct Display {
    Display()
    {
        // The columns take their codes from the same code() as the reply text, so each field line
        // finds a column of the definition.
        for (int field = 0; field < kFields; ++field) {
            tw::customdisplay::CColumnDefn column;
            column.SetFieldCode(code(field));
            column.SetTitle(QStringLiteral("Column %1").arg(field));
            column.SetDefault(1);
            definition.AddColumn(column);
        }
        format.SetColumns(definition);
        format.BuildFieldCodeMap(definition);
        context.agentName = QStringLiteral("server1");
        context.agentCount = 1;
    }

    void Read(const tw::display::DspReply& lines)
    {
        const tw::display::CellPoolLock lock;
        format.NewData(context, &lines);
    }

    tw::customdisplay::CCusDspDef definition;
    tw::display::CDspGenericFormat format;
    tw::display::DspReplyContext context;
};

void BM_ReplyIntoCells(benchmark::State& state)
{
    Display display;
    for (auto _ : state) {
        // The split is inside the timed loop on purpose: the plain benchmark also starts each
        // round from one unsplit text.
        const tw::display::DspReply lines { 0, reply().split(u'\n') };
        display.Read(lines);
        benchmark::DoNotOptimize(display.format.GetEntryCount());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReplyIntoCells)->Unit(benchmark::kMillisecond);

void BM_PlainSplit(benchmark::State& state)
{
    const std::u16string text = reply().toStdU16String();
    for (auto _ : state) {
        std::vector<std::u16string> lines;
        std::vector<std::u16string> values;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(u'\n', start);
            if (end == std::u16string::npos)
                end = text.size();
            lines.emplace_back(text, start, end - start);
            // The reference holds until the next emplace_back on lines, which comes only in the
            // next round.
            const std::u16string& line = lines.back();
            // For "AB : value" the value starts at 5. An "@" line is too short and gives a line
            // but no value.
            if (line.size() >= 4 && line[2] == u' ' && line[3] == u':')
                values.emplace_back(line, line.size() > 4 && line[4] == u' ' ? 5 : 4);
            start = end + 1;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond);

// The allocations of a second identical reply.
long SecondReplyAllocations()
{
    Display display;
    // Lines are split before the count starts, and the first Read has already grown the pools, so
    // the count covers the second Read alone.
    const tw::display::DspReply lines { 0, reply().split(u'\n') };
    display.Read(lines);
    const tw::testsupport::AllocationCount count;
    display.Read(lines);
    return count.Count();
}

} // namespace display_reply_bench

int main(int argc, char** argv)
{
    const long second = display_reply_bench::SecondReplyAllocations();
    std::printf("Allocations while a second identical reply is read: %ld\n", second);
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_ReplyIntoCells", "BM_PlainSplit", 2.0 },
    };
    const int result = tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
    // An allocation in the second read fails the run even when the benchmarks themselves succeed.
    return second == 0 ? result : 1;
}
