// Loading custom displays: the header scan of a file of 500 displays of
// 2,000 lines each, and the first full parse of one display of 20,000
// lines. Each is compared with a plain split of the same text into lines.

#include "console/customdisplay/CusDspList.h"

#include "common/text/BlockStringArray.h"
#include "console/base/Clock.h"
#include "console/connections/tests/CommsPreferencesHolder.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/IncludeFiles.h"
#include "console/scripts/IncludeResolver.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The number of lines the display's block takes in a file.
int blockLines(const CCusDspDef& display)
{
    QStringList block;
    qsizetype index = 0;
    display.WriteBlock(block, index);
    return int(index);
}

// A display block of `lines` lines: header, columns, options with fields,
// and agent scripts making up the rest, as the file writer lays them out.
CCusDspDef makeDisplay(int number, int lines)
{
    CCusDspDef display;
    display.SetTitle(QStringLiteral("Display %1").arg(number));
    display.SetFolder(QStringLiteral("{A}Folder %1").arg(number % 7));
    display.SetAccess({ QStringLiteral("Everyone:Read") });
    QStringList script;
    for (int i = 0; i < lines / 10; ++i)
        script.append(QStringLiteral("    my $value%1 = Quenra::GetValue(\"item %1\"); # line").arg(i));
    for (int c = 1; c <= 10; ++c) {
        customdisplay::CColumnDefn column;
        column.InitNumbered(c);
        display.AddColumn(column);
    }
    customdisplay::CMenuDefn menu;
    menu.SetTitle(QStringLiteral("Option"));
    menu.SetScriptNT(script);
    scripts::CInputField field;
    field.SetCode(QStringLiteral("AA"));
    menu.AddField(field);
    display.AddMenu(menu);
    display.AddMenu(menu);
    const int rest = std::max(0, lines - blockLines(display));
    QStringList agent;
    for (int i = 0; i < rest; ++i)
        agent.append(QStringLiteral("    print \"AA\\t$value%1\\n\"; # agent line").arg(i));
    display.SetMainScriptUNIX(agent.mid(0, rest / 2));
    display.SetMainScriptNT(agent.mid(rest / 2));
    return display;
}

// The lines of a file of `count` displays.
QStringList makeFile(CCusDspList& list, int count, int lines)
{
    for (int i = 0; i < count; ++i)
        list.Add(makeDisplay(i, lines));
    QStringList file;
    list.SerializeAll(file);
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
        const QStringList manyLines = makeFile(many, kDisplays, kDisplayLines);
        manyBuffer = toBuffer(manyLines);
        manyText = manyLines.join(QLatin1Char('\n')).toStdString();
        CCusDspList one(services, resolver);
        const QStringList large = makeFile(one, 1, kLargeLines);
        CCusDspList parsed(services, resolver);
        parsed.ParseLines(nullptr, large);
        largeEntry = parsed.GetAt(0);
        largeText = largeEntry.GetRawText();
    }

    connections::testing::CommsPreferencesHolder comms;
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
