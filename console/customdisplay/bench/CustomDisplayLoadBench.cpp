// Loading custom displays: the header scan of a file of 500 displays of
// 2,000 lines each, and the first full parse of one display of 20,000
// lines. Each is compared with a plain split of the same text into lines.

#include "console/customdisplay/CusDspList.h"

#include "common/text/BlockStringArray.h"
#include "console/base/Clock.h"
#include "console/connections/CommsSettings.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/IncludeFiles.h"
#include "console/scripts/IncludeResolver.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tw;
using customdisplay::CCusDspDef;
using customdisplay::CCusDspList;

constexpr int kDisplays = 500;
constexpr int kDisplayLines = 2000;
constexpr int kLargeLines = 20000;

// A display block of about `lines` lines: header, scripts, columns and
// options with fields, as the file writer lays them out.
CCusDspDef makeDisplay(int number, int lines)
{
    CCusDspDef display;
    display.SetTitle(QStringLiteral("Display %1").arg(number));
    display.SetFolder(QStringLiteral("{A}Folder %1").arg(number % 7));
    display.SetAccess({ QStringLiteral("Everyone:Read") });
    QStringList script;
    for (int i = 0; i < lines / 4; ++i)
        script.append(QStringLiteral("    my $value%1 = Quenra::GetValue(\"item %1\"); # line").arg(i));
    display.SetMainScriptNT(script);
    display.SetMainScriptUNIX(script);
    for (int c = 1; c <= 10; ++c) {
        customdisplay::CColumnDefn column;
        column.InitNumbered(c);
        display.AddColumn(column);
    }
    customdisplay::CMenuDefn menu;
    menu.SetTitle(QStringLiteral("Option"));
    menu.SetScriptNT(script.mid(0, lines / 8));
    scripts::CInputField field;
    field.SetCode(QStringLiteral("AA"));
    menu.AddField(field);
    display.AddMenu(menu);
    display.AddMenu(menu);
    return display;
}

// The lines of a file of `count` displays.
QStringList makeFile(CCusDspList& list, int count, int lines)
{
    for (int i = 0; i < count; ++i)
        list.Add(makeDisplay(i, lines));
    QStringList file;
    list.BuildFile(file);
    return file;
}

text::CBlockStringArray toBuffer(const QStringList& lines)
{
    text::CStringArrayEx strings;
    for (const QString& line : lines)
        strings.push_back(line.toStdString());
    text::CBlockStringArray buffer;
    buffer.SetArray(strings);
    return buffer;
}

// What the benchmarks share: services without a server, and the two texts.
struct Fixture {
    Fixture()
    {
        CCusDspList many(services, resolver);
        manyBuffer = toBuffer(makeFile(many, kDisplays, kDisplayLines));
        manyText = manyBuffer.Join("\n");
        CCusDspList one(services, resolver);
        const QStringList large = makeFile(one, 1, kLargeLines);
        CCusDspList parsed(services, resolver);
        parsed.LoadFromLines(nullptr, large);
        largeEntry = parsed.GetAt(0);
        largeText = largeEntry.GetRawText();
    }

    connections::CommsSettings comms;
    definitions::CDefinitionServices services { systemClock(), comms };
    definitions::CIncludeFiles files { services };
    scripts::CIncludeResolver resolver { files };
    text::CBlockStringArray manyBuffer;
    std::string manyText;
    CCusDspDef largeEntry;
    QByteArray largeText;
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_ParseFileHeaders(benchmark::State& state)
{
    Fixture& f = fixture();
    CCusDspList list(f.services, f.resolver);
    for (auto _ : state) {
        list.ParseLines(nullptr, f.manyBuffer);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.counters["lines"] = double(f.manyBuffer.GetCount());
}

// Baseline: the same text cut into lines, each copied once.
void BM_SplitFileText(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        std::vector<std::string> lines;
        std::string_view rest = f.manyText;
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            lines.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_FirstLoadFull(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        CCusDspDef display(f.largeEntry);
        display.LoadFull();
        benchmark::DoNotOptimize(display.GetMenuCount());
    }
    state.counters["lines"] = double(f.largeText.count('\n'));
}

// Baseline: the entry's text decoded and split into lines, as the first
// step of LoadFull does.
void BM_SplitDisplayText(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const QStringList lines = QString::fromUtf8(f.largeText).split(QLatin1Char('\n'));
        benchmark::DoNotOptimize(lines.size());
    }
}

BENCHMARK(BM_ParseFileHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitFileText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoadFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitDisplayText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_ParseFileHeaders", "BM_SplitFileText", 0 },
        { "BM_FirstLoadFull", "BM_SplitDisplayText", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
