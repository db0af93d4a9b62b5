// An Events display taking 20,000 event replies, one event each, and one
// trim of its store to the newest 1,000, against the generic format's
// intake of the same cell texts (sixteen per event) as one custom-display
// reply of 20,000 entries. The replies and the reply lines are made before
// the runs; both sides start from an empty format.

#include "console/agentlinks/DisplayDataReply.h"
#include "console/base/Clock.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/display/CDspEventsFormat.h"
#include "console/display/CellPools.h"
#include "console/display/DspGenericFormat.h"
#include "platform/eventlog/EventRecordLayout.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <memory>
#include <vector>

namespace display_events_bench {

using tw::connections::CDisplayDataReply;

// Both benchmarks use this as their item count, so their reported rates compare per event.
constexpr int kEvents = 20000;
constexpr int kKept = 1000;
constexpr std::uint32_t kNow = 1700000000;

// A fixed moment, read in seconds without a time-zone look-up as the
// system clock reads it.
class BenchClock final : public tw::Clock {
public:
    QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(kNow); }
    qint64 nowSeconds() const override { return kNow; }
};

// Builds a reply from its index alone, so every run gets the same data. The fields repeat with
// different periods (types after 3, computers after 7, event ids after 40), which mixes their
// combinations.
std::unique_ptr<CDisplayDataReply> eventReply(int index)
{
    tw::eventlog::NewEvent event;
    // The times step back one second per event and start over after 5,000, so the replies do not
    // arrive in time order.
    event.timeGenerated = kNow - std::uint32_t(index % 5000);
    event.eventId = 7000 + std::uint32_t(index % 40);
    event.type = (index % 3 == 0) ? tw::eventlog::kWarning : tw::eventlog::kInformation;
    event.sourceName = "Service Control Manager";
    event.computerName = "NTSERVER" + std::to_string(index % 7);
    // The data is 0 to 8 bytes long; every ninth event, starting with index 0, has none.
    event.data = std::string(std::size_t(index % 9), char(index));
    auto reply = std::make_unique<CDisplayDataReply>();
    // Connections run from 0 to 3, in line with the agentCount of 4 in the contexts these replies
    // are taken with.
    reply->connection = std::uint32_t(index % 4);
    reply->timeSeconds = std::uint32_t(index % 5000);
    reply->category = QStringLiteral("None");
    reply->computer = QStringLiteral("ntserver.example");
    reply->eventLog = index % 2 == 0 ? QStringLiteral("System") : QStringLiteral("Application");
    reply->text = QStringLiteral("The service %1 entered the running state.\r\nSee the service log.").arg(index);
    reply->userName = QStringLiteral("NT AUTHORITY\\SYSTEM");
    // Record numbers start at 1, so the reply of index 0 carries record 1.
    const auto record = tw::eventlog::EncodeRecord(event, std::uint32_t(index + 1), event.timeGenerated);
    reply->data.assign(record->begin(), record->end());
    return reply;
}

struct Replies {
    Replies()
    {
        for (int i = 0; i < kEvents; ++i)
            events.push_back(eventReply(i));
    }
    std::vector<std::unique_ptr<CDisplayDataReply>> events;
};

const Replies& replies()
{
    // One set serves both the events benchmark and the making of the generic lines, so the two
    // sides work on the same events.
    static const Replies made;
    return made;
}

// The cells an Events entry of the reply holds, as a custom display's
// reply lines: the same texts, one field line each, then "@".
QStringList genericLines()
{
    static const BenchClock clock;
    tw::display::CDspEventsFormat format(clock);
    tw::display::DspReplyContext context;
    context.agentCount = 4;
    context.agentName = QStringLiteral("ntserver");
    QStringList lines;
    // Declared after the format, the lock is released before the format is destroyed.
    const tw::display::CellPoolLock lock;
    for (const auto& reply : replies().events) {
        format.NewData(context, reply.get());
        const tw::display::CDspEntry* entry = format.GetEntry(0);
        // The 17 cells get the codes CA to CQ, which must match the columns that BM_GenericIntake
        // defines.
        for (int cell = 0; cell < 17; ++cell)
            lines << QStringLiteral("C%1 : %2").arg(QChar(u'A' + cell)).arg(entry->GetCellText(cell));
        lines << QStringLiteral("@");
        // Dropping the entry just read leaves the store empty, so GetEntry(0) is the new entry on
        // each pass.
        format.TrimEvents(1);
    }
    return lines;
}

const QStringList& reply()
{
    // The lines are made once and kept, however often the benchmark function is entered.
    static const QStringList lines = genericLines();
    return lines;
}

void BM_EventReplies(benchmark::State& state)
{
    const BenchClock clock;
    tw::display::DspReplyContext context;
    context.agentCount = 4;
    context.agentName = QStringLiteral("ntserver");
    for (auto _ : state) {
        // A new format for each iteration keeps entries from piling up between runs; its
        // construction and destruction are part of the measured time.
        tw::display::CDspEventsFormat format(clock);
        const tw::display::CellPoolLock lock;
        for (const auto& event : replies().events)
            format.NewData(context, event.get());
        // The argument is the number of entries to drop, not to keep: 20,000 less 1,000 makes
        // 19,000.
        format.TrimEvents(format.GetEntryCount() - kKept);
        benchmark::DoNotOptimize(format.GetEntryCount());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_EventReplies)->Unit(benchmark::kMillisecond);

void BM_GenericIntake(benchmark::State& state)
{
    tw::customdisplay::CCusDspDef definition;
    for (int cell = 0; cell < 17; ++cell) {
        tw::customdisplay::CColumnDefn column;
        column.SetFieldCode(QStringLiteral("C%1").arg(QChar(u'A' + cell)));
        column.SetTitle(QStringLiteral("Column %1").arg(cell));
        column.SetDefault(1);
        definition.AddColumn(column);
    }
    tw::display::DspReplyContext context;
    context.agentCount = 1;
    context.agentName = QStringLiteral("ntserver");
    // Fetching the lines ahead of the loop keeps their making out of the measured time.
    const tw::display::DspReply lines { 0, reply() };
    for (auto _ : state) {
        tw::display::CDspGenericFormat format;
        // Each new format needs its columns and code map again, so this setup is measured along
        // with the intake.
        format.SetColumns(definition);
        format.BuildFieldCodeMap(definition);
        const tw::display::CellPoolLock lock;
        format.NewData(context, &lines);
        benchmark::DoNotOptimize(format.GetEntryCount());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_GenericIntake)->Unit(benchmark::kMillisecond);

} // namespace display_events_bench

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    // The names are plain strings that must equal those of the registered functions, so renaming a
    // benchmark means changing them here too.
    static constexpr BenchRatio kRatios[] = {
        { "BM_EventReplies", "BM_GenericIntake", 2.0,
            "the generic side parses texts the events side formats; both fill 20,000 entries" },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
