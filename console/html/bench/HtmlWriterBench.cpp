// Composing a page from 10,000 lines of the line mark-up (headings, text,
// code and table rows with alignment markers, with contents and numbered
// headings) beside a plain join of the same texts.

#include "console/html/CHtmlWriter.h"

#include "testing/BenchRatios.h"
#include "testing/TempFolder.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

using tw::html::CHtmlWriter;
using namespace Qt::StringLiterals;

constexpr int kLines = 10000;

// The lambda runs on the first call; later calls return the same list, so building it is not part
// of each round.
const QStringList& markup()
{
    static const QStringList lines = [] {
        QStringList result;
        result.reserve(kLines);
        for (int i = 0; result.size() < kLines; ++i) {
            const QString n = QString::number(i);
            switch (i % 10) {
            case 0:
                result << (i % 50 == 0 ? u"{H1}Chapter "_s : u"{H2}Part "_s) + n;
                break;
            case 1:
            case 2:
            case 3:
                result << u"{TX}Agent alpha-"_s + n + u" answered within the interval."_s;
                break;
            case 4:
            case 5:
                result << u"{CO}$result{"_s + n + u"} = GetOSVersion();"_s;
                break;
            default:
                // The right marker holds for the number and the server name until the left marker
                // before "running" takes over.
                result << u"{TB}{{TABLE_ALIGN_RIGHT}}"_s + n + u"\tserver-"_s + n + u"\t{{TABLE_ALIGN_LEFT}}running"_s;
                break;
            }
        }
        return result;
    }();
    return lines;
}

const tw::html::HtmlPageContext& context()
{
    // The folder is declared before the context because the lambda reads its path, and as a static
    // it lasts until the program ends.
    static const tw::testsupport::TempFolder folder { "tw-html-bench" };
    static const tw::html::HtmlPageContext value = [] {
        tw::html::HtmlPageContext c;
        c.product = u"Tarnwell"_s;
        c.reseller = u"QUENRA"_s;
        c.styleSheetsFolder = QString::fromStdString(folder.path().string()) + u'/';
        c.variousFolder = c.styleSheetsFolder;
        return c;
    }();
    return value;
}

void BM_ComposeMarkupPage(benchmark::State& state)
{
    for (auto _ : state) {
        // A new writer in each round starts without lines, so the rounds do equal work.
        CHtmlWriter writer(context());
        writer.AddMarkup(markup(), QString());
        QStringList page;
        // The two flags ask for the contents and for numbered headings; the empty strings mean no
        // cover title and no cover file.
        writer.WriteHead(page, true, true, QString(), QString());
        benchmark::DoNotOptimize(page.join(u"\r\n"_s));
    }
    // With the line count as items, the report shows lines per second.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ComposeMarkupPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JoinMarkupTexts(benchmark::State& state)
{
    for (auto _ : state) {
        QStringList texts;
        texts.reserve(kLines);
        // Drops the four characters of a tag such as "{TX}"; the alignment markers of table rows
        // stay in the text.
        for (const QString& line : markup())
            texts << line.mid(4);
        benchmark::DoNotOptimize(texts.join(u"\r\n"_s));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_JoinMarkupTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_ComposeMarkupPage/real_time", "BM_JoinMarkupTexts/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
