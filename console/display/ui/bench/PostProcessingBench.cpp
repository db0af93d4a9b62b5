// The post-processing of one 10,000-line agent reply: the display's script
// built around the definition's code (LoadInputArray), queued on the
// console's Perl thread, run by real perl and its result taken back on this
// thread. The baseline queues, on the same thread, a local Perl run of a
// two-line script that reads the same lines from its data file into an
// array, and takes its result back the same way.

#include "console/alarms/CBackgroundProcessingThread.h"
#include "console/alarms/CBackgroundWorkItem.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/display/DspScriptBuilder.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/scripts/tests/PerlLauncherOnPath.h"
#include "console/scripts/tests/ScriptTestContext.h"
#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tw;

constexpr int kLines = 10'000;

// What the Perl thread posts back: the result of each run.
class ResultWindow final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != shell::MessageRegistry::type(shell::RegisteredMessage::DisplayData))
            return QObject::event(event);
        auto* posted = static_cast<shell::RegisteredMessageEvent*>(event);
        result.reset(dynamic_cast<alarms::CPerlRunResult*>(posted->takeRecord().release()));
        loop.quit();
        return true;
    }

    std::unique_ptr<alarms::CPerlRunResult> result;
    QEventLoop loop;
};

struct Setting {
    Setting()
    {
        context.inputs.tempFolder = perl.TempFolder();
        window.id = receivers.add(&window.object);
        if (!thread.StartThread())
            std::abort();
        definition.SetTitle(QStringLiteral("Disks"));
        definition.SetPostScript({ QStringLiteral("LoadInputArray();") });
        for (int i = 0; i < kLines; ++i)
            reply << QStringLiteral("NA : entry %1 of the reply, with a few words").arg(i);
    }

    // Queues the script, then waits for its result: its output lines.
    QStringList Run(alarms::CBackgroundWorkItem::PerlScript script)
    {
        thread.QueuePerl(window.id, shell::RegisteredMessage::DisplayData, 1, std::move(script));
        window.object.loop.exec();
        if (!window.object.result || !window.object.result->GetErrors().isEmpty())
            std::abort();
        return window.object.result->GetOutput();
    }

    scripts::test::PerlLauncherOnPath perl;
    scripts::test::ScriptTestContext context;
    shell::ReceiverRegistry receivers;
    struct {
        ResultWindow object;
        quint32 id = 0;
    } window;
    alarms::CBackgroundProcessingThread thread { { receivers, context.context } };
    customdisplay::CCusDspDef definition;
    QStringList reply;
};

Setting& setting()
{
    static Setting made;
    return made;
}

void BM_PostProcessing(benchmark::State& state)
{
    Setting& s = setting();
    const display::DspScriptFacts facts { s.definition, 3, 7, { QStringLiteral("my $INPUT_SV = \"agent1\";") },
        { { QStringLiteral("agent1"), true, {} } } };
    for (auto _ : state) {
        alarms::CBackgroundWorkItem::PerlScript script;
        script.title = s.definition.GetTitle();
        script.captionSuffix = QStringLiteral("agent1: Post-processing");
        script.scriptLines = display::BuildPostProcessingScript(s.context.context, facts,
            { QStringLiteral("agent1"), QStringLiteral("UNIX"), QStringLiteral("Linux"), s.reply }, {});
        benchmark::DoNotOptimize(s.Run(std::move(script)));
    }
}
BENCHMARK(BM_PostProcessing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PerlReadsTheLines(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state) {
        alarms::CBackgroundWorkItem::PerlScript script;
        script.title = s.definition.GetTitle();
        script.scriptLines = { QStringLiteral("(my $data = $0) =~ s/Script\\.pl$/Data.txt/;"),
            QStringLiteral("open(my $f, '<', $data) or die; my @lines = <$f>;") };
        script.dataLines = s.reply;
        benchmark::DoNotOptimize(s.Run(std::move(script)));
    }
}
BENCHMARK(BM_PerlReadsTheLines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_PostProcessing/real_time", "BM_PerlReadsTheLines/real_time", 1.5,
            "the display adds its header and writes the lines into the script file" },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
