// 1,000 entry alarms raised by CAlarmProcessor::RaiseForEntry and completed
// by OnAlarmReturn (the alarms thread's step run inline, the alarm asking
// for no action) into a processor that holds 10,000 outstanding alarms,
// then all 11,000 cancelled by number; beside a plain loop that builds the
// same texts and keys with the same builders, keeps the same records in a
// vector with hashes by key and by number, and removes them by number. The
// 10,000 are recorded before the clock runs, for both. The goal is at most
// 1.5 times the plain loop.

#include "console/alarms/AlarmProcessor.h"
#include "console/alarms/AlarmQueue.h"
#include "console/alarms/tests/AlarmProcessorBed.h"
#include "console/archive/ArchiveNotice.h"
#include "console/archive/CODBCArchive.h"
#include "console/archive/CODBCLookup.h"
#include "console/core/EventLogSink.h"
#include "console/core/ProgramFolders.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumnTable.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/settings/CPrefs.h"

#include "platform/sound/SoundPlayer.h"
#include "testing/BenchRatios.h"

#include <QCoreApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include <vector>

namespace alarm_processor_bench {

using tw::alarms::CAlarmDefinition;
using tw::alarms::CAlarmProcessor;
using tw::alarms::COutstandingAlarm;
using tw::alarms::CRaisedAlarm;

constexpr int kHeld = 10000;
constexpr int kRaised = 1000;
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0, 0));

// Time stands still, so the plain loop's raise time and the processor's clock agree in each run.
class FixedClock final : public tw::Clock {
public:
    QDateTime now() const override { return kNow; }
};

// Drops what it is given and reports success, which keeps the cost of a real event log out of the
// measurement.
class NoEvents final : public tw::tools::EventLogSink {
public:
    QString SourceName() const override { return QStringLiteral("Bench"); }
    tw::Status Write(const tw::tools::EventEntry&) override { return tw::Status::ok(); }
};

class NoSound final : public tw::sound::SoundPlayer {
public:
    void PlaySoundFile(const QString&) override { }
};

// The alarms thread's step inline: the alarm asks for no slow action, and
// comes back at once.
class InlineReturn final : public tw::alarms::AlarmQueue {
public:
    // Must be set before the first alarm is queued, as QueueAlarm uses it unchecked.
    CAlarmProcessor* processor = nullptr;
    void QueueAlarm(quint32, std::unique_ptr<CRaisedAlarm> raised) override
    {
        processor->OnAlarmReturn(std::move(raised));
    }
};

// The agent (the key, cell 0) and a status (cell 1).
constexpr tw::display::DspColumnTableRow kColumns[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Server", 0, 0, 0 },
    { 1, 1, 0, 1, 0, 0, "ST", "Status", 0, 0, 0 },
};

// What both benchmarks share: the same alarm and the same 11,000 entries, so that their times can
// be compared.
struct Setup {
    Setup()
    {
        folders.Init();
        format.SetFixedColumns({ kColumns, 2 });
        format.SetDisplayId(1);
        // Each entry gets its own server name, which keeps the alarm texts distinct so that
        // entries are not taken for repeats of one another. Entry 13, for example, is "server13"
        // with the figure 93 in its status.
        for (int i = 0; i < kHeld + kRaised; ++i) {
            tw::display::CDspEntry* entry = format.NewEntry(0);
            entry->SetCellText(0, QStringLiteral("server%1").arg(i));
            entry->SetCellText(1, QStringLiteral("disk %1%% full").arg(90 + i % 10));
            format.AddEntry(entry);
        }
        format.RebuildIndex();
        alarm.InitNew(QStringLiteral("ann"), kNow);
        alarm.SetTitle(QStringLiteral("Disk"));
        alarm.SetRepeats(0);
        alarm.SetDescription({ QStringLiteral("A disk is nearly full."), QStringLiteral("Make room.") });
    }

    // The order of the members matters: `notice` is built from `receivers`, and `archive` from
    // `lookup`, `folders`, `clock` and `notice`, so these have to be declared first.
    FixedClock clock;
    tw::settings::CPrefs prefs;
    tw::CProgramFolders folders;
    tw::shell::ReceiverRegistry receivers;
    tw::archive::ArchiveNotice notice { receivers };
    tw::archive::CODBCLookup lookup;
    tw::archive::CODBCArchive archive { lookup, folders, { clock, notice, {} }, {} };
    NoEvents events;
    NoSound sound;
    tw::alarms::test::RecordingWindows windows;
    tw::display::CDspBaseFormat format;
    CAlarmDefinition alarm;
};

void BM_RaiseCompleteCancel(benchmark::State& state)
{
    Setup setup;
    // The two callbacks answer with no agent definition and a default link environment.
    CAlarmProcessor processor({ setup.clock, setup.prefs, setup.folders, setup.archive, setup.events, setup.sound,
        [](const QString&) { return std::optional<tw::connections::CAgentDefinition>(); },
        [] { return tw::connections::LinkEnvironment(); } });
    InlineReturn queue;
    queue.processor = &processor;
    processor.SetWindows(&setup.windows);
    processor.SetQueue(&queue);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kHeld; ++i)
            processor.RaiseForEntry(setup.alarm, setup.format, *setup.format.GetEntry(i));
        state.ResumeTiming();
        for (int i = kHeld; i < kHeld + kRaised; ++i)
            processor.RaiseForEntry(setup.alarm, setup.format, *setup.format.GetEntry(i));
        // The numbers are gathered before cancelling, so the loop does not walk the outstanding
        // alarms while they are being removed. Gathering them is part of the measured time.
        QList<quint32> numbers;
        for (const COutstandingAlarm& record : processor.GetOutstandingAlarms())
            numbers.append(record.sequenceNumber);
        processor.CancelAlarms(numbers, false);
        benchmark::DoNotOptimize(processor.GetOutstandingCount());
    }
    // The queue was declared after the processor and is destroyed before it, so it is detached
    // while both still exist.
    processor.SetQueue(nullptr);
    processor.SetWindows(nullptr);
    // Counts the 1,000 timed raises, although the measured time also covers cancelling 11,000
    // alarms; the time per item therefore includes eleven cancellations.
    state.SetItemsProcessed(state.iterations() * kRaised);
}
BENCHMARK(BM_RaiseCompleteCancel)->Unit(benchmark::kMillisecond);

