// The engine against std::regex and PCRE2 (16-bit library, interpreter and
// JIT) on the same patterns and subjects: a literal search through a long
// text, alternatives, log lines with captures, and a pattern that
// backtracks heavily. After the runs it prints, per workload, our time
// divided by each baseline's (below 1: ours is faster); on a busy machine
// run it with --benchmark_repetitions=N to compare medians.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "console/core/regex/RegExpMatchState.h"
#include "console/core/regex/RegExpPattern.h"
#include "platform/codec/TextCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

enum class Load { Literal, Alternation, LogLine, Backtracking };
// The spelling must match the macro arguments at the end of the file: Finalize() builds run names
// such as "BM_Tarnwell/Literal" from it, and a name that differs would print "-".
const char* const kLoadNames[] = { "Literal", "Alternation", "LogLine", "Backtracking" };
// With "BM_" in front these are the benchmark functions' names; their order must follow the column
// heads in Finalize().
const char* const kBaselines[] = { "StdRegex", "Pcre2", "Pcre2Jit" };

struct Workload {
    std::string pattern;
    std::vector<std::string> subjects; // each searched once per iteration
    bool matches; // whether every subject matches, else none does
};

// Appends whole phrases until the size is reached, so the text overshoots a little: 64 KiB takes
// 852 copies of the 77 characters, 65604 in all. The tail follows, and it holds the only match, so
// a search has to cross the whole text.
std::string Prose(std::size_t bytes, const std::string& tail)
{
    const std::string words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor ";
    std::string text;
    while (text.size() < bytes)
        text += words;
    return text + tail;
}

std::vector<std::string> LogLines()
{
    const char* levels[] = { "INFO", "WARN", "ERROR", "DEBUG" };
    std::vector<std::string> lines;
    // The offsets of 10 keep the day (10 to 29), minute (10 to 59) and second (10 to 58) at two
    // digits, as the pattern's \d{2} groups require.
    for (int i = 0; i < 1000; ++i) {
        lines.push_back("2024-03-" + std::to_string(10 + i % 20) + " 12:" + std::to_string(10 + i % 50) + ":"
            + std::to_string(10 + i % 49) + " [" + levels[i % 4] + "] worker" + std::to_string(i % 7) + ": request "
            + std::to_string(i) + " served in " + std::to_string(i % 97) + " ms");
    }
    return lines;
}

// The workloads are built on the first call and then shared by reference, so the engines run on
// the same data.
const Workload& Get(Load load)
{
    static const Workload literal { "needle", { Prose(64 * 1024, "needle") }, true };
    static const Workload alternation { "error|warning|fatal|panic|critical", { Prose(64 * 1024, "panic") }, true };
    static const Workload logLine { R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) \[(\w+)\] (\w+): (.*)$)",
        LogLines(), true };
    // Fails after trying every way to split the run of "a" (the "b" keeps PCRE2 from giving up at once).
    static const Workload backtracking { "(a+)+b", { std::string(18, 'a') + "!b" }, false };
    switch (load) {
    case Load::Literal:
        return literal;
    case Load::Alternation:
        return alternation;
    case Load::LogLine:
        return logLine;
    case Load::Backtracking:
        break;
    }
    return backtracking;
}

// Called before the timed loops, so the conversion does not count towards an engine's time.
std::vector<std::u16string> Wide(const std::vector<std::string>& texts)
{
    std::vector<std::u16string> wide;
    for (const std::string& text : texts)
        wide.push_back(tw::codec::utf8ToUtf16(text));
    return wide;
}

// `matches` is the count of the last iteration alone: 1000 is expected for LogLine, 1 for the two
// prose loads and 0 for Backtracking. An unexpected count marks the run as failed, which also
// keeps it out of the ratios.
void Report(benchmark::State& state, const Workload& work, std::size_t matches)
{
    if (matches != (work.matches ? work.subjects.size() : 0))
        state.SkipWithError("unexpected outcome");
    // An item is one search, so an iteration of LogLine counts as 1000 items.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(work.subjects.size()));
}

