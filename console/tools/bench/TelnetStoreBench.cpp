// The telnet client store's file round trip (1,000 definitions of 20
// dialogue lines written and read back) against the encryption and
// decryption of the same dialogue lines alone, which the round trip
// contains: the store may take at most twice their time.

#include "console/tools/StoredSecret.h"
#include "console/tools/TelnetDefList.h"

#include "common/net/HexValueCodec.h"
#include "console/definitions/tests/FixedServices.h"

#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDefinitions = 1000;
constexpr int kDialogueLines = 20;

// Prompts stand on even lines and replies on odd ones. The definition and line numbers go into the
// text, so that no two lines of the benchmark are alike.
QStringList Dialogue(int definition)
{
    QStringList lines;
    for (int line = 0; line < kDialogueLines; ++line) {
        lines << (line % 2 == 0 ? QStringLiteral("#Prompt         host%1 login %2:").arg(definition).arg(line)
                                : QStringLiteral("#Reply          answer %1 to %2").arg(line).arg(definition));
    }
    return lines;
}

void BM_TelnetStoreRoundTrip(benchmark::State& state)
{
    tw::definitions::test::FixedServices fixed;
    const tw::SealedSecret secret;
    tw::tools::CTelnetDefList list(fixed.Services(), secret);
    for (int i = 0; i < kDefinitions; ++i) {
        tw::tools::CTelnetDef definition;
        definition.SetTitle(QStringLiteral("Host %1").arg(i));
        // Spreads the index over two address parts: 300 gives 10.0.1.44.
        definition.SetAddress(QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256));
        definition.SetUserName(QStringLiteral("operator"));
        definition.SetDialogue(Dialogue(i));
        list.Add(definition);
    }
    tw::tools::CTelnetDefList read(fixed.Services(), secret);
    // Only writing and reading are timed; the thousand definitions are built once before the loop.
    for (auto _ : state) {
        QStringList lines;
        list.SerializeAll(lines);
        read.ParseLines(nullptr, lines);
        benchmark::DoNotOptimize(read.GetCount());
    }
}
BENCHMARK(BM_TelnetStoreRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HexLinesRoundTrip(benchmark::State& state)
{
    tw::text::CStringArrayEx all;
    for (int i = 0; i < kDefinitions; ++i) {
        for (const QString& line : Dialogue(i))
            all.push_back(line.toStdString());
    }
    // The key text is the one the store uses by default, so both benchmarks encrypt under the same
    // key.
    const std::string key = tw::tools::kDefaultSecretKey;
    for (auto _ : state) {
        // The codec works in place, so each pass needs its own plain copy; the copying is part of
        // the measured time.
        tw::text::CStringArrayEx lines = all;
        tw::text::EncryptHexLines(lines, key);
        tw::text::DecryptHexLines(lines, key);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_HexLinesRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    // The names must match the registered benchmarks, to which UseRealTime adds "/real_time". With
    // a limit of 2.0, 50 ms for the hex lines allow the store 100 ms.
    static constexpr BenchRatio kRatios[] = {
        { "BM_TelnetStoreRoundTrip/real_time", "BM_HexLinesRoundTrip/real_time", 2.0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