// The same texts, keys and records, kept in a vector with hashes by key and
// by number, and removed by number.
struct PlainList {
    // Builds the texts first and looks for a duplicate afterwards, so a repeated key costs the
    // full text work but adds no record. The key covers the alarm's summary and the key details of
    // the entry, joined as lines.
    void Add(
        const CAlarmDefinition& alarm, const tw::display::CDspBaseFormat& format, const tw::display::CDspEntry& entry)
    {
        const tw::alarms::RaisedEntry copy = tw::alarms::RaisedEntry::Of(format, entry);
        QStringList alarmText;
        QStringList alarmTabs;
        QStringList entryText;
        QStringList entryTabs;
        QStringList keyDetails;
        CAlarmProcessor::BuildAlarmSummary(alarm, false, alarmText);
        CAlarmProcessor::BuildAlarmSummary(alarm, true, alarmTabs);
        CAlarmProcessor::BuildEntryDetails(copy, false, false, entryText);
        CAlarmProcessor::BuildEntryDetails(copy, true, false, entryTabs);
        CAlarmProcessor::BuildEntryDetails(copy, false, true, keyDetails);
        const quint32 key = CAlarmProcessor::AlarmKey((alarmText + keyDetails).join(QStringLiteral("\r\n")));
        // Nothing else reads the tabbed texts; this keeps the optimizer from dropping the work of
        // building them.
        benchmark::DoNotOptimize(alarmTabs);
        benchmark::DoNotOptimize(entryTabs);
        if (byKey.contains(key))
            return;
        COutstandingAlarm record;
        record.autoCancel = alarm.GetAutoCancel();
        record.level = alarm.GetLevel();
        record.title = alarm.GetTitle();
        record.description = alarm.GetDescription();
        record.alarmKey = key;
        record.entryKey = CAlarmProcessor::BuildEntryKey(&copy);
        record.agentName = copy.Agent();
        record.entryText = entryText;
        // The same display number that Setup gives the format.
        record.displayId = 1;
        record.sequenceNumber = ++last;
        record.raiseTime = kNow.toSecsSinceEpoch();
        byKey.insert(key, record.sequenceNumber);
        // The size before push_back is the index the new record is about to get.
        byNumber.insert(record.sequenceNumber, records.size());
        records.push_back(std::move(record));
    }
    // Removes without shifting the vector: the last record moves into the gap and its index is
    // corrected. With numbers 1, 2 and 3 at indexes 0, 1 and 2, removing 1 puts 3 at index 0 and
    // shortens the vector to two. The order of the records is not kept. An unknown number is
    // ignored.
    void Remove(quint32 number)
    {
        const auto found = byNumber.constFind(number);
        if (found == byNumber.constEnd())
            return;
        // Copied out before the erase below, which invalidates `found`. The key is likewise
        // removed before the record that holds it is overwritten.
        const std::size_t at = *found;
        byKey.remove(records[at].alarmKey);
        byNumber.erase(found);
        // Skipped for the last record, which would otherwise be moved onto itself and put back
        // into `byNumber`.
        if (at + 1 != records.size()) {
            records[at] = std::move(records.back());
            byNumber[records[at].sequenceNumber] = at;
        }
        records.pop_back();
    }

    std::vector<COutstandingAlarm> records;
    // Leads from alarm key to sequence number, while `byNumber` leads from sequence number to
    // index in `records`. Add and Remove must change all three together.
    QHash<quint32, quint32> byKey;
    QHash<quint32, std::size_t> byNumber;
    quint32 last = 0;
};

void BM_PlainTextsAndRecords(benchmark::State& state)
{
    Setup setup;
    // Lives across the iterations, each of which empties it again. The numbering goes on, so the
    // second iteration starts at 11,001.
    PlainList list;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kHeld; ++i)
            list.Add(setup.alarm, setup.format, *setup.format.GetEntry(i));
        state.ResumeTiming();
        for (int i = kHeld; i < kHeld + kRaised; ++i)
            list.Add(setup.alarm, setup.format, *setup.format.GetEntry(i));
        // A separate list is needed because Remove reorders and shrinks `records`.
        QList<quint32> numbers;
        for (const COutstandingAlarm& record : list.records)
            numbers.append(record.sequenceNumber);
        for (const quint32 number : numbers)
            list.Remove(number);
        benchmark::DoNotOptimize(list.records.size());
    }
    state.SetItemsProcessed(state.iterations() * kRaised);
}
BENCHMARK(BM_PlainTextsAndRecords)->Unit(benchmark::kMillisecond);

} // namespace alarm_processor_bench

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    using tw::testsupport::BenchRatio;
    // The names must match the benchmark functions, since BENCHMARK registers each under its
    // function's name. At 1.5, a plain loop of 100 ms allows the processor 150 ms.
    static constexpr BenchRatio kRatios[] = {
        { "BM_RaiseCompleteCancel", "BM_PlainTextsAndRecords", 1.5,
            "the plain loop copies no definition and sends nothing to a window" },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