// Compiles once and reuses one match state for the searches, so the loop times searching without
// the set-up.
void BM_Tarnwell(benchmark::State& state, Load load)
{
    const Workload& work = Get(load);
    const std::u16string pattern = tw::codec::utf8ToUtf16(work.pattern);
    const std::vector<std::u16string> subjects = Wide(work.subjects);
    // The constructor compiles up to a NUL, hence c_str().
    const tw::CRegExpPattern compiled(pattern.c_str(), 0);
    tw::CRegExpMatchState search;
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::u16string& subject : subjects)
            matches += compiled.Search(subject, -1, &search).IsMatched() ? 1 : 0;
        // Keeps the compiler from dropping searches whose result would otherwise go unused.
        benchmark::DoNotOptimize(matches);
    }
    // A search that gave up could otherwise pass for the plain no-match that Backtracking expects.
    if (!search.GetStatus().isOk())
        state.SkipWithError(search.GetStatus().message().c_str());
    Report(state, work, matches);
}

// Works on the narrow strings directly and asks for the groups, so that captures are part of the
// measured work here too.
void BM_StdRegex(benchmark::State& state, Load load)
{
    const Workload& work = Get(load);
    const std::regex compiled(work.pattern);
    std::smatch groups;
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::string& subject : work.subjects)
            matches += std::regex_search(subject, groups, compiled) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    Report(state, work, matches);
}

// One overload per handle type lets the same deleter serve both unique_ptrs below.
struct Pcre2Deleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Both PCRE2 variants share this body. `jit` changes the set-up only: after a successful
// pcre2_jit_compile(), pcre2_match() itself runs the machine code.
void RunPcre2(benchmark::State& state, Load load, bool jit)
{
    const Workload& work = Get(load);
    const std::u16string pattern = tw::codec::utf8ToUtf16(work.pattern);
    const std::vector<std::u16string> subjects = Wide(work.subjects);
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::unique_ptr<pcre2_code, Pcre2Deleter> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &error, &offset, nullptr));
    if (!code || (jit && pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) != 0)) {
        state.SkipWithError("PCRE2 refused the pattern");
        return;
    }
    // Sized from the pattern's own capture groups, so they all fit; the block is reused by each
    // search.
    const std::unique_ptr<pcre2_match_data, Pcre2Deleter> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::u16string& subject : subjects) {
            const int rc = pcre2_match(
                code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data.get(), nullptr);
            // A negative result means no match or an error; zero and above mean a match.
            matches += rc >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    Report(state, work, matches);
}

void BM_Pcre2(benchmark::State& state, Load load)
{
    RunPcre2(state, load, false);
}

void BM_Pcre2Jit(benchmark::State& state, Load load)
{
    RunPcre2(state, load, true);
}

// The console's report, then the ratios from the CPU time of each run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the run (it is reported after the single ones).
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration;
            // A failed run stores nothing. The run name lacks the aggregate's suffix, so the
            // median overwrites the single runs' entry under the same key.
            if (!run.error_occurred && (single || run.aggregate_name == "median"))
                m_times[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }

    // The ratios wait until here because they need the times of all engines. With 50 for ours and
    // 200 for a baseline, the cell shows 0.25.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-15s %14s %14s %14s\n", "ours divided by", "std::regex", "PCRE2", "PCRE2 JIT");
        for (const char* load : kLoadNames) {
            std::printf("%-15s", load);
            const auto ours = m_times.find(std::string("BM_Tarnwell/") + load);
            for (const char* baseline : kBaselines) {
                const auto theirs = m_times.find(std::string("BM_") + baseline + "/" + load);
                // A run that was filtered out or failed has no entry, and a time of zero cannot be
                // divided by; these cells show a dash.
                if (ours == m_times.end() || theirs == m_times.end() || theirs->second <= 0)
                    std::printf(" %14s", "-");
                else
                    std::printf(" %14.3g", ours->second / theirs->second);
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

// `load` serves twice, as the text after the slash in the run's name and as the enumerator. The
// last line has no semicolon because the use supplies it.
#define TW_REGEX_BENCHMARKS(load)                                                                                      \
    BENCHMARK_CAPTURE(BM_Tarnwell, load, Load::load);                                                                  \
    BENCHMARK_CAPTURE(BM_StdRegex, load, Load::load);                                                                  \
    BENCHMARK_CAPTURE(BM_Pcre2, load, Load::load);                                                                     \
    BENCHMARK_CAPTURE(BM_Pcre2Jit, load, Load::load)

TW_REGEX_BENCHMARKS(Literal);
TW_REGEX_BENCHMARKS(Alternation);
TW_REGEX_BENCHMARKS(LogLine);
TW_REGEX_BENCHMARKS(Backtracking);

// A hand-written main is needed to pass in the reporter. Initialize() removes the flags it knows
// from argv, so whatever is left is unrecognized and ends the program with 1.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
